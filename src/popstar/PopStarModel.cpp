/*
 * Keeps board, selection, selection count and score in step with each other. A move asks the rules
 * for a plan and takes over its result at once, so this state is already ahead of what the scene
 * is still showing. Whatever replaces or changes the board also drops the selection, whose mask
 * would otherwise mark slots with other stars.
 */
#include "popstar/PopStarModel.h"

#include <limits>

#include "engine/Math.h"

namespace orchard::popstar {

void PopStarModel::Deal(engine::Random& random) {
    board_ = RandomFill(random);
    sweepOrder_ = RandomOrder(random);
    selected_ = {};
    selectedNumber_ = 0;
}

void PopStarModel::Restore(const SavedGamePopStar& saved) {
    level_ = saved.level;
    score_ = saved.score;
    board_ = saved.board;
    selected_ = {};
    selectedNumber_ = 0;
}

bool PopStarModel::IsSelected(int index) const {
    return index >= 0 && index < kSlots && selected_[static_cast<std::size_t>(index)];
}

int PopStarModel::Select(int index) {
    selected_ = GroupOf(board_, index);
    selectedNumber_ = CountOf(selected_);
    return selectedNumber_;
}

PopPlan PopStarModel::Pop() {
    PopPlan plan = PlanPop(board_, selected_, sweepOrder_);
    // Three popped stars add 5 + 15 + 25 = 45, the same points their labels show.
    for (std::size_t k = 0; k < plan.popped.size(); ++k)
        score_ = engine::SaturatingAdd(score_, StarScore(static_cast<int>(k)));
    board_ = plan.after;
    selected_ = {};
    selectedNumber_ = 0;
    return plan;
}

LevelEndPlan PopStarModel::EndLevel() {
    LevelEndPlan plan = PlanLevelEnd(board_);
    for (int k : plan.remaining) board_[static_cast<std::size_t>(k)] = 0;
    selected_ = {};
    selectedNumber_ = 0;
    score_ = engine::SaturatingAdd(score_, plan.bonus);
    return plan;
}

void PopStarModel::NextLevel() {
    // Counting past the largest int would be undefined, so the level stays there.
    if (level_ < std::numeric_limits<int>::max()) ++level_;
}

}  // namespace orchard::popstar
