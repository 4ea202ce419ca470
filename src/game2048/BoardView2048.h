#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/Audio.h"
#include "engine/Routine.h"
#include "game2048/Game2048.h"
#include "game2048/Tile.h"

namespace engine {
class Engine;
class GameObject;
class Label;
}  // namespace engine

namespace orchard::game2048 {

class ScoreTracker;
class SoundManager;

// What the 2048 view draws on: the scene's tiles, score, sounds and end panel.
struct Board2048Parts {
    std::array<std::array<Tile*, kSize>, kSize> tiles{};
    ScoreTracker* score = nullptr;
    SoundManager* sounds = nullptr;
    engine::GameObject* youWinText = nullptr;
    engine::GameObject* gameOverText = nullptr;
    engine::Label* gameOverScoreText = nullptr;
    engine::GameObject* gameOverPanel = nullptr;
};

// Plays the model's plans on the tiles: the steps of each line one `delay` apart, merges with
// their animation, the score as it grows, new tiles, the end card. It decides nothing.
class BoardView2048 {
public:
    BoardView2048(engine::Engine& engine, Board2048Parts parts) : engine_(&engine), parts_(parts) {}
    BoardView2048() = default;

    void ShowBoard(const Board2048& board);
    void ShowScore(int score);
    int shownScore() const;
    void ShowNewTile(const NewTile& tile);

    // A plan to play; `onWin` is called when a merge into 2048 is shown.
    void Begin(MovePlan plan, std::function<void()> onWin);
    // Line `index` of the plan, one step each `delay` seconds; done after its last wait.
    engine::Routine PlayLine(int index, float delay);
    // Every step not yet shown, at once.
    void FinishNow();

    // The end card: "You win" or "Game over" over the board, with the score.
    void ShowEndCard(bool won, int score);
    void Play(const std::shared_ptr<const engine::AudioClip>& clip) const;

private:
    void Show(const PlannedStep& step);
    Tile* At(std::pair<int, int> cell) const;

    engine::Engine* engine_ = nullptr;
    Board2048Parts parts_;
    MovePlan plan_;
    std::array<std::size_t, kSize> shown_{};
    std::function<void()> onWin_;
};

}  // namespace orchard::game2048
