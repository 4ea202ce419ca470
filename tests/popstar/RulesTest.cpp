/*
 * Checks the board rules with no scene or engine running: grouping, scoring, falls and shifts, the
 * text form of a saved board, random deals and the plan of a whole pop. Boards are written as
 * pictures, ten slots to a row from the top, and turned into a Board or a Mask by BoardOf and
 * MaskOf. Results go back through PictureOf, so a failure prints two boards that can be compared
 * by eye. The later tests chain the rules as a game does: a pop is planned, and the board it
 * leaves is the input of the next plan.
 */
#include <gtest/gtest.h>

#include "popstar/BoardPicture.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Random.h"
#include "popstar/PopStarRules.h"

using namespace orchard::popstar;

namespace {

// The board of the group tests: a U of 1s, a diagonal of 2s, a lone 3, 4s on both sides of
// the row break (slot 9 and slot 10 follow each other in the array but do not touch).
constexpr const char* kShapes = R"(
    1 . 1 . . 2 . . . 4
    1 . 1 . . . 2 . . .
    1 1 1 . . . . 2 . .
    4 . . 3 . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .)";

}  // namespace

TEST(PopStarGroups, OneColourJoinsOnlyAcrossSidesAndAUIsOneGroup) {
    const Board board = BoardOf(kShapes);
    const struct {
        int x, y;
        const char* group;
    } cases[] = {
        // Any star of the U selects all seven, whichever arm the tap is on.
        {0, 0, "x . x . . . . . . .  x . x . . . . . . .  x x x"},
        {2, 0, "x . x . . . . . . .  x . x . . . . . . .  x x x"},
        {1, 2, "x . x . . . . . . .  x . x . . . . . . .  x x x"},
        // Diagonal neighbours never join; nor do the ends of two rows.
        {5, 0, ""},
        {6, 1, ""},
        {9, 0, ""},
        {0, 3, ""},
        {3, 3, ""},
        // An empty slot selects nothing.
        {1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("tap at " + std::to_string(c.x) + "," + std::to_string(c.y));
        // The colour is read from the tapped slot, so the tap's position is all that a case needs
        // besides the board.
        const Mask group = GroupOf(board, IndexOf(c.x, c.y));
        EXPECT_EQ(PictureOf(group), PictureOf(MaskOf(c.group)));
    }
    // Three stars in each arm and one joining them at the bottom: 3 + 3 + 1.
    EXPECT_EQ(CountOf(GroupOf(board, IndexOf(0, 1))), 7);
}

TEST(PopStarGroups, APassGrowsFurtherFromStarsItFoundEarlierInTheSameWalk) {
    // A column of five: from the top star one walk reaches the bottom; from the bottom star
    // each pass climbs one star, because the walk has passed the stars above it already.
    const Board board = BoardOf(R"(
        5 . . . . . . . . .
        5 . . . . . . . . .
        5 . . . . . . . . .
        5 . . . . . . . . .
        5 . . . . . . . . .)");
    // The braces clear the mask, so the one star set below is the only seed. ExpandPass adds to
    // the mask in place and returns how many stars it added.
    Mask fromTop{};
    fromTop[IndexOf(0, 0)] = true;
    EXPECT_EQ(ExpandPass(board, fromTop), 4);
    // A pass that adds nothing means the group is complete.
    EXPECT_EQ(ExpandPass(board, fromTop), 0);

    Mask fromBottom{};
    fromBottom[IndexOf(0, 4)] = true;
    EXPECT_EQ(ExpandPass(board, fromBottom), 1);
    EXPECT_EQ(ExpandPass(board, fromBottom), 1);
    // One pass is not enough from this end: four passes add a star each, so GroupOf has to repeat
    // until the whole column of five is in.
    EXPECT_EQ(CountOf(GroupOf(board, IndexOf(0, 4))), 5);
}

TEST(PopStarGroups, TheLevelGoesOnWhileTwoEqualStarsTouch) {
    const struct {
        const char* name;
        const char* board;
        bool canContinue;
    } cases[] = {
        {"an empty board", "", false},
        {"a pair one above the other", ". . . . . . . . . 3  . . . . . . . . . 3", true},
        {"a pair side by side in the bottom row", "....................  ....................  ....................  ....................  .......... ........44", true},
        {"equal stars only diagonally", "1 2 . . . . . . . .  2 1", false},
        {"the ends of two rows", ". . . . . . . . . 4  4", false},
        {"a checkerboard", "1212121212 2121212121 1212121212 2121212121 1212121212 2121212121 1212121212 2121212121 1212121212 2121212121", false},
    };
    // The true cases end at slots 19 and 99, the last of a row and of the board, so a scan that
    // stops one slot short misses a pair. The false ones put equal colours at slots 9 and 10, or
    // corner to corner.
    for (const auto& c : cases) EXPECT_EQ(CanContinue(BoardOf(c.board)), c.canContinue) << c.name;
}

TEST(PopStarScores, AGroupOfNStarsScoresFiveNSquaredStarByStar) {
    const struct {
        int stars, total;
    } cases[] = {{2, 20}, {3, 45}, {5, 125}, {10, 500}, {20, 2000}};
    // The preview names the total of the group while the score grows star by star, so both ways of
    // counting must agree. For three stars, 5 + 15 + 25 = 45 = 5 * 3 * 3.
    for (const auto& c : cases) {
        int sum = 0;
        // Stars are numbered from 0, so a group of two adds StarScore(0) and StarScore(1), 5 + 15
        // = 20.
        for (int i = 0; i < c.stars; ++i) sum += StarScore(i);
        EXPECT_EQ(sum, c.total) << c.stars << " stars";
        EXPECT_EQ(GroupScore(c.stars), c.total) << c.stars << " stars";
    }
    EXPECT_EQ(StarScore(0), 5);
    EXPECT_EQ(StarScore(1), 15);
    EXPECT_EQ(StarScore(2), 25);
}

TEST(PopStarScores, TheEndBonusFallsWithEveryStarLeftAndStopsAtTen) {
    // The values follow 2000 - 20 * r * r: three stars left give 2000 - 180 = 1820, and ten give
    // exactly 0. From eleven on the formula would turn negative, 2000 - 2420 = -420, so the bonus
    // has to be held at 0.
    const int expected[] = {2000, 1980, 1920, 1820, 1680, 1500, 1280, 1020, 720, 380, 0, 0, 0};
    for (int r = 0; r < 13; ++r) EXPECT_EQ(EndBonus(r), expected[r]) << r << " stars left";
    EXPECT_EQ(EndBonus(100), 0);
}

TEST(PopStarScores, TargetsFollowTheTableThenRiseByFourThousand) {
    const struct {
        int level, target;
    } cases[] = {{1, 1000}, {2, 3000}, {5, 10000}, {9, 20000}, {10, 24000}, {11, 28000}, {12, 32000}};
    // Level 9 is the last case before the steady rise; level 12 is three steps past it, 20000 + 3
    // * 4000 = 32000.
    for (const auto& c : cases) EXPECT_EQ(TargetScore(c.level), c.target) << "level " << c.level;
    // Levels that only a damaged save can hold neither read outside the table nor overflow.
    EXPECT_EQ(TargetScore(0), 1000);
    EXPECT_EQ(TargetScore(-5), 1000);
    // Adding 4000 for each level up to the largest int does not fit an int, so the target stops at
    // the largest value.
    EXPECT_EQ(TargetScore(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
}

TEST(PopStarMoves, StarsFallInTheirColumnsKeepingTheirOrder) {
    Board board = BoardOf(R"(
        1 . . . . . . . . .
        . . 3 . . . . . . .
        2 . . . . . . . . .
        . . 4 . . . . . . .
        3 . . . . . . . . .
        . . . . . . . . . .
        . . . . . . . . . .
        . . . . . . . . . .
        . . . . . . . . . 5
        . . 1 . . . . . . .)");
    // In column 2 the 1 already lies at the bottom and stays; the 4 drops from row 3 to row 8 and
    // the 3 from row 1 to row 7, still above it.
    Apply(board, FallMoves(board));
    EXPECT_EQ(PictureOf(board), PictureOf(BoardOf(R"(
        . . . . . . . . . .
        . . . . . . . . . .
        . . . . . . . . . .
        . . . . . . . . . .
        . . . . . . . . . .
        . . . . . . . . . .
        . . . . . . . . . .
        1 . 3 . . . . . . .
        2 . 4 . . . . . . .
        3 . 1 . . . . . . 5)")));
    // A settled star must yield no move at all, not a move from a slot to itself.
    EXPECT_TRUE(FallMoves(board).empty()) << "a fallen board stays as it is";
}

TEST(PopStarMoves, EmptyColumnsCloseUpToTheLeft) {
    const struct {
        const char* name;
        const char* bottomRows;
        const char* after;
    } cases[] = {
        {"one empty column in the middle", "1 1 . 2 2 . . . . .  1 1 . 2 2 3 . . . .", "1 1 2 2 . . . . . .  1 1 2 2 3 . . . . ."},
        {"two empty columns", "1 . . 2 . . . . . .  1 . . 2 4 . . . . .", "1 2 . . . . . . . .  1 2 4 . . . . . . ."},
        {"empty columns on the right stay", "1 2 3 . . . . . . .  1 2 3 . . . . . . .", "1 2 3 . . . . . . .  1 2 3 . . . . . . ."},
        {"an empty first column", ". 1 . 2 . . . . . .  . 1 . 2 . . . . . 5", "1 2 . . . . . . . .  1 2 5 . . . . . . ."},
    };
    // Eight empty rows of ten, so that each case has to spell out just the two bottom rows.
    const std::string above(80, '.');
    for (const auto& c : cases) {
        Board board = BoardOf(above + c.bottomRows);
        // A column moves as a whole by the number of empty columns to its left. In the last case
        // column 1 goes to 0, column 3 to 1, and the lone 5 in column 9 goes to 2.
        Apply(board, ShiftLeftMoves(board));
        EXPECT_EQ(PictureOf(board), PictureOf(BoardOf(above + c.after))) << c.name;
    }
}

TEST(PopStarSavedBoard, OnlyAHundredDigitsFromZeroToFiveAreABoard) {
    const Board board = BoardOf(kShapes);
    const std::string slots = ToSlots(board);
    ASSERT_EQ(slots.size(), 100u);
    // Slots are written row by row from the top left, one digit each, with 0 for an empty slot.
    EXPECT_EQ(slots.substr(0, 10), "1010020004");
    const auto back = FromSlots(slots);
    // An assertion that stops the test, because the next line dereferences the result.
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, board);
    EXPECT_TRUE(FromSlots(std::string(100, '0'))) << "an empty board is a board";

    // Apart from the wrong lengths, each text has exactly 100 characters, so its one bad character
    // must be what refuses it. '/' comes just before '0' and '6' just after the last colour. The
    // null character counts towards the length of a std::string, and "\xB1" is '1' with the high
    // bit set, negative where char is signed.
    const std::string refused[] = {
        "",
        slots.substr(0, 99),
        slots + "0",
        std::string(99, '1') + "6",
        std::string(99, '1') + "/",
        std::string(50, '1') + " " + std::string(49, '1'),
        std::string(99, '1') + '\0',
        std::string(99, '1') + "\xB1",
    };
    for (const auto& text : refused) EXPECT_FALSE(FromSlots(text)) << '"' << text << '"';
}

TEST(PopStarNewBoard, EveryColourIsOneToFiveAndTheSweepVisitsEverySlotOnce) {
    engine::Random random(42);
    const Board board = RandomFill(random);
    EXPECT_TRUE(std::all_of(board.begin(), board.end(), [](int c) { return c >= 1 && c <= 5; }));
    // About twenty of each colour are expected in a hundred slots; the fixed seed keeps the counts
    // the same on every run.
    for (int colour = 1; colour <= 5; ++colour) EXPECT_GT(std::count(board.begin(), board.end(), colour), 5);

    auto order = RandomOrder(random);
    // Sorted, a visit of every slot once must read 0, 1, 2 and so on to 99; a repeated or skipped
    // slot breaks the match. The copy leaves the order itself for the check that it was shuffled.
    auto sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < kSlots; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    EXPECT_FALSE(std::is_sorted(order.begin(), order.end()));

    // A second generator is needed because the first has moved on by a board and an order.
    engine::Random again(42);
    EXPECT_EQ(RandomFill(again), board) << "the same seed deals the same board";
}

// A pop planned whole: the selected stars in sweep order, the falls of what is left, the shift
// of the board the falls left, and whether a group remains, as the board then stands.
TEST(PopStarPlans, APopPlansTheSweepTheFallsTheShiftAndWhetherTheLevelGoesOn) {
    const Board board = BoardOf(R"(
        . . . . . . . . . .
        . . . . . . . . . .
        . . . . . . . . . .
        . . . . . . . . . .
        . . . . . . . . . .
        . . . . . . . . . .
        . . . . . . . . . .
        3 . . . . . . . . .
        1 2 . . . . . . . .
        1 2 4 . . . . . .  .)");
    Mask selected{};
    selected[IndexOf(0, 8)] = selected[IndexOf(0, 9)] = true;
    // A known order in place of a random one makes the sweep predictable: slot 90 comes before
    // slot 80, so the lower 1 pops first.
    std::array<int, kSlots> order{};
    for (int i = 0; i < kSlots; ++i) order[static_cast<std::size_t>(i)] = kSlots - 1 - i;  // backwards
    const PopPlan plan = PlanPop(board, selected, order);
    EXPECT_EQ(plan.popped, (std::vector<int>{IndexOf(0, 9), IndexOf(0, 8)}));
    // The 3 falls both rows in one move, from slot 70 to slot 90, not a row at a time.
    EXPECT_EQ(plan.falls, (std::vector<StarMove>{{IndexOf(0, 7), IndexOf(0, 9)}}));
    EXPECT_TRUE(plan.shifts.empty());  // column 0 keeps its 3
    EXPECT_EQ(PictureOf(plan.after), PictureOf(BoardOf(std::string(80, '.') + ". 2 . . . . . . . .  3 2 4")));
    EXPECT_TRUE(plan.canContinue);  // the two 2s

    // Popping those leaves column 1 empty: the 4 shifts in and no pair is left.
    Mask twos{};
    twos[IndexOf(1, 8)] = twos[IndexOf(1, 9)] = true;
    // The second pop starts from the board the first plan left, so positions are those after its
    // falls.
    const PopPlan last = PlanPop(plan.after, twos, order);
    EXPECT_EQ(last.shifts, (std::vector<StarMove>{{IndexOf(2, 9), IndexOf(1, 9)}}));
    EXPECT_FALSE(last.canContinue);
    // The 3 and the shifted 4 are left, listed from left to right, and two stars give 2000 - 80 =
    // 1920.
    const LevelEndPlan end = PlanLevelEnd(last.after);
    EXPECT_EQ(end.remaining, (std::vector<int>{IndexOf(0, 9), IndexOf(1, 9)}));
    EXPECT_EQ(end.bonus, EndBonus(2));
}
