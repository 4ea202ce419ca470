// Rule tests: the walks and corners of every shift pattern.
#include "link/ShiftWalks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CaseNames.h"

namespace orchard {
namespace {

using Entries = std::vector<std::int32_t>;

// Passes an empty list and length 0, which suits the patterns that walk by board size alone.
// Sequence and SequenceAdd take their cells from the list and would get no lines here, so their
// tests call PlanShift directly.
ShiftPlan Plan(MoveType type, int X, int Y) { return PlanShift(type, X, Y, {}, 0); }

// "x,y x,y | x,y ...": the lines in order, each from the end the fruits move toward.
std::string Text(const ShiftPlan& plan) {
    // A plan without lines gives the empty string, which is what the None, Round and NoneAdd cases
    // expect.
    std::string text;
    for (const auto& line : plan.lines) {
        if (!text.empty()) text += " | ";
        for (std::size_t i = 0; i < line.cells.size(); ++i) {
            if (i > 0) text += ' ';
            text += std::to_string(line.cells[i].x) + "," + std::to_string(line.cells[i].y);
        }
    }
    return text;
}

// `lines` is written in the format of Text and compared character by character, so the order of
// the lines counts as well as the order of cells within each.
struct LinesCase {
    MoveType type;
    int X;
    int Y;
    const char* lines;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of LinesCase; otherwise a failing parameter is printed as raw bytes.
void PrintTo(const LinesCase& c, std::ostream* os) { *os << MoveTypeName(c.type) << " " << c.X << " x " << c.Y; }

class WalkLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(WalkLines, ListsEachLineFromTheEndFruitsMoveToward) {
    const auto& c = GetParam();
    const ShiftPlan plan = Plan(c.type, c.X, c.Y);
    // Checked before the text: a refused plan has no lines either, so its text would be empty and
    // equal the expectation for None or Round.
    ASSERT_TRUE(plan.ok()) << plan.error;
    EXPECT_EQ(Text(plan), c.lines) << MoveTypeName(c.type) << " " << c.X << " x " << c.Y;
}

// Row 0 is the bottom row, so Down lists y = 0 first. Patterns that split the board halve it by
// integer division, and the odd row or column goes to the upper or right part: LeftRight on 5
// columns gives 5 / 2 = 2 columns to the left and 3 to the right. On a board one cell across, the
// first part has no cells and yields no line, so LeftDownRightUp on 1 x 2 only packs upward.
INSTANTIATE_TEST_SUITE_P(
    SmallBoards, WalkLines,
    ::testing::Values(
        LinesCase{MoveType::Down, 2, 3, "0,0 0,1 0,2 | 1,0 1,1 1,2"},
        LinesCase{MoveType::Up, 2, 2, "0,1 0,0 | 1,1 1,0"},
        LinesCase{MoveType::Left, 3, 2, "0,0 1,0 2,0 | 0,1 1,1 2,1"},
        LinesCase{MoveType::Right, 3, 2, "2,0 1,0 0,0 | 2,1 1,1 0,1"},
        // Rows 0 and 1 pack downward, rows 2 to 4 upward.
        LinesCase{MoveType::UpDown, 1, 5, "0,0 0,1 | 0,4 0,3 0,2"},
        LinesCase{MoveType::UpDown, 2, 1, "0,0 | 1,0"},
        LinesCase{MoveType::LeftRight, 5, 1, "0,0 1,0 | 4,0 3,0 2,0"},
        LinesCase{MoveType::LeftRight, 1, 2, "0,0 | 0,1"},
        LinesCase{MoveType::Up1Down2, 3, 2, "0,0 0,1 | 1,1 1,0 | 2,0 2,1"},
        LinesCase{MoveType::Left1Right2, 2, 3, "0,0 1,0 | 1,1 0,1 | 0,2 1,2"},
        LinesCase{MoveType::UpperLeftlowerRight, 2, 3, "0,0 1,0 | 1,1 0,1 | 1,2 0,2"},
        LinesCase{MoveType::UpperLeftlowerRight, 2, 1, "1,0 0,0"},
        LinesCase{MoveType::UpperRightlowerLeft, 2, 3, "1,0 0,0 | 0,1 1,1 | 0,2 1,2"},
        LinesCase{MoveType::UpperRightlowerLeft, 2, 1, "0,0 1,0"},
        LinesCase{MoveType::LeftDownRightUp, 3, 2, "0,0 0,1 | 1,1 1,0 | 2,1 2,0"},
        LinesCase{MoveType::LeftDownRightUp, 1, 2, "0,1 0,0"},
        // Column 0 keeps row 0 apart from rows 1 to 3; column 3 packs all four downward.
        LinesCase{MoveType::Triangle, 4, 4,
                  "0,0 | 0,3 0,2 0,1 | 1,0 1,1 | 1,3 1,2 | 2,0 2,1 2,2 | 2,3 | 3,0 3,1 3,2 3,3"},
        LinesCase{MoveType::Triangle, 3, 2, "0,0 | 0,1 | 1,0 1,1 | 2,0 2,1"},
        LinesCase{MoveType::leftRightCombine, 5, 1, "1,0 0,0 | 2,0 3,0 4,0"},
        LinesCase{MoveType::leftRightCombine, 4, 2, "1,0 0,0 | 2,0 3,0 | 1,1 0,1 | 2,1 3,1"},
        LinesCase{MoveType::leftRightCombine, 1, 1, "0,0"},
        LinesCase{MoveType::Zigzag, 3, 3, "0,0 1,0 2,0 2,1 1,1 0,1 0,2 1,2 2,2"},
        LinesCase{MoveType::ZigzagAdd, 2, 2, "0,0 1,0 1,1 0,1"},
        // The upper walk starts in the top row and runs each row by its own parity.
        LinesCase{MoveType::Zigzag2, 3, 3, "0,0 1,0 2,0 | 0,2 1,2 2,2 2,1 1,1 0,1"},
        LinesCase{MoveType::Zigzag2, 2, 4, "0,0 1,0 1,1 0,1 | 1,3 0,3 0,2 1,2"},
        LinesCase{MoveType::Zigzag2, 2, 1, "0,0 1,0"},
        LinesCase{MoveType::RollIn, 2, 2, "1,1 1,0 0,0 0,1"},
        LinesCase{MoveType::RollInAdd, 4, 4, "2,2 2,1 1,1 1,2 1,3 2,3 3,3 3,2 3,1 3,0 2,0 1,0 0,0 0,1 0,2 0,3"},
        LinesCase{MoveType::RollOut, 3, 3, "0,0 1,0 2,0 2,1 2,2 1,2 0,2 0,1 1,1"},
        LinesCase{MoveType::RollOut, 3, 2, "0,0 1,0 2,0 2,1 1,1 0,1"},
        LinesCase{MoveType::RollOut, 1, 1, "0,0"},
        LinesCase{MoveType::DownAdd, 2, 2, "0,0 0,1 | 1,0 1,1"},
        LinesCase{MoveType::DownAdd2, 1, 3, "0,0 0,1 0,2"},
        LinesCase{MoveType::None, 3, 3, ""},
        LinesCase{MoveType::Round, 3, 3, ""},
        LinesCase{MoveType::NoneAdd1, 3, 3, ""},
        LinesCase{MoveType::NoneAdd2, 3, 3, ""}),
    testing::CaseName{});

TEST(WalkPatterns, SnakeAndSpiralsUseTheirCornerRulesAndTheRestMoveStraight) {
    // at(0) throws on a plan without lines, which fails the test; operator[] would be undefined
    // behaviour there.
    EXPECT_EQ(Plan(MoveType::ZigzagAdd, 3, 3).lines.at(0).corner, CornerRule::Zigzag);
    const ShiftPlan twoWalks = Plan(MoveType::Zigzag2, 3, 4);
    // Has to stop the test on a wrong count, because the next lines index without a bounds check.
    // Both walks must carry the rule, since each line holds its own corner.
    ASSERT_EQ(twoWalks.lines.size(), 2u);
    EXPECT_EQ(twoWalks.lines[0].corner, CornerRule::Zigzag);
    EXPECT_EQ(twoWalks.lines[1].corner, CornerRule::Zigzag);
    EXPECT_EQ(Plan(MoveType::RollInAdd, 8, 10).lines.at(0).corner, CornerRule::RollIn);
    EXPECT_EQ(Plan(MoveType::RollOut, 5, 4).lines.at(0).corner, CornerRule::RollOut);
    for (const auto type : {MoveType::Down, MoveType::Triangle, MoveType::leftRightCombine})
        for (const auto& line : Plan(type, 4, 4).lines) EXPECT_EQ(line.corner, CornerRule::Straight);
    // Needs a real list of two entries: with length 0 the plan would have no line to look at.
    EXPECT_EQ(PlanShift(MoveType::SequenceAdd, 3, 3, {0, 1}, 2).lines.at(0).corner, CornerRule::Straight);
}

TEST(WalkRollIn, WindsClockwiseOutOfTheCentreOfAnEightByTenBoard) {
    const ShiftPlan plan = Plan(MoveType::RollIn, 8, 10);
    ASSERT_TRUE(plan.ok()) << plan.error;
    const auto& cells = plan.lines.at(0).cells;
    // 8 x 10 cells in a single line. The assertion also guards the iterator range and the back()
    // call below.
    ASSERT_EQ(cells.size(), 80u);
    // Down to (4, 3), left to (3, 3), up to (3, 7), right to (5, 7), down to (5, 2).
    const std::vector<GridCell> start = {{4, 6}, {4, 5}, {4, 4}, {4, 3}, {3, 3}, {3, 4}, {3, 5}, {3, 6},
                                         {3, 7}, {4, 7}, {5, 7}, {5, 6}, {5, 5}, {5, 4}, {5, 3}, {5, 2}};
    // The legs take 3, 1, 4, 2 and 5 steps, 15 in all, which with the starting cell makes 16
    // cells. The vertical legs run two steps longer than the horizontal ones beside them, matching
    // the two extra rows of the board.
    EXPECT_EQ(std::vector<GridCell>(cells.begin(), cells.begin() + 16), start);
    // The walk turns left again after (5, 2), so the next ring joins on without a jump.
    EXPECT_EQ(cells.at(16), (GridCell{4, 2}));
    EXPECT_EQ(cells.back(), (GridCell{0, 9}));
}

// Whole, inside the grid, each cell once, and every step to a neighbouring cell.
void ExpectCoversBoardStepByStep(const ShiftPlan& plan, int X, int Y, const std::string& what) {
    // ASSERT macros return from this function only, which is why it returns void and why the
    // calling test carries on after a failure here.
    ASSERT_TRUE(plan.ok()) << what << ": " << plan.error;
    // Shared by all lines of the plan, so a cell that turns up in two different lines is caught
    // too.
    std::set<std::pair<int, int>> seen;
    for (const auto& line : plan.lines) {
        // The cell count at the end can't reveal an empty line, so it is refused here. Split
        // patterns must therefore leave out a half that has no cells.
        ASSERT_FALSE(line.cells.empty()) << what;
        for (std::size_t i = 0; i < line.cells.size(); ++i) {
            const GridCell cell = line.cells[i];
            ASSERT_TRUE(cell.x >= 0 && cell.x < X && cell.y >= 0 && cell.y < Y)
                << what << ": (" << cell.x << ", " << cell.y << ") is outside the grid";
            ASSERT_TRUE(seen.insert({cell.x, cell.y}).second)
                << what << ": (" << cell.x << ", " << cell.y << ") comes twice";
            // Only steps inside a line are checked. A new line may start anywhere, as when Down
            // goes from the top of one column to the bottom of the next.
            if (i > 0) {
                const GridCell before = line.cells[i - 1];
                // The sum of both distances is 1 only for a side neighbour: a diagonal step gives
                // 2 and standing still gives 0.
                ASSERT_EQ(std::abs(cell.x - before.x) + std::abs(cell.y - before.y), 1)
                    << what << ": jump from (" << before.x << ", " << before.y << ") to (" << cell.x << ", "
                    << cell.y << ")";
            }
        }
    }
    // The cells seen are distinct and inside the grid by now, so a count of X * Y proves that none
    // is left out.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(X * Y)) << what;
}

std::string SizeName(MoveType type, int X, int Y) {
    return std::string(MoveTypeName(type)) + " " + std::to_string(X) + " x " + std::to_string(Y);
}

TEST(WalkRollIn, CoversEveryBoardItIsMadeFor) {
    // Sizes are named one by one because the walk doesn't fit every board: 7 x 7 and 11 x 11 are
    // among the error cases, so a plain loop over columns and rows would fail.
    const std::vector<std::pair<int, int>> sizes = {
        {2, 2},  {4, 4},   {6, 6},   {6, 8},   {6, 9},   {7, 8},   {7, 9},   {7, 10},
        {8, 8},  {8, 10},  {8, 12},  {9, 10},  {9, 11},  {9, 13},  {10, 10}, {10, 11},
        {10, 12}, {10, 14}, {11, 12}, {11, 13}, {12, 12}, {12, 13}, {14, 14}};
    for (const auto& [X, Y] : sizes) {
        EXPECT_TRUE(IsRollInSize(X, Y)) << X << " x " << Y;
        const ShiftPlan plan = Plan(MoveType::RollIn, X, Y);
        ExpectCoversBoardStepByStep(plan, X, Y, SizeName(MoveType::RollIn, X, Y));
        // The coverage check accepts several lines, so the single unbroken walk has to be asked
        // for separately.
        EXPECT_EQ(plan.lines.size(), 1u);
    }
}

TEST(WalkRollIn, StartsAtTheCentreCellOfItsBoard) {
    struct Start {
        int X;
        int Y;
        GridCell cell;
    };
    // The starting column is X / 2 in all these cases, but the row depends on parity. With an odd
    // number of columns it is X / 2 as well: 7 x 10 starts at (3, 3). With an even number it is Y
    // - X / 2: 8 x 12 gives 12 - 4 = 8, so (4, 8). 10 x 11 is the exception: it starts in row 5,
    // the result for 10 rows, and not in row 6.
    for (const auto& s : {Start{11, 12, {5, 5}}, Start{11, 13, {5, 5}}, Start{6, 8, {3, 5}}, Start{7, 10, {3, 3}},
                          Start{6, 9, {3, 6}}, Start{8, 12, {4, 8}}, Start{12, 13, {6, 7}}, Start{9, 11, {4, 4}},
                          Start{7, 9, {3, 3}}, Start{10, 14, {5, 9}}, Start{10, 12, {5, 7}}, Start{10, 11, {5, 5}},
                          Start{6, 6, {3, 3}}}) {
        const ShiftPlan plan = Plan(MoveType::RollIn, s.X, s.Y);
        ASSERT_TRUE(plan.ok()) << plan.error;
        EXPECT_EQ(plan.lines.at(0).cells.at(0), s.cell) << s.X << " x " << s.Y;
    }
}

TEST(WalkRollOut, CoversEveryBoardOfTwoOrMoreColumnsAndASingleCell) {
    // Starts at two columns because a single column works only with a single row. On 1 x 3 the
    // walk takes (0, 0) and then steps sideways to (1, 0), outside the grid.
    for (int X = 2; X <= 15; ++X)
        for (int Y = 1; Y <= 17; ++Y) {
            EXPECT_TRUE(IsRollOutSize(X, Y)) << X << " x " << Y;
            const ShiftPlan plan = Plan(MoveType::RollOut, X, Y);
            ExpectCoversBoardStepByStep(plan, X, Y, SizeName(MoveType::RollOut, X, Y));
            // A failure inside the helper doesn't end this test. Without this guard, at(0) would
            // throw on a refused plan and cut off the remaining sizes.
            if (plan.ok()) {
                EXPECT_EQ(plan.lines.at(0).cells.at(0), (GridCell{0, 0}));
            }
        }
    ExpectCoversBoardStepByStep(Plan(MoveType::RollOut, 1, 1), 1, 1, "RollOut 1 x 1");
}

TEST(WalkPatterns, EveryLinePatternCoversEachCellOnceOnEveryBoardSize) {
    // Runs over the enum's values, so a pattern counted by kMoveTypeCount is tested unless the
    // condition below names it.
    for (int t = 0; t < kMoveTypeCount; ++t) {
        const auto type = static_cast<MoveType>(t);
        // Left out are patterns that can't cover each of these boards: the spirals refuse some
        // sizes, the sequences need a list, and None, Round, NoneAdd1 and NoneAdd2 plan no lines,
        // which would fail the count of X * Y cells.
        if (type == MoveType::RollIn || type == MoveType::RollInAdd || type == MoveType::RollOut ||
            type == MoveType::Sequence || type == MoveType::SequenceAdd || type == MoveType::None ||
            type == MoveType::Round || type == MoveType::NoneAdd1 || type == MoveType::NoneAdd2)
            continue;
        // Boards with one row or one column are the delicate ones, since a pattern that halves
        // them has an empty part.
        for (int X = 1; X <= 15; ++X)
            for (int Y = 1; Y <= 17; ++Y) ExpectCoversBoardStepByStep(Plan(type, X, Y), X, Y, SizeName(type, X, Y));
    }
}

TEST(WalkSequence, NamesCellsByOnesForColumnAndTensFromTheTop) {
    // The ones digit is the column, 23 % 10 = 3, and the tens count down from the top row, 8 - 1 -
    // 2 = 5. The function isn't given the number of columns, so it can't tell whether the column
    // exists; PlanShift does that check and refuses entry 7 on a board 5 columns wide.
    EXPECT_EQ(SequenceCell(23, 8), (GridCell{3, 5}));
    EXPECT_EQ(SequenceCell(0, 8), (GridCell{0, 7}));
    EXPECT_EQ(SequenceCell(79, 8), (GridCell{9, 0}));
}

TEST(WalkSequence, PacksTheFirstEntriesTowardEntryZeroAndIgnoresTheRest) {
    // 95 lies beyond the sequence length, so its missing cell does not matter.
    const Entries entries = {23, 24, 14, 0, 95};
    for (const auto type : {MoveType::Sequence, MoveType::SequenceAdd}) {
        const ShiftPlan plan = PlanShift(type, 10, 8, entries, 4);
        ASSERT_TRUE(plan.ok()) << plan.error;
        // The step from (4, 6) to (0, 7) is a jump. Listed cells needn't be neighbours, so these
        // plans aren't put through the step-by-step check.
        EXPECT_EQ(Text(plan), "3,5 4,5 4,6 0,7");
    }
    // Length 0 is valid and gives no line at all, rather than one line without cells or an error.
    const ShiftPlan none = PlanShift(MoveType::Sequence, 10, 8, entries, 0);
    ASSERT_TRUE(none.ok()) << none.error;
    EXPECT_TRUE(none.lines.empty());
}

// `problem` is a part of the message, so a case can quote the exact cell or just the kind of
// fault. Entries are numbered from 0 in the messages.
struct ErrorCase {
    MoveType type;
    int X;
    int Y;
    Entries entries;
    int length;
    const char* problem;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << MoveTypeName(c.type) << " " << c.X << " x " << c.Y << " length " << c.length;
}

class WalkErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(WalkErrors, NameThePatternTheBoardAndTheFaultAndPlanNothing) {
    const auto& c = GetParam();
    const ShiftPlan plan = PlanShift(c.type, c.X, c.Y, c.entries, c.length);
    EXPECT_FALSE(plan.ok());
    // An error must not leave a partly built walk behind, even when the fault shows up only after
    // some cells were taken.
    EXPECT_TRUE(plan.lines.empty());
    const std::string board = std::string(MoveTypeName(c.type)) + " cannot run on a " + std::to_string(c.X) + " x " +
                              std::to_string(c.Y) + " board: ";
    // With start position 0, rfind can match only at the very beginning, so this tests the prefix
    // of the message.
    EXPECT_EQ(plan.error.rfind(board, 0), 0u) << plan.error;
    EXPECT_NE(plan.error.find(c.problem), std::string::npos) << plan.error;
}

// The size limits hold even for None, which plans no lines. A walk can fail on its very first
// cell: RollIn on 11 x 1 would start at (5, -1), hence "after 0 cells". For the repeated entry, 12
// on 8 rows is column 2, row 8 - 1 - 1 = 6, and the message names both places in the list.
INSTANTIATE_TEST_SUITE_P(
    BadBoardsAndLists, WalkErrors,
    ::testing::Values(
        ErrorCase{MoveType::RollIn, 7, 7, {}, 0, "its walk leaves the grid at"},
        ErrorCase{MoveType::RollIn, 11, 11, {}, 0, "its walk"},
        ErrorCase{MoveType::RollInAdd, 7, 7, {}, 0, "its walk"},
        ErrorCase{MoveType::RollIn, 11, 1, {}, 0, "its walk leaves the grid at (5, -1) after 0 cells"},
        ErrorCase{MoveType::RollOut, 1, 3, {}, 0, "its walk leaves the grid at (1, 0) after 1 cell"},
        ErrorCase{MoveType::Sequence, 5, 8, {3, 7}, 2, "entry 1 (7) names (7, 7), outside the grid"},
        ErrorCase{MoveType::SequenceAdd, 10, 8, {80}, 1, "entry 0 (80) names (0, -1), outside the grid"},
        ErrorCase{MoveType::Sequence, 10, 8, {1, -4}, 2, "entry 1 (-4) is negative"},
        ErrorCase{MoveType::Sequence, 10, 8, {1, 2, 3}, 4, "sequence length 4 exceeds the 3 entries"},
        ErrorCase{MoveType::SequenceAdd, 10, 8, {}, 1, "sequence length 1 exceeds the 0 entries"},
        ErrorCase{MoveType::Sequence, 10, 8, {1, 2}, -1, "sequence length -1 is negative"},
        ErrorCase{MoveType::Sequence, 10, 8, {12, 13, 12}, 3, "entry 2 (12) names (2, 6) again, as entry 0 does"},
        ErrorCase{MoveType::Down, 0, 5, {}, 0, "1 to 64 columns and rows"},
        ErrorCase{MoveType::None, 4, 0, {}, 0, "1 to 64 columns and rows"},
        ErrorCase{MoveType::Zigzag, -3, 2, {}, 0, "1 to 64 columns and rows"}),
    testing::CaseName{});

TEST(WalkSizes, RollSizeChecksAgreeWithThePlans) {
    EXPECT_FALSE(IsRollInSize(7, 7));
    EXPECT_FALSE(IsRollInSize(11, 11));
    // Zero columns must simply answer false.
    EXPECT_FALSE(IsRollInSize(0, 4));
    EXPECT_FALSE(IsRollOutSize(1, 2));
    EXPECT_TRUE(IsRollOutSize(1, 1));
    // The raw value 27 has to come back as an error, not as a valid plan without lines, which is
    // what None returns.
    EXPECT_FALSE(PlanShift(static_cast<MoveType>(27), 4, 4, {}, 0).ok());
}

// `corner` is empty when the fruit travels straight from source to destination.
struct CornerCase {
    CornerRule rule;
    int X;
    int Y;
    GridCell source;
    GridCell dest;
    std::optional<GridCell> corner;
};

void PrintTo(const CornerCase& c, std::ostream* os) {
    *os << "rule " << static_cast<int>(c.rule) << " on " << c.X << " x " << c.Y << " from (" << c.source.x << ", "
        << c.source.y << ") to (" << c.dest.x << ", " << c.dest.y << ")";
}

class WalkCorners : public ::testing::TestWithParam<CornerCase> {};

TEST_P(WalkCorners, PassTheCellOfTheRule) {
    const auto& c = GetParam();
    // Compares optionals, so an expected nullopt matches only a missing corner, never some default
    // cell.
    EXPECT_EQ(CornerOf(c.rule, c.source, c.dest, c.X, c.Y), c.corner)
        << "(" << c.source.x << ", " << c.source.y << ") to (" << c.dest.x << ", " << c.dest.y << ")";
}

// Where there is a corner, it is one of two cells: (source column, destination row) or
// (destination column, source row). From (5, 4) to (4, 6) these are (5, 6) and (4, 4), and RollIn
// picks the first on 9 x 11 but the second on 9 x 12, so the board size has to be passed along
// with the cells. A move within one column needs no corner, and Straight gives none even for a
// slanted move.
INSTANTIATE_TEST_SUITE_P(
    SnakeAndSpirals, WalkCorners,
    ::testing::Values(
        // Snake 3 x 3: row 1 runs from column 2 to 0, row 2 from 0 to 2.
        CornerCase{CornerRule::Zigzag, 3, 3, {1, 1}, {0, 0}, GridCell{0, 1}},
        CornerCase{CornerRule::Zigzag, 3, 3, {2, 1}, {0, 0}, GridCell{2, 0}},
        CornerCase{CornerRule::Zigzag, 3, 3, {0, 2}, {1, 0}, GridCell{0, 0}},
        CornerCase{CornerRule::Zigzag, 3, 3, {2, 2}, {1, 1}, GridCell{1, 2}},
        CornerCase{CornerRule::Zigzag, 3, 3, {2, 2}, {2, 1}, std::nullopt},
        // Upper walk of 3 x 4: row 3 runs from column 2 to 0, then row 2 from 0 to 2.
        CornerCase{CornerRule::Zigzag, 3, 4, {0, 2}, {1, 3}, GridCell{0, 3}},
        CornerCase{CornerRule::Zigzag, 3, 4, {2, 2}, {1, 3}, GridCell{1, 2}},
        // RollIn 8 x 10 round its first rings.
        CornerCase{CornerRule::RollIn, 8, 10, {3, 7}, {4, 6}, GridCell{4, 7}},
        CornerCase{CornerRule::RollIn, 8, 10, {5, 2}, {4, 3}, GridCell{4, 2}},
        CornerCase{CornerRule::RollIn, 8, 10, {5, 7}, {4, 6}, GridCell{5, 6}},
        CornerCase{CornerRule::RollIn, 8, 10, {3, 3}, {3, 7}, std::nullopt},
        CornerCase{CornerRule::RollIn, 8, 10, {3, 5}, {2, 6}, GridCell{3, 6}},
        // With 11 rows the rule reads the board as 10 rows high.
        CornerCase{CornerRule::RollIn, 9, 11, {5, 4}, {4, 6}, GridCell{5, 6}},
        CornerCase{CornerRule::RollIn, 9, 12, {5, 4}, {4, 6}, GridCell{4, 4}},
        // RollOut 4 x 4 round its outer ring.
        CornerCase{CornerRule::RollOut, 4, 4, {0, 2}, {1, 0}, GridCell{0, 0}},
        CornerCase{CornerRule::RollOut, 4, 4, {2, 3}, {3, 2}, GridCell{3, 3}},
        CornerCase{CornerRule::RollOut, 4, 4, {3, 2}, {2, 0}, GridCell{3, 0}},
        CornerCase{CornerRule::RollOut, 6, 4, {0, 2}, {1, 0}, GridCell{0, 0}},
        CornerCase{CornerRule::RollOut, 6, 4, {5, 3}, {4, 1}, GridCell{5, 1}},
        CornerCase{CornerRule::Straight, 4, 4, {3, 2}, {2, 0}, std::nullopt}),
    testing::CaseName{});

}  // namespace
}  // namespace orchard
