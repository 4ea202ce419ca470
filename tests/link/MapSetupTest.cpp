// Rule tests: the deal and the level check, asked of the board alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "BoardFixture.h"
#include "link/LevelCheck.h"
#include "link/Map.h"

namespace orchard {
namespace {

using testing::DealtModel;
using testing::Level;

TEST(Deal, ATwoByTwoGetsFourOnesAndTwoGrassCells) {
    DealtModel d(Level(2, 2));
    for (const Slot& s : d.map.Slots) EXPECT_EQ(s.status, 1);
    EXPECT_EQ(d.map.remainingBlocks, 4);
    EXPECT_EQ(d.map.TotalBlocks, 4);
    EXPECT_EQ(d.Count(Slot::kGrass), 2);
}

TEST(Deal, EachKindIsDealtRepeatNumberTimesAndStakesMayWait) {
    bool stakeWaited = false;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        DealtModel d(Level(4, 4, 4, 2), seed);
        std::map<int, int> kinds;
        int stakes = 0;
        int gridFruits = 0;
        for (const Slot& s : d.map.Slots) {
            if (s.isStake()) ++stakes;
            else ++kinds[s.status], ++gridFruits;
        }
        for (const Slot& w : d.map.SlotsAdd) {
            if (w.isStake()) ++stakes, stakeWaited = true;
            else ++kinds[w.status];
        }
        EXPECT_EQ(stakes, 2);
        EXPECT_EQ(kinds, (std::map<int, int>{{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 2}}));
        EXPECT_EQ(d.map.remainingBlocks, gridFruits);  // fruits on the grid, stakes not counted
        EXPECT_EQ(d.map.RemainingWait, 4);
    }
    EXPECT_TRUE(stakeWaited);
}

TEST(Deal, GrassCountFollowsTheFruitCount) {
    const std::pair<int, int> cases[] = {{4, 2}, {60, 3}, {61, 4}, {120, 6}, {121, 6}, {196, 6}};
    for (auto [fruits, grass] : cases) {
        LevelData level = Level(14, 14);
        for (int i = fruits; i < 196; ++i) level.MapType[static_cast<std::size_t>(i)] = 0;
        DealtModel d(level);
        EXPECT_EQ(d.map.remainingBlocks, fruits);
        EXPECT_EQ(d.Count(Slot::kGrass), grass) << fruits << " fruits";
    }
}

TEST(Deal, SpecialCellsAskingForMoreThanTheFruitsStillDealAndTheLevelIsRefused) {
    LevelData level = Level(4, 2, 0, 0, 5, 3);
    DealtModel d(level);  // 8 fruits: 2 grass + 3 hidden + 3 of the 5 ice
    EXPECT_EQ(d.Count(Slot::kGrass), 2);
    EXPECT_EQ(d.Count(Slot::kHidden), 3);
    EXPECT_EQ(d.Count(Slot::kIce), 3);
    EXPECT_EQ(d.map.missingSpecials, 2);
    EXPECT_TRUE(d.trace.Said("special cells left out"));
    EXPECT_FALSE(LevelProblems(level).empty());
    EXPECT_TRUE(LevelProblems(Level(4, 2, 0, 0, 3, 3)).empty());
    // Stakes may take the first cells: ask only for what is left whatever the deal.
    EXPECT_TRUE(LevelProblems(Level(4, 2, 0, 2, 2, 2)).empty());
    EXPECT_FALSE(LevelProblems(Level(4, 2, 0, 2, 3, 2)).empty());
}

TEST(LevelCheck, RefusesShiftsThatLeaveTheGridAndTablesThatOverflow) {
    LevelData rollIn = Level(7, 7);
    rollIn.MoveType = MoveType::RollIn;
    EXPECT_FALSE(LevelProblems(rollIn).empty());
    rollIn.YMax = 8;
    // The cell table has to grow with YMax: 7 by 8 needs 56 entries.
    rollIn.MapType.assign(56, 1);
    EXPECT_TRUE(LevelProblems(rollIn).empty());
    LevelData rollOut = Level(1, 4);
    rollOut.MoveType = MoveType::RollOut;
    EXPECT_FALSE(LevelProblems(rollOut).empty());
    EXPECT_FALSE(LevelProblems(Level(15, 15)).empty());     // 225 cells, more than a shuffle holds
    EXPECT_FALSE(LevelProblems(Level(10, 10, 200)).empty()); // 300 tokens
    EXPECT_FALSE(LevelProblems(Level(10, 10, 0, 0, 0, 0, 1)).empty());  // 100 kinds
}

// A level that deals an odd number of some kind can never be cleared; counts a level text may
// give at the int32 limit must not wrap past the limits.
TEST(LevelCheck, RefusesOddKindsAndHugeCounts) {
    EXPECT_TRUE(LevelProblems(Level(4, 3)).empty());        // 12 fruits: three kinds of 4
    EXPECT_FALSE(LevelProblems(Level(5, 3)).empty());       // 15: the fourth kind gets 3
    EXPECT_FALSE(LevelProblems(Level(4, 2, 0, 0, 0, 0, 3)).empty());  // FN 3
    EXPECT_TRUE(LevelProblems(Level(4, 2, 0, 0, 0, 0, 6)).empty());   // 6 and 2
    EXPECT_FALSE(LevelProblems(Level(4, 2, 0, 1)).empty());  // a stake leaves 7 fruits
    // Added in 32 bits, ice and hide counts of 2147483647 each would wrap to -2 and pass an upper
    // limit; 16 cells plus 2147483647 would turn negative in the same way.
    for (auto [add, stakes, ice, hide] : {std::array{0, 0, 2147483647, 2147483647}, std::array{2147483647, 0, 0, 0},
                                          std::array{2147483647, 2147483647, 0, 0}, std::array{0, 2147483647, 0, 0}}) {
        const auto problems = LevelProblems(Level(4, 4, add, stakes, ice, hide));
        EXPECT_FALSE(problems.empty()) << add << " " << stakes << " " << ice << " " << hide;
    }
}

// The objects that show the deal are a view test.
TEST(Deal, ACellWithNoCodeStaysEmptyAndOnlyFruitsCount) {
    LevelData level = Level(3, 2, 1, 1, 1, 1);
    level.MapType[1] = 0;  // (1, 0) has no cell
    DealtModel d(level, 4);
    d.map.InitSeg();
    d.map.InitFruits();
    EXPECT_EQ(d.map.GetSlot(1, 0)->status, 0);
    int fruits = 0;
    for (const Slot& s : d.map.Slots) fruits += s.occupied() && !s.isStake();
    EXPECT_EQ(fruits, d.map.remainingBlocks);
}

TEST(BoardLifetime, ANewDealLeavesNothingSelectedInTheFreedCells) {
    testing::BoardModel board(R"(
        1 2
        2 1
    )");
    PlainSelection selection;
    board.map.selection = &selection;
    selection.SetSelected(board.map.GetSlot(1, 1));
    board.map.InitMap();  // the slots are made anew
    EXPECT_EQ(selection.Selected(), nullptr);
}

}  // namespace
}  // namespace orchard
