// Rule tests: what links, the path, the hint, shuffle and bomb, asked of the board alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "BoardFixture.h"

namespace orchard {
namespace {

using testing::BoardModel;
using testing::Picture;

struct LinkCase {
    const char* name;
    const char* board;
    // Both cells must lie inside the grid, because the test dereferences what GetSlot returns.
    // Their order matters: the expected corners start from the first cell's end.
    int x1, y1, x2, y2;
    bool linkable;
    // Straight segments in the path: 1 for a direct line, 2 with one corner, 3 with two, and 0
    // when nothing links.
    int steps;
    // Expected corners; -9 marks a corner the test must leave as it was.
    int h1x, h1y, h2x, h2y;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name << ": (" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")";
}

class LinkSearch : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkSearch, FindsTheFirstPathInTheSearchOrderAndRecordsItsCorners) {
    const LinkCase& c = GetParam();
    BoardModel board(c.board);
    Map& map = board.map;
    map.linkSteps = 0;
    map.hotPoint1x = map.hotPoint1y = map.hotPoint2x = map.hotPoint2y = -9;
    EXPECT_EQ(map.canLink(*map.GetSlot(c.x1, c.y1), *map.GetSlot(c.x2, c.y2)), c.linkable);
    EXPECT_EQ(map.linkSteps, c.steps);
    EXPECT_EQ(std::make_pair(map.hotPoint1x, map.hotPoint1y), std::make_pair(c.h1x, c.h1y));
    EXPECT_EQ(std::make_pair(map.hotPoint2x, map.hotPoint2y), std::make_pair(c.h2x, c.h2y));
}

// In CornerAWins the path from (2, 1) to (5, 5) turns at (2, 5), the first cell's column and the
// second cell's row. In CornerBWhenAIsTaken that corner is (2, 2), which holds a 9, so the turn
// moves to (5, 0). With two corners, the row below the grid wins over the equally free row 1 in
// BelowTheBottomRowBeforeAnyRowAbove.
INSTANTIATE_TEST_SUITE_P(Cases, LinkSearch, ::testing::Values(
    LinkCase{"SideBySide", R"(
        2 2 2
        1 1 2
    )", 0, 0, 1, 0, true, 1, -9, -9, -9, -9},
    LinkCase{"BelowTheBottomRowBeforeAnyRowAbove", R"(
        . . . .
        1 2 1 .
    )", 2, 0, 0, 0, true, 3, 2, -1, 0, -1},
    LinkCase{"LeftOfColumnZeroBeforeColumnOne", R"(
        1 .
        2 .
        1 .
    )", 0, 0, 0, 2, true, 3, -1, 0, -1, 2},
    LinkCase{"OneCornerPrefersTheFirstCellsColumn", R"(
        . . . . . .
        . . 4 . . 4
        . . . . . .
        . . . . . .
        . . . . . .
        . . . . . .
        . . . . . .
    )", 2, 5, 5, 5, true, 1, -9, -9, -9, -9},
    LinkCase{"CornerAWins", R"(
        . . . . . .
        . . . . . 4
        . . . . . .
        . . . . . .
        . . . . . .
        . . 4 . . .
        . . . . . .
    )", 2, 1, 5, 5, true, 2, 2, 5, -9, -9},
    LinkCase{"CornerBWhenAIsTaken", R"(
        . . 7 . . .
        . . 9 . . 4
        . . . . . .
        . . 4 . . .
    )", 2, 0, 5, 2, true, 2, 5, 0, -9, -9},
    LinkCase{"ColumnsBeforeRowsAndTheTargetColumnSkipped", R"(
        3 3 3 3 3
        3 3 . 1 3
        3 9 . 9 3
        3 1 . 3 3
        3 3 3 3 3
    )", 1, 1, 3, 3, true, 3, 2, 1, 2, 3},
    LinkCase{"ThroughACellWithNoCellCode", R"(
        5 # 5
    )", 0, 0, 2, 0, true, 1, -9, -9, -9, -9},
    LinkCase{"WalledIn", R"(
        2 2 2 2
        2 1 3 2
        2 3 1 2
        2 2 2 2
    )", 1, 2, 2, 1, false, 0, -9, -9, -9, -9},
    LinkCase{"StakesNeverLink", R"(
        S S
    )", 0, 0, 1, 0, false, 0, -9, -9, -9, -9},
    LinkCase{"IceNeverLinks", R"(
        6i 6
    )", 1, 0, 0, 0, false, 0, -9, -9, -9, -9},
    LinkCase{"HiddenAndGrassLinkLikeOthers", R"(
        6h 6g
    )", 1, 0, 0, 0, true, 1, -9, -9, -9, -9},
    LinkCase{"KindsMustMatch", R"(
        6 7
    )", 1, 0, 0, 0, false, 0, -9, -9, -9, -9}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LinkSearch, SegmentsTestOnlyTheCellsBetween) {
    BoardModel board(R"(
        1 2 1
    )");
    EXPECT_TRUE(board.map.canLinkOne(0, 0, 0, 0));
    EXPECT_FALSE(board.map.canLinkOne(0, 0, 2, 0));
    EXPECT_TRUE(board.map.canLinkOne(0, 0, 1, 0));
    EXPECT_TRUE(board.map.canLinkOne(0, -1, 2, -1));  // the ring below the grid is free
    EXPECT_FALSE(board.map.canLinkOne(0, 0, 1, 1));
    EXPECT_EQ(board.map.GetSlot(-1, 0), nullptr);
    EXPECT_EQ(board.map.GetSlot(3, 0), nullptr);
    EXPECT_EQ(board.map.GetSlot(0, 1), nullptr);
}

TEST(FindCanLink, PicksTheSmallestHigherIndexThenItsLowestPartner) {
    BoardModel board(R"(
        1 2 1 3
        2 3 4 4
    )");
    Map& map = board.map;
    ASSERT_TRUE(map.FindCanLink());
    // (3,0)+(2,0) is the pair with the smallest higher index (3).
    EXPECT_EQ(map.lastLink1, map.GetSlot(3, 0));
    EXPECT_EQ(map.lastLink2, map.GetSlot(2, 0));

    // A recorded pair that still links stays, even when another pair ranks first.
    map.lastLink1 = map.GetSlot(2, 1);
    map.lastLink2 = map.GetSlot(0, 1);
    ASSERT_TRUE(map.FindCanLink());
    EXPECT_EQ(map.lastLink1, map.GetSlot(2, 1));
}

TEST(FindCanLink, NoPairOnAWalledBoard) {
    BoardModel board(R"(
        1 2 3
        4 5 6
        3 1 2
    )");
    board.map.GetSlot(0, 0)->status = 7;  // a 4 in a corner would reach its twin through the ring
    board.map.GetSlot(1, 1)->status = 8;
    EXPECT_FALSE(board.map.FindCanLink());
    EXPECT_EQ(board.map.lastLink1, nullptr);
}

// The board alone: the pair it finds comes with its path, a link empties the two cells and
// counts, and the ice follows the link count.
TEST(FindCanLink, AnswersWithThePairAndItsPathOrNothing) {
    BoardModel board(R"(
        . . . .
        1 2 1 .
    )");
    const std::optional<LinkPath> path = board.map.FindCanLink();
    ASSERT_TRUE(path);
    EXPECT_EQ(path->from, (GridCell{2, 0}));
    EXPECT_EQ(path->to, (GridCell{0, 0}));
    EXPECT_EQ(path->steps, 3);
    EXPECT_EQ(path->corner1, (GridCell{2, -1}));  // below the grid, next to the first fruit
    EXPECT_EQ(path->corner2, (GridCell{0, -1}));

    BoardModel walled(R"(
        7 2 3
        4 8 6
        3 1 2
    )");
    EXPECT_FALSE(walled.map.FindCanLink());

    BoardModel lastTwo(R"(
        . 4 .
        . . 4
    )");
    const std::optional<LinkPath> shortcut = lastTwo.map.FindCanLink();
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(shortcut->steps, 0);  // no search: the two fruits left always link
    EXPECT_EQ(shortcut->from, (GridCell{1, 1}));
    EXPECT_EQ(shortcut->to, (GridCell{2, 0}));
}

TEST(Link, EmptiesBothCellsKeepsTheirMarksAndTheLastPairClearsTheBoard) {
    BoardModel board(R"(
        2g 1 2
        S  . 1
    )");
    Map& map = board.map;
    Slot& a = *map.GetSlot(0, 1);
    Slot& b = *map.GetSlot(2, 1);
    ASSERT_TRUE(map.canLink(a, b));
    const LinkPlan first = map.Link(a, b);
    EXPECT_EQ(first.path.steps, 3);  // over the top, around the 1 between them
    EXPECT_EQ(first.path.corner1, (GridCell{0, 2}));
    EXPECT_EQ(first.path.corner2, (GridCell{2, 2}));
    EXPECT_FALSE(first.cleared);
    EXPECT_EQ(map.remainingBlocks, 2);
    EXPECT_EQ(a.isSpecial, Slot::kGrass);  // the grass reward reads it after the link
    EXPECT_EQ(board.Draw(), Picture(R"(
        . 1 .
        S . 1
    )"));
    Slot& c = *map.GetSlot(1, 1);
    Slot& d = *map.GetSlot(2, 0);
    ASSERT_TRUE(map.canLink(c, d));
    const LinkPlan last = map.Link(c, d);
    EXPECT_EQ(last.path.steps, 2);
    EXPECT_EQ(last.path.corner1, (GridCell{1, 0}));
    EXPECT_TRUE(last.cleared);  // the stake stays and is no fruit to remove
}

TEST(Link, IceThawsWhileTheFrozenShareIsAboveTheLevelsAndABombTakesItsKindsIce) {
    BoardModel board(R"(
        1 1 2 5 5i
        3 3 4 4 6i
    )");
    Map& map = board.map;
    board.data.IceNumber = map.nIce = 2;
    map.Link(*map.GetSlot(0, 1), *map.GetSlot(1, 1));
    // 2 frozen of 8 left against 2 of 10 dealt: above the share, the first by columns thaws.
    EXPECT_EQ(map.ThawIfDue(), map.GetSlot(4, 0));
    EXPECT_EQ(map.nIce, 1);
    EXPECT_EQ(map.GetSlot(4, 0)->isSpecial, Slot::kPlain);
    // 1 of 8 against 2 of 10: not above it.
    EXPECT_EQ(map.ThawIfDue(), nullptr);
    map.DoBomb(*map.GetSlot(0, 0));  // no 3 is frozen
    EXPECT_EQ(map.nIce, 1);
    map.DoBomb(*map.GetSlot(3, 1));  // the frozen 5 goes with its kind
    EXPECT_EQ(map.nIce, 0);
    EXPECT_FALSE(map.GetSlot(4, 1)->occupied());
    EXPECT_EQ(map.ThawIfDue(), nullptr);
}

TEST(FindCanLink, TwoFruitsLeftCountAsAPairAndTheHintShowsThem) {
    BoardModel board(R"(
        . 4i .
        . . 4
    )");
    Map& map = board.map;
    map.lastLink1 = map.lastLink2 = nullptr;
    EXPECT_TRUE(map.FindCanLink());
    EXPECT_EQ(map.lastLink1, nullptr);  // the shortcut records nothing

    map.DoHint();
    ASSERT_EQ(board.trace.hinted.size(), 1u);
    const auto [first, second] = board.trace.hinted[0];
    const std::set<std::pair<int, int>> shown = {{first.x, first.y}, {second.x, second.y}};
    EXPECT_EQ(shown, (std::set<std::pair<int, int>>{{1, 1}, {2, 0}}));

    // With a stake on the board the shortcut does not apply.
    BoardModel staked(R"(
        S 4i .
        . . 4
    )");
    EXPECT_FALSE(staked.map.FindCanLink());
}

TEST(DoHint, ShowsTheFoundPairOnly) {
    BoardModel board(R"(
        1 2 1 3
        2 3 4 4
    )");
    board.map.DoHint();
    ASSERT_EQ(board.trace.hinted.size(), 1u);
    const auto [first, second] = board.trace.hinted[0];
    EXPECT_NE(first, second);
    EXPECT_TRUE(first == (GridCell{3, 0}) || second == (GridCell{3, 0}));
}

// A multiset ignores where things stand but keeps duplicates, so two results are equal exactly
// when one board rearranges the other's pairs of status and mark.
std::multiset<std::pair<int, int>> Contents(const Map& map) {
    std::multiset<std::pair<int, int>> out;
    for (const Slot& s : map.Slots)
        if (s.occupied()) out.insert({s.status, s.isSpecial});
    return out;
}

// The fruit objects following their contents are a view test.
TEST(DoRefresh, ShufflesContentsAmongOccupiedCells) {
    BoardModel board(R"(
        1 2g . 3i
        S 4h 5 .
        1 2 # 3
    )", "", 7);
    Map& map = board.map;
    const auto before = Contents(map);
    std::vector<bool> occupied;
    for (const Slot& s : map.Slots) occupied.push_back(s.occupied());

    bool changed = false;
    for (int round = 0; round < 5; ++round) {
        const std::string was = board.Draw();
        map.DoRefresh();
        changed = changed || board.Draw() != was;
        EXPECT_EQ(Contents(map), before);
    }
    EXPECT_TRUE(changed);
    for (std::size_t i = 0; i < map.Slots.size(); ++i) EXPECT_EQ(map.Slots[i].occupied(), occupied[i]);
}

TEST(DoRefresh, AStakeStillWaitingIsNotShuffledAndNothingIsLost) {
    // The level has two stakes; one still waits, so there is one cell fewer than
    // remainingBlocks + StakeNumber counts.
    BoardModel board(R"(
        1 2 S
        1 2 .
    )", "S", 3);
    Map& map = board.map;
    ASSERT_EQ(map.remainingBlocks + board.data.StakeNumber, 6);
    const auto before = Contents(map);
    for (int round = 0; round < 20; ++round) map.DoRefresh();
    EXPECT_EQ(Contents(map), before);
    EXPECT_TRUE(map.SlotsAdd[0].isStake());
}

// What vanishes from the scene, and when, is a view test.
TEST(DoBomb, RemovesEveryFruitOfTheKindOnTheGridOnly) {
    BoardModel board(R"(
        3 1 3i
        2 3h 3
    )", "3");
    Map& map = board.map;
    map.DoBomb(*map.GetSlot(0, 1));
    EXPECT_EQ(map.remainingBlocks, 2);
    EXPECT_EQ(board.Draw(), Picture(R"(
        . 1 .
        2 . .
    )"));
    EXPECT_EQ(map.GetSlot(2, 1)->isSpecial, Slot::kIce);  // marks stay on emptied cells
    EXPECT_EQ(map.SlotsAdd[0].status, 3);
}

}  // namespace
}  // namespace orchard
