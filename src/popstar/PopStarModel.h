#pragma once

#include <array>

#include "popstar/PopStarRules.h"
#include "popstar/SavedGamePopStar.h"

namespace engine {
class Random;
}

namespace orchard::popstar {

// A PopStar game as the rules see it: the board of the level being played with its sweep
// order and selection, the level, its target and the running score. Every move changes it at
// once and returns the plan of what the scene is to show; the scene plays the plan over the
// next seconds and decides nothing of its own.
class PopStarModel {
public:
    // Deals the current level's board: the colours, then the sweep order, as every board
    // always drew them. The selection goes.
    void Deal(engine::Random& random);
    // Takes a saved game over the board just dealt; the sweep order stays as it was drawn.
    void Restore(const SavedGamePopStar& saved);

    // The group that a tap on `index` selects, the old selection gone; an empty slot or a
    // lone star selects nothing. Returns how many stars are selected now.
    int Select(int index);
    // Pops the selected group: its stars leave in sweep order, each scoring StarScore of its
    // place, the rest falls and closes up. Nothing is selected afterwards; with nothing
    // selected the plan pops nothing.
    PopPlan Pop();
    // With no group left: the stars left go without points and the bonus for them is added.
    LevelEndPlan EndLevel();
    // On to the next level, the running score kept; its board is dealt by the next Deal.
    void NextLevel();

    const Board& board() const { return board_; }
    const Mask& selected() const { return selected_; }
    const std::array<int, kSlots>& sweepOrder() const { return sweepOrder_; }
    bool IsSelected(int index) const;
    int SelectedNumber() const { return selectedNumber_; }
    int level() const { return level_; }
    int target() const { return TargetScore(level_); }
    // Every point the moves so far have earned, those still on their way to the label too.
    int score() const { return score_; }
    bool CanContinue() const { return popstar::CanContinue(board_); }
    // The level's target is reached: the level is passed when it ends, and a save may resume.
    bool Passed() const { return score_ >= target(); }

    SavedGamePopStar Save() const { return {level_, score_, board_}; }

private:
    Board board_{};
    Mask selected_{};
    std::array<int, kSlots> sweepOrder_{};
    int selectedNumber_ = 0;
    int level_ = 1;
    int score_ = 0;
};

}  // namespace orchard::popstar
