// Rule tests: the shift after a link, asked of the board alone (no engine, no scene).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BoardFixture.h"
#include "ShiftCases.h"
#include "link/ShiftWalks.h"

namespace orchard {
namespace {

using testing::BoardModel;
using testing::PatternCase;
using testing::Picture;

class Patterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(Patterns, PackAsTheRuleSays) {
    const PatternCase& c = GetParam();
    BoardModel board(c.before, "", 1, c.move);
    board.map.DoMove();
    EXPECT_EQ(board.map.lastShuffles, 0);
    EXPECT_EQ(board.Draw(), Picture(c.after));
}

INSTANTIATE_TEST_SUITE_P(Cases, Patterns, ::testing::ValuesIn(testing::ShiftPatterns()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Shift, SequenceCellsCountRowsFromTheTop) {
    // Entry 23 on an 8-row board is column 3, row 5; listed last, it is where fruits gather.
    BoardModel board(R"(
        .  .  .  .
        .  .  .  1h
        .  .  .  .
        .  .  .  .
        .  .  .  .
        .  .  .  .
        .  .  .  .
        1g .  .  .
    )", "", 1, MoveType::Sequence);
    board.data.Sequence = std::vector<std::int32_t>{23, 70, 13};  // listed 13, 70, 23
    board.data.SequenceLength = 3;
    board.map.DoMove();
    EXPECT_EQ(board.map.GetSlot(3, 5)->isSpecial, Slot::kGrass);
    EXPECT_EQ(board.map.GetSlot(0, 0)->isSpecial, Slot::kHidden);
    EXPECT_FALSE(board.map.GetSlot(3, 6)->occupied());
}

// The fruit's first move goes through the corner its rule picks (the view test sees it travel).
TEST(Shift, SnakesTurnThroughTheCornerOfTheirRule) {
    // Walk: row 0 left to right, then row 1 right to left. (2,1) comes first in row 1 (k = 0),
    // so its corner is (source column, destination row).
    BoardModel snake(R"(
        .  .  1
        .  .  .
    )", "", 1, MoveType::Zigzag);
    snake.map.DoMove();
    ASSERT_EQ(snake.map.GetSlot(0, 0)->status, 1);
    const auto down = snake.trace.MoveFrom({2, 1});
    ASSERT_TRUE(down);
    EXPECT_EQ(down->to, (GridCell{0, 0}));
    EXPECT_EQ(down->via, (GridCell{2, 0}));  // downward first

    BoardModel across(R"(
        .  1  .
        .  .  .
    )", "", 1, MoveType::Zigzag);
    across.map.DoMove();
    const auto sideways = across.trace.MoveFrom({1, 1});
    ASSERT_TRUE(sideways);
    EXPECT_EQ(sideways->to, (GridCell{0, 0}));
    EXPECT_EQ(sideways->via, (GridCell{0, 1}));  // sideways first
}

TEST(Shift, AWalkThatLeavesTheGridMovesNothing) {
    for (const testing::LeavingWalk& c : testing::WalksThatLeaveTheGrid()) {
        BoardModel board(c.board, "2", 1, c.move);
        if (!c.sequence.empty()) {
            board.data.Sequence = c.sequence;
            board.data.SequenceLength = static_cast<int>(c.sequence.size());
        }
        const std::string before = board.Draw();
        board.map.DoMove();
        EXPECT_FALSE(board.map.lastShiftError.empty()) << MoveTypeName(c.move);
        EXPECT_EQ(board.Draw(), before) << MoveTypeName(c.move);
        EXPECT_EQ(board.map.RemainingWait, 1) << MoveTypeName(c.move);
        EXPECT_TRUE(board.trace.Said("shift stopped")) << MoveTypeName(c.move);
    }
}

TEST(Shift, DownAddFillsEmptyCellsRowByRowAndKeepsTheRestWaiting) {
    BoardModel board(R"(
        1  .
        1g 1
    )", "2 3 S", 1, MoveType::DownAdd);
    board.map.DoMove();
    EXPECT_EQ(board.data.MoveType, MoveType::DownAdd);
    // Packing leaves one empty cell, (1,1): the first waiting fruit lands there, two wait on.
    EXPECT_EQ(board.map.RemainingWait, 2);
    EXPECT_EQ(board.map.remainingBlocks, 4);
    EXPECT_EQ(board.map.lastShuffles, 0);
    EXPECT_EQ(board.Draw(), Picture(R"(
        1  2
        1g 1
    )"));
}

TEST(Shift, SequenceAddFillsAlongTheList) {
    BoardModel board(R"(
        1 . .
        1 . .
    )", "4 5", 1, MoveType::SequenceAdd);
    board.data.Sequence = std::vector<std::int32_t>{12, 2, 11};  // (2,0), (2,1), (1,0)
    board.data.SequenceLength = 3;
    board.map.DoMove();
    EXPECT_EQ(board.Draw(), Picture(R"(
        1 . 5
        1 . 4
    )"));
    EXPECT_EQ(board.map.RemainingWait, 0);
}

TEST(Shift, RandomAddsLandInEmptyCellsAndGrow) {
    for (MoveType move : {MoveType::NoneAdd1, MoveType::NoneAdd2, MoveType::DownAdd2}) {
        BoardModel board(R"(
            . . 1
            1 . 1
        )", "1 1 1", 5, move);
        board.map.DoMove();
        const int expected = move == MoveType::NoneAdd1 ? 1 : 2;
        EXPECT_EQ(board.map.RemainingWait, 3 - expected) << MoveTypeName(move);
        EXPECT_EQ(board.map.remainingBlocks, 3 + expected) << MoveTypeName(move);
        ASSERT_EQ(board.trace.entered.size(), static_cast<std::size_t>(expected)) << MoveTypeName(move);
        if (move != MoveType::DownAdd2) {
            EXPECT_TRUE(board.trace.entered[0].grow) << MoveTypeName(move);
        } else {
            EXPECT_FALSE(board.trace.entered[0].grow);  // they fall in
            // Dropped fruits land on the lowest empty cell of their column.
            for (int x = 0; x < 3; ++x)
                for (int y = 1; y < 2; ++y)
                    if (board.map.GetSlot(x, y)->occupied()) {
                        EXPECT_TRUE(board.map.GetSlot(x, y - 1)->occupied());
                    }
        }
    }
}

TEST(Shift, NoneShufflesWhenNoPairIsLeft) {
    BoardModel board(R"(
        1 2 3
        4 5 6
        3 2 1
    )", "", 4, MoveType::Round);
    board.map.GetSlot(0, 1)->status = 7;
    board.map.DoMove();
    EXPECT_GT(board.map.lastShuffles, 0);
}

// The routine that waits before the shift and then places the marker is a view test.
TEST(Shift, TheSelectionFollowsItsFruit) {
    BoardModel board(R"(
        1g .
        .  1
    )", "", 1, MoveType::Down);
    PlainSelection selection;
    selection.SetSelected(board.map.GetSlot(0, 1));
    board.map.selection = &selection;
    board.map.DoMove();
    EXPECT_EQ(board.map.GetSlot(0, 0)->isSpecial, Slot::kGrass);
    EXPECT_EQ(selection.Selected(), board.map.GetSlot(0, 0));
}

// Every pattern over many random boards: contents are conserved, each line is packed in
// order, waiting fruits enter only where the pattern puts them, and a pair is left.
TEST(Shift, InvariantsOverSeedsAndAllPatterns) {
    for (int type = 0; type < kMoveTypeCount; ++type) {
        const auto move = static_cast<MoveType>(type);
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            BoardModel board(testing::RandomBoard(type, seed), testing::kRandomBoardWaiting, seed, move);
            board.data.Sequence = testing::kRandomBoardSequence;
            board.data.SequenceLength = static_cast<int>(testing::kRandomBoardSequence.size());
            std::multiset<std::pair<int, int>> before;
            for (const Slot& s : board.map.Slots)
                if (s.occupied()) before.insert({s.status, s.isSpecial});
            for (const Slot& w : board.map.SlotsAdd) before.insert({w.status, w.isSpecial});

            const int blocks = board.map.remainingBlocks;
            std::vector<bool> waitingStake;
            for (const Slot& w : board.map.SlotsAdd) waitingStake.push_back(w.isStake());
            board.map.DoMove();
            SCOPED_TRACE(std::string(MoveTypeName(move)) + " seed " + std::to_string(seed));
            ASSERT_TRUE(board.map.lastShiftError.empty()) << board.map.lastShiftError;

            std::multiset<std::pair<int, int>> after;
            int entered = 0;
            for (const Slot& s : board.map.Slots)
                if (s.occupied()) after.insert({s.status, s.isSpecial});
            for (int i = board.map.TotalWait - board.map.RemainingWait; i < board.map.TotalWait; ++i) {
                const Slot& w = board.map.SlotsAdd[static_cast<std::size_t>(i)];
                after.insert({w.status, w.isSpecial});
            }
            entered = board.map.TotalWait - board.map.RemainingWait;
            EXPECT_EQ(after, before);
            int enteredStakes = 0;
            for (int i = 0; i < entered; ++i) enteredStakes += waitingStake[static_cast<std::size_t>(i)];
            EXPECT_EQ(board.map.remainingBlocks, blocks + entered - enteredStakes);

            // Where waiting fruits may enter.
            int empties = 0;
            for (const Slot& s : board.map.Slots) empties += !s.occupied();
            switch (move) {
                case MoveType::DownAdd:
                case MoveType::ZigzagAdd:
                case MoveType::RollInAdd:
                    if (board.map.RemainingWait > 0) {
                        EXPECT_EQ(empties, 0);
                    }
                    break;
                case MoveType::NoneAdd1: EXPECT_LE(entered, 1); break;
                case MoveType::NoneAdd2:
                case MoveType::DownAdd2: EXPECT_LE(entered, 2); break;
                case MoveType::SequenceAdd: break;
                default: EXPECT_EQ(entered, 0);
            }

            // Packing leaves occupied cells gathered at the start of each line (a shuffle
            // swaps contents among occupied cells, so it keeps this).
            if (entered == 0) {
                const std::vector<std::int32_t>& seq = *board.data.Sequence;
                const ShiftPlan plan =
                    PlanShift(move, testing::kRandomBoardX, testing::kRandomBoardY, seq, board.data.SequenceLength);
                for (const ShiftLine& line : plan.lines) {
                    bool gap = false;
                    for (GridCell c : line.cells) {
                        const bool occupied = board.map.GetSlot(c.x, c.y)->occupied();
                        EXPECT_FALSE(gap && occupied) << "a hole in a packed line";
                        gap = gap || !occupied;
                    }
                }
            }
            if (!board.map.lastMoveStuck) {
                EXPECT_TRUE(board.map.FindCanLink());
            }
        }
    }
}

}  // namespace
}  // namespace orchard
