/*
 * Shows the current score and keeps the best one in the preferences. Awake stores a best score of
 * 0 when the key is absent; SetScore raises it as soon as the score passes it, and treats negative
 * values as 0.
 */
#include "game2048/ScoreTracker.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "game2048/SavedGame2048.h"

namespace orchard::game2048 {

void ScoreTracker::Awake() {
    instance = this;
    if (!prefs().HasKey(kHighScoreKey)) {
        prefs().SetInt(kHighScoreKey, 0);
        if (scoreText) scoreText->text = std::to_string(0);
    }
    if (highScoreText) highScoreText->text = std::to_string(prefs().GetInt(kHighScoreKey));
}

void ScoreTracker::SetScore(int value) {
    score = std::max(0, value);
    if (scoreText) scoreText->text = std::to_string(score);
    if (prefs().GetInt(kHighScoreKey) < score) {
        prefs().SetInt(kHighScoreKey, score);
        if (highScoreText) highScoreText->text = std::to_string(score);
    }
}

}  // namespace orchard::game2048
