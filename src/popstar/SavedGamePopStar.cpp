/*
 * Converts between stored preference values and a checked game. Reading tests the state first,
 * then the board, then the score, and the first failure decides the error text.
 */
#include "popstar/SavedGamePopStar.h"

namespace orchard::popstar {

ReadPopStar ReadSavedGamePopStar(const StoredValuesPopStar& stored) {
    // Any state but 1 counts as no save, so the other values are not even looked at.
    if (!stored.state || *stored.state != 1) return {};
    const std::string slotsKey = kSlotsKey;
    if (!stored.slots) return {std::nullopt, slotsKey + " is missing"};
    const auto board = FromSlots(*stored.slots);
    if (!board) return {std::nullopt, slotsKey + " is not 100 slots of 0 to 5"};
    // Older builds read a missing or non-positive level as level 1 and a missing score as 0.
    const int level = stored.level && *stored.level >= 1 ? *stored.level : 1;
    const int score = stored.score.value_or(0);
    if (score < 0) return {std::nullopt, std::string(kScoreKey) + " is negative: " + std::to_string(score)};
    return {SavedGamePopStar{level, score, *board}, {}};
}

StoredValuesPopStar WriteSavedGamePopStar(const SavedGamePopStar& game) {
    // The leading 1 is the state the reader insists on.
    return {1, game.level, game.score, ToSlots(game.board)};
}

}  // namespace orchard::popstar
