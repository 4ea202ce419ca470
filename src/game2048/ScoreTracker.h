#pragma once

#include "engine/Behaviour.h"

namespace engine {
class Label;
}

namespace orchard::game2048 {

// The score of this game and the best score ever, kept in "HighScore2048".
class ScoreTracker : public engine::Behaviour {
public:
    static inline engine::Ref<ScoreTracker> instance;

    engine::Label* scoreText = nullptr;
    engine::Label* highScoreText = nullptr;

    // Seeds the best score on the very first start.
    void Awake() override;

    int Score() const { return score; }
    void SetScore(int value);

private:
    int score = 0;
};

}  // namespace orchard::game2048
