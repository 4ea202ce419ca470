/*
 * Checks the board rules as plain values, with no engine or scene. Most tests draw a board with
 * BoardOf, apply one operation and compare the outcome with another picture or an expected number.
 * Whole moves go through Board2048::Move, while the single-step functions beneath are tested on a
 * Line with its merge flags set by hand. The saved text form and the style index are pinned down
 * character by character and number by number.
 */
#include <gtest/gtest.h>

#include "game2048/BoardPicture.h"

#include <sstream>
#include <string>
#include <vector>

#include "game2048/Rules2048.h"

using namespace orchard::game2048;

namespace orchard::game2048 {
// Failures show the board as rows.
void PrintTo(const Board2048& board, std::ostream* out) {
    // GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
    // Board2048.
    for (const auto& row : board.cells) {
        *out << "\n ";
        for (int n : row) *out << ' ' << (n ? std::to_string(n) : ".");
    }
}
}  // namespace orchard::game2048

namespace {

std::vector<int> Numbers(const Line& line) {
    std::vector<int> out;
    for (const auto& cell : line) out.push_back(cell.number);
    return out;
}

// The indexing is unchecked: numbers needs at least as many entries as a Line has cells.
Line LineOfNumbers(std::vector<int> numbers) {
    Line line;
    for (std::size_t i = 0; i < line.size(); ++i) line[i].number = numbers[i];
    return line;
}

struct LineCase {
    std::vector<int> before;
    MoveDirection direction;
    std::vector<int> after;
    int score;
};

}  // namespace

TEST(Game2048Lines, MovesPackTowardsTheWallAndMergeEachCellOnce) {
    // In {4, 4, 8, 0} moved right, 4 + 4 makes a new 8 that does not join the old 8 in the same
    // move, hence {0, 0, 8, 8} and a score of 8, not 16.
    const LineCase cases[] = {
        {{2, 2, 2, 0}, MoveDirection::Right, {0, 0, 2, 4}, 4},
        {{2, 2, 4, 4}, MoveDirection::Right, {0, 0, 4, 8}, 12},
        {{4, 4, 8, 0}, MoveDirection::Right, {0, 0, 8, 8}, 8},
        {{2, 2, 2, 2}, MoveDirection::Left, {4, 4, 0, 0}, 8},
        {{4, 0, 4, 4}, MoveDirection::Left, {8, 4, 0, 0}, 8},
        {{0, 0, 0, 2}, MoveDirection::Left, {2, 0, 0, 0}, 0},
        {{2, 4, 2, 4}, MoveDirection::Left, {2, 4, 2, 4}, 0},
        {{8, 0, 0, 8}, MoveDirection::Right, {0, 0, 0, 16}, 16},
        {{4, 4, 8, 8}, MoveDirection::Left, {8, 16, 0, 0}, 24},
        {{1024, 1024, 0, 0}, MoveDirection::Right, {0, 0, 0, 2048}, 2048},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.before) + " moved " + std::to_string(static_cast<int>(c.direction)));
        // The same line as the top row (Left/Right) and as the left column read downwards
        // (Left -> Up, Right -> Down) must give the same result.
        Board2048 asRow, asColumn;
        for (std::size_t k = 0; k < 4; ++k) asRow.cells[0][k] = asColumn.cells[k][0] = c.before[k];
        const auto rowResult = asRow.Move(c.direction);
        const auto columnResult = asColumn.Move(c.direction == MoveDirection::Left ? MoveDirection::Up : MoveDirection::Down);
        std::vector<int> row, column;
        for (std::size_t k = 0; k < 4; ++k) {
            row.push_back(asRow.cells[0][k]);
            column.push_back(asColumn.cells[k][0]);
        }
        EXPECT_EQ(row, c.after);
        EXPECT_EQ(column, c.after);
        EXPECT_EQ(rowResult.scoreGained, c.score);
        EXPECT_EQ(columnResult.scoreGained, c.score);
        EXPECT_EQ(rowResult.changed, c.before != c.after);
        // Looking at the last cell is enough because the one case that makes 2048 moves right. A
        // new case that makes it on the left would need a wider check.
        EXPECT_EQ(rowResult.reached2048, c.after[3] == 2048);
    }
}

TEST(Game2048Lines, OneStepTakesThePairNearestTheWallFirst) {
    // Cell 1 moves before cell 0 although the two are equal: a step towards the last cell starts
    // at the far wall, so the result is {2, 0, 2, 0} and not yet a merge.
    Line line = LineOfNumbers({2, 2, 0, 0});
    LineStep step = StepTowardsLast(line);
    EXPECT_EQ(step.kind, LineStep::Kind::Slide);
    EXPECT_EQ(step.from, 1);
    EXPECT_EQ(step.to, 2);
    ApplyStep(line, step);
    EXPECT_EQ(Numbers(line), (std::vector<int>{2, 0, 2, 0}));

    // The free cell 0 is filled before any of the three equal 4s merge.
    line = LineOfNumbers({0, 4, 4, 4});
    step = StepTowardsFirst(line);
    EXPECT_EQ(step.kind, LineStep::Kind::Slide);
    EXPECT_EQ(step.to, 0);

    // A cell that took a merge in this move takes no second one.
    line = LineOfNumbers({0, 4, 4, 0});
    line[2].mergedThisTurn = true;
    EXPECT_EQ(StepTowardsLast(line).kind, LineStep::Kind::Slide);
    line = LineOfNumbers({0, 0, 4, 4});
    // Cell 3 is already at the wall and may not merge again, and cell 2 has no free cell ahead, so
    // there is no step and the result tests false.
    line[3].mergedThisTurn = true;
    EXPECT_FALSE(StepTowardsLast(line));
}

TEST(Game2048Board, DirectionsTakeRowsOrColumnsTowardsTheirWall) {
    Board2048 board = BoardOf(R"(
        2 . . .
        2 . . .
        . . . .
        . . . 4)");
    EXPECT_EQ(board.Move(MoveDirection::Up).scoreGained, 4);
    EXPECT_EQ(board, BoardOf("4 . . 4  . . . .  . . . .  . . . ."));
    board.Move(MoveDirection::Down);
    EXPECT_EQ(board, BoardOf(". . . .  . . . .  . . . .  4 . . 4"));
    // The 4s came from different columns and now share the bottom row, so they merge into 8.
    board.Move(MoveDirection::Right);
    EXPECT_EQ(board, BoardOf(". . . .  . . . .  . . . .  . . . 8"));
    const Board2048 before = board;
    EXPECT_FALSE(board.Move(MoveDirection::Right).changed);
    EXPECT_EQ(board, before);
}

TEST(Game2048Board, CanMoveWhileACellIsFreeOrANeighbourPairIsEqual) {
    // Each board is a chequerboard of 2 and 4 with a change in the bottom row, so a single gap or
    // pair decides the answer.
    EXPECT_TRUE(BoardOf("2 4 2 4  4 2 4 2  2 4 2 4  4 2 4 .").CanMove());
    EXPECT_TRUE(BoardOf("2 4 2 4  4 2 4 2  2 4 2 4  4 2 4 4").CanMove());  // horizontal pair
    EXPECT_TRUE(BoardOf("2 4 2 4  4 2 4 2  2 4 2 4  4 2 8 4").CanMove());  // 4 over 4, last column
    EXPECT_FALSE(BoardOf("2 4 2 4  4 2 4 2  2 4 2 4  4 2 4 2").CanMove());
    EXPECT_TRUE(BoardOf("2 4 2 4  4 2 4 2  2 4 2 4  2 8 16 32").CanMove());  // 2 below 2
}

TEST(Game2048Slots, ColumnsAreWrittenTopToBottomOneAfterAnother) {
    const Board2048 board = BoardOf(R"(
        2    .  . 4096
        4    .  . .
        1024 .  . .
        2048 .  8 .)");
    // Each character is '0' plus the power of two: 2 is '1', 8 is '3', 1024 is 2^10 and so ':',
    // 4096 is '<'. An empty cell is '0'.
    const std::string slots = board.ToSlots();
    EXPECT_EQ(slots, "12:;" "0000" "0003" "<000");
    EXPECT_EQ(Board2048::FromSlots(slots), board);
}

TEST(Game2048Slots, ATextOfTheWrongLengthOrCharactersIsRefused) {
    // '/' and '=' lie just outside the accepted range '0' to '<'. The string with a zero byte
    // needs its explicit length of 16, or it would end at that byte and fail for its length
    // instead.
    for (const std::string& bad : std::vector<std::string>{"", "000000000000000", "00000000000000000", "000000000000000=", "00000000/0000000",
                                  std::string("0000000\0" "00000000", 16), "0000000a00000000"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Board2048::FromSlots(bad).has_value());
    }
    EXPECT_TRUE(Board2048::FromSlots("0000000000000000").has_value());
}

TEST(Game2048Styles, TwelveNumbersHaveAStyleInOrder) {
    EXPECT_EQ(StyleIndexOf(2), 0);
    // The index is the power of two less one: 64 is 2^6, so 5.
    EXPECT_EQ(StyleIndexOf(64), 5);
    EXPECT_EQ(StyleIndexOf(4096), 11);
    for (int bad : {0, 1, 3, 6, 8192, -2}) EXPECT_EQ(StyleIndexOf(bad), -1) << bad;
}
