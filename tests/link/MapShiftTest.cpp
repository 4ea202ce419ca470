#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BoardFixture.h"
#include "link/ShiftWalks.h"

namespace orchard {
namespace {

using testing::BoardFixture;
using testing::BoardModel;
using testing::Picture;

struct PatternCase {
    const char* name;
    MoveType move;
    const char* before;
    const char* after;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name << " (" << MoveTypeName(c.move) << ")"; }

class Patterns : public ::testing::TestWithParam<PatternCase> {};

// Ones link easily, so no shuffle hides the packing; marks and other kinds show the order.
TEST_P(Patterns, PackAsTheRuleSays) {
    const PatternCase& c = GetParam();
    BoardFixture board(c.before, "", 1, c.move);
    board.map.DoMove();
    EXPECT_EQ(board.map.lastShuffles, 0);
    EXPECT_EQ(board.Draw(), Picture(c.after));
    board.Settle();
    EXPECT_TRUE(board.ObjectsOnTheirCells());
}

INSTANTIATE_TEST_SUITE_P(Cases, Patterns, ::testing::Values(
    PatternCase{"Down", MoveType::Down, R"(
        .  1
        S  1
        .  1
        2  .
        1  1g
    )", R"(
        .  .
        .  1
        S  1
        2  1
        1  1g
    )"},
    PatternCase{"Up", MoveType::Up, R"(
        .  1
        2  .
        1g 1
    )", R"(
        2  1
        1g 1
        .  .
    )"},
    PatternCase{"LeftAndRight", MoveType::Left, R"(
        . 1 . 2
        1 . 1g .
    )", R"(
        1 2 . .
        1 1g . .
    )"},
    PatternCase{"Right", MoveType::Right, R"(
        . 1 . 2
        1 . 1g .
    )", R"(
        . . 1 2
        . . 1 1g
    )"},
    PatternCase{"UpDownSplitsRowsAtHalfTheHeight", MoveType::UpDown, R"(
        .
        1
        .
        1g
        .
    )", R"(
        1
        .
        .
        .
        1g
    )"},
    PatternCase{"TriangleNeverCrossesTheDiagonal", MoveType::Triangle, R"(
        .  .  .  1
        1g .  .  .
        .  1  .  .
        1  .  1h .
    )", R"(
        1g .  .  .
        .  .  .  .
        .  .  .  .
        1  1  1h 1
    )"},
    PatternCase{"LeftRightCombineClosesOnTheMiddle", MoveType::leftRightCombine, R"(
        1 . . . . 1g
    )", R"(
        . . 1 1g . .
    )"},
    PatternCase{"NoneMovesNothing", MoveType::None, R"(
        1 . 1g
    )", R"(
        1 . 1g
    )"}),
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

// The fruit's first move shows the corner it travels through.
TEST(Shift, SnakesTurnThroughTheCornerOfTheirRule) {
    // Walk: row 0 left to right, then row 1 right to left. (2,1) comes first in row 1 (k = 0),
    // so its corner is (source column, destination row).
    BoardFixture snake(R"(
        .  .  1
        .  .  .
    )", "", 1, MoveType::Zigzag);
    engine::GameObject& fruit = snake.map.GetSlot(2, 1)->Fruit->gameObject();
    snake.map.DoMove();
    ASSERT_EQ(snake.map.GetSlot(0, 0)->status, 1);
    snake.engine.Step(0.02);
    const engine::Vec2 p = fruit.WorldPosition();
    EXPECT_FLOAT_EQ(p.x, 2);  // downward first, to (2, 0)
    EXPECT_LT(p.y, 1);

    BoardFixture across(R"(
        .  1  .
        .  .  .
    )", "", 1, MoveType::Zigzag);
    engine::GameObject& second = across.map.GetSlot(1, 1)->Fruit->gameObject();
    across.map.DoMove();
    across.engine.Step(0.02);
    EXPECT_FLOAT_EQ(second.WorldPosition().y, 1);  // sideways first, to (0, 1)
    EXPECT_LT(second.WorldPosition().x, 1);
}

TEST(Shift, AWalkThatLeavesTheGridMovesNothing) {
    struct Bad {
        MoveType move;
        const char* board;
        std::vector<std::int32_t> sequence;
    };
    const std::vector<Bad> cases = {
        {MoveType::RollIn, ". . . . . . .\n. 1 . . . . .\n. . . . . . .\n. . . . . . .\n. . . . . . .\n. . . . . 1 .\n. . . . . . .", {}},
        {MoveType::RollOut, "1\n.\n1", {}},
        {MoveType::Sequence, "1 . 1", {2, 1, 5}},
        {MoveType::SequenceAdd, "1 . 1", {2, 1, 5}},
    };
    for (const Bad& c : cases) {
        BoardFixture board(c.board, "2", 1, c.move);
        if (!c.sequence.empty()) {
            board.data.Sequence = c.sequence;
            board.data.SequenceLength = static_cast<int>(c.sequence.size());
        }
        const std::string before = board.Draw();
        board.map.DoMove();
        EXPECT_FALSE(board.map.lastShiftError.empty()) << MoveTypeName(c.move);
        EXPECT_EQ(board.Draw(), before) << MoveTypeName(c.move);
        EXPECT_EQ(board.map.RemainingWait, 1) << MoveTypeName(c.move);
        EXPECT_TRUE(board.engine.log().Contains("shift stopped")) << MoveTypeName(c.move);
    }
}

TEST(Shift, DownAddFillsEmptyCellsRowByRowAndKeepsTheRestWaiting) {
    BoardFixture board(R"(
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
    board.Settle();
    EXPECT_TRUE(board.ObjectsOnTheirCells());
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
        BoardFixture board(R"(
            . . 1
            1 . 1
        )", "1 1 1", 5, move);
        engine::GameObject& entering = board.map.SlotsAdd[0].Fruit->gameObject();
        board.map.DoMove();
        const int expected = move == MoveType::NoneAdd1 ? 1 : 2;
        EXPECT_EQ(board.map.RemainingWait, 3 - expected) << MoveTypeName(move);
        EXPECT_EQ(board.map.remainingBlocks, 3 + expected) << MoveTypeName(move);
        if (move != MoveType::DownAdd2) {
            EXPECT_FLOAT_EQ(entering.localScale.x, 0.1f);
        } else {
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

class MarkingSelection : public PlainSelection {
public:
    void PlaceMarker(const Slot& slot) override { marker = &slot; }
    const Slot* marker = nullptr;
};

TEST(Shift, TheSelectionFollowsItsFruitAndTheMarkerFollowsAfterTheWait) {
    BoardFixture board(R"(
        1g .
        .  1
    )", "", 1, MoveType::Down);
    MarkingSelection selection;
    selection.SetSelected(board.map.GetSlot(0, 1));
    board.map.selection = &selection;
    auto& host = board.engine.CreateObject("host").AddComponent<engine::Behaviour>();
    host.StartRoutine(ShiftAfterWait(board.map));
    EXPECT_EQ(selection.Selected(), board.map.GetSlot(0, 1));  // nothing before 0.4 s
    board.engine.Step(0.3);
    EXPECT_EQ(board.map.GetSlot(0, 1)->status, 1);
    board.engine.Step(0.15);
    EXPECT_EQ(selection.Selected(), board.map.GetSlot(0, 0));
    EXPECT_EQ(selection.marker, board.map.GetSlot(0, 0));
}

// Every pattern over many random boards: contents are conserved, each line is packed in
// order, waiting fruits enter only where the pattern puts them, and a pair is left.
TEST(Shift, InvariantsOverSeedsAndAllPatterns) {
    const char* tokens[] = {".", ".", ".", "1", "2", "3", "1g", "2i", "3h", "S", "4", "4"};
    for (int type = 0; type < kMoveTypeCount; ++type) {
        const auto move = static_cast<MoveType>(type);
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            engine::Random pick(seed * 31 + static_cast<std::uint64_t>(type));
            const int X = 6, Y = 8;
            std::string picture;
            for (int y = 0; y < Y; ++y) {
                for (int x = 0; x < X; ++x) picture += std::string(tokens[pick.Range(0, 12)]) + " ";
                picture += "\n";
            }
            BoardFixture board(picture, "5 6 S 5", seed, move);
            board.data.Sequence = std::vector<std::int32_t>{0, 1, 11, 12, 22, 35, 44, 53, 70, 65};
            board.data.SequenceLength = 10;
            std::multiset<std::pair<int, int>> before;
            std::set<const FruitItem*> objects;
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
                if (s.occupied()) {
                    after.insert({s.status, s.isSpecial});
                    EXPECT_TRUE(objects.insert(s.Fruit.get()).second) << "a fruit object in two cells";
                }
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
                const ShiftPlan plan = PlanShift(move, X, Y, seq, board.data.SequenceLength);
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
            board.Settle();
            EXPECT_TRUE(board.ObjectsOnTheirCells());
        }
    }
}

}  // namespace
}  // namespace orchard
