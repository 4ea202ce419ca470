/*
 * Turns the stored preference values into a game to resume, and a game back into such values.
 * Reading checks the state, then the slots, then the score, and the first refusal ends it with its
 * own message. Writing always sets the state to 1, the one value that reading accepts.
 */
#include "game2048/SavedGame2048.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Math.h"

namespace orchard::game2048 {

Read2048 ReadSavedGame2048(const StoredValues2048& stored) {
    // Any state but 1 counts as nothing saved, so the error stays empty.
    if (!stored.state || *stored.state != 1) return {};
    if (!stored.slots) return {std::nullopt, std::string(kSlotsKey) + " is missing"};
    const auto board = Board2048::FromSlots(*stored.slots);
    if (!board) return {std::nullopt, std::string(kSlotsKey) + " is not 16 slots of '0' to '<'"};
    if (board->EmptyCells().size() == kSize * kSize) return {std::nullopt, std::string(kSlotsKey) + " holds no tile"};
    // Older builds read a missing score as 0.
    const int score = stored.score.value_or(0);
    if (score < 0) return {std::nullopt, std::string(kScoreKey) + " is negative: " + std::to_string(score)};
    return {SavedGame2048{*board, score}, {}};
}

StoredValues2048 WriteSavedGame2048(const SavedGame2048& game) { return {1, game.score, game.board.ToSlots()}; }

int AddScore(int a, int b) { return engine::SaturatingAdd(a, b, 0); }

}  // namespace orchard::game2048
