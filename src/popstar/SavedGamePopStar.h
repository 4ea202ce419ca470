#pragma once

#include <optional>
#include <string>

#include "popstar/PopStarRules.h"

namespace orchard::popstar {

// The preference keys of the saved game.
inline constexpr const char* kStateKey = "PopStarGameState";
inline constexpr const char* kLevelKey = "PopStarLevel";
inline constexpr const char* kScoreKey = "PopStarScore";
inline constexpr const char* kSlotsKey = "PopStarSlots";

// The stored values as read, each absent when its key is.
struct StoredValuesPopStar {
    std::optional<int> state;
    std::optional<int> level;
    std::optional<int> score;
    std::optional<std::string> slots;
};

struct SavedGamePopStar {
    int level = 1;
    int score = 0;
    Board board{};
    friend bool operator==(const SavedGamePopStar&, const SavedGamePopStar&) = default;
};

// A saved game to resume, or why there is none. No game and an empty `error`: nothing was
// saved. A save is taken whole or not at all: a board that is not 100 slots of '0' to '5' or
// a negative score refuses it, and a new game starts at level 1 with no score. A level below 1
// is level 1, a missing score 0, as they always were.
struct ReadPopStar {
    std::optional<SavedGamePopStar> game;
    std::string error;
    explicit operator bool() const { return game.has_value(); }
};
ReadPopStar ReadSavedGamePopStar(const StoredValuesPopStar& stored);

// The values a save writes for `game`.
StoredValuesPopStar WriteSavedGamePopStar(const SavedGamePopStar& game);

}  // namespace orchard::popstar
