#pragma once

#include <optional>
#include <string>

#include "game2048/Rules2048.h"

namespace orchard::game2048 {

// The preference keys of the saved game and the best score.
inline constexpr const char* kStateKey = "Game2048State";
inline constexpr const char* kScoreKey = "Game2048Score";
inline constexpr const char* kSlotsKey = "Game2048Slots";
inline constexpr const char* kHighScoreKey = "HighScore2048";

// The stored values as read, each absent when its key is.
struct StoredValues2048 {
    std::optional<int> state;
    std::optional<int> score;
    std::optional<std::string> slots;
};

struct SavedGame2048 {
    Board2048 board;
    int score = 0;
    friend bool operator==(const SavedGame2048&, const SavedGame2048&) = default;
};

// A saved game to resume, or why there is none. `waiting` false with an empty `error`: nothing
// was saved. A save is taken whole or not at all: a board that is not 16 slots of '0' to '<',
// a board without a tile (it could never get one) or a negative score refuses it. A missing
// score is 0, as it always was.
struct Read2048 {
    std::optional<SavedGame2048> game;
    std::string error;
    explicit operator bool() const { return game.has_value(); }
};
Read2048 ReadSavedGame2048(const StoredValues2048& stored);

// The values a save writes for `game`.
StoredValues2048 WriteSavedGame2048(const SavedGame2048& game);

// a + b, kept at the largest int instead of wrapping; never below 0 for a score.
int AddScore(int a, int b);

}  // namespace orchard::game2048
