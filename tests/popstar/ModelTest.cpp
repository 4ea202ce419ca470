/*
 * Checks the rules of the game on the model alone, with no engine or frames. Select marks a group,
 * Pop and EndLevel apply their result to score and board at once and return a plan of what
 * happened, and NextLevel moves on. The tests compare the board after each step with a picture or
 * with the plan. They also pin down the random draws of a deal, what a restored game keeps, and
 * the limits of score and level.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/Random.h"
#include "popstar/BoardPicture.h"
#include "popstar/PopStarModel.h"
#include "popstar/SavedGamePopStar.h"

using namespace orchard::popstar;

namespace {

// A game on this board, with the sweep order a seeded deal drew.
PopStarModel GameOn(const Board& board, int score = 0, int level = 1) {
    // The deal is there for its sweep order; Restore then replaces its board, level and score.
    // With a fixed seed the order is the same in each test.
    engine::Random random(3);
    PopStarModel game;
    game.Deal(random);
    game.Restore({level, score, board});
    return game;
}

}  // namespace

TEST(PopStarModel, ADealDrawsTheColoursThenTheSweepOrderFromTheSourceItIsGiven) {
    // Two sources with one seed give the same numbers, so the second can replay by hand what Deal
    // drew from the first.
    engine::Random random(11), same(11);
    PopStarModel game;
    game.Deal(random);
    // The colours must be drawn from the copy before the order, as Deal does; swapped, the two
    // sources would no longer match.
    const Board colours = RandomFill(same);
    EXPECT_EQ(PictureOf(game.board()), PictureOf(colours));
    EXPECT_EQ(game.sweepOrder(), RandomOrder(same));
    EXPECT_EQ(random.Next(), same.Next()) << "no draw more, none fewer";

    // A restored game keeps the sweep order the deal drew, as the board always did.
    const auto order = game.sweepOrder();
    game.Restore({4, 9000, BoardOf(kGroups)});
    EXPECT_EQ(game.sweepOrder(), order);
    EXPECT_EQ(game.level(), 4);
    // The target is worked out from the level and is not part of the saved game, which holds
    // level, score and board.
    EXPECT_EQ(game.target(), 8000);
    EXPECT_EQ(game.score(), 9000);
    EXPECT_EQ(game.Save(), (SavedGamePopStar{4, 9000, BoardOf(kGroups)}));
}

TEST(PopStarModel, ATapSelectsAGroupAndAnotherTapMovesOrClearsIt) {
    PopStarModel game = GameOn(BoardOf(kGroups));
    // The taps run on one game in this order, so each row also tests what becomes of the selection
    // before it. The last tap takes the L from its other end.
    const struct {
        int x, y;
        int selected;
    } taps[] = {
        {0, 9, 4},  // the L of 1s
        {3, 8, 3},  // the 4s: the 1s are no longer selected
        {2, 9, 0},  // a lone 5: nothing
        {5, 9, 0},  // an empty slot
        {1, 7, 4},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(std::to_string(t.x) + "," + std::to_string(t.y));
        EXPECT_EQ(game.Select(IndexOf(t.x, t.y)), t.selected);
        EXPECT_EQ(game.SelectedNumber(), t.selected);
        EXPECT_EQ(CountOf(game.selected()), t.selected);
        EXPECT_EQ(game.IsSelected(IndexOf(t.x, t.y)), t.selected > 0);
    }
    EXPECT_EQ(PictureOf(game.board()), PictureOf(BoardOf(kGroups))) << "selecting changes no star";
}

TEST(PopStarModel, APopScoresItsGroupAtOnceAndLeavesTheBoardItPlanned) {
    PopStarModel game = GameOn(BoardOf(kGroups), 100);
    game.Select(IndexOf(0, 9));
    const PopPlan plan = game.Pop();
    ASSERT_EQ(plan.popped.size(), 4u);
    EXPECT_EQ(plan.colours, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(game.score(), 100 + 80);
    EXPECT_EQ(PictureOf(game.board()), PictureOf(plan.after));
    // The L was all of column 0, plus the star on top of column 1. Nothing has to fall, and the
    // other columns move one to the left. The 80 dots are the eight empty rows above.
    EXPECT_EQ(PictureOf(game.board()), PictureOf(BoardOf(std::string(80, '.') + " 4 4 4 . . . . . . .  2 5 3 5")));
    EXPECT_EQ(game.SelectedNumber(), 0);
    // The three 4s are still joined.
    EXPECT_TRUE(plan.canContinue);

    // With nothing selected a pop plans nothing and scores nothing.
    const PopPlan none = game.Pop();
    EXPECT_TRUE(none.popped.empty() && none.falls.empty() && none.shifts.empty());
    EXPECT_EQ(game.score(), 180);
}

TEST(PopStarModel, ALevelEndsWithItsBonusAndIsPassedOnlyAtItsTarget) {
    const struct {
        const char* name;
        int score;
        bool passed;
    } cases[] = {
        {"short of the target even with the bonus", 0, false},
        {"the bonus reaches it exactly", 3000 - 20 - EndBonus(2), true},
        {"reached before the end", 3000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A pair of 1s, and a 2 and a 3 that no pop joins.
        Board board{};
        board[IndexOf(0, 9)] = board[IndexOf(1, 9)] = 1;
        board[IndexOf(2, 9)] = 2;
        board[IndexOf(3, 9)] = 3;
        PopStarModel game = GameOn(board, c.score, 2);
        game.Select(IndexOf(0, 9));
        ASSERT_FALSE(game.Pop().canContinue);
        const LevelEndPlan end = game.EndLevel();
        // The 2 and the 3 stood in columns 2 and 3. The plan names the slots they hold after the
        // pop has shifted them left.
        EXPECT_EQ(end.remaining, (std::vector<int>{IndexOf(0, 9), IndexOf(1, 9)}));
        EXPECT_EQ(end.colours, (std::vector<int>{2, 3}));
        EXPECT_EQ(game.score(), c.score + 20 + EndBonus(2));
        EXPECT_EQ(PictureOf(game.board()), PictureOf(Board{}));
        // Has to be asked before NextLevel, which raises the target to 6000. NextLevel itself
        // moves on whether or not the level was passed.
        EXPECT_EQ(game.Passed(), c.passed);

        game.NextLevel();
        EXPECT_EQ(game.level(), 3);
        EXPECT_EQ(game.target(), 6000);
        EXPECT_EQ(game.score(), c.score + 20 + EndBonus(2)) << "the running score carries over";
    }
}

TEST(PopStarModel, TheScoreAndTheLevelStopAtTheLargestInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    Board board{};
    board[IndexOf(0, 9)] = board[IndexOf(1, 9)] = 1;
    // The pair's 20 points would go 10 past the largest int, where signed addition is undefined,
    // so the score has to stop at the limit. The level starts at its limit too and must stay
    // there.
    PopStarModel game = GameOn(board, kMax - 10, kMax);
    game.Select(IndexOf(0, 9));
    game.Pop();
    EXPECT_EQ(game.score(), kMax);
    game.EndLevel();
    EXPECT_EQ(game.score(), kMax);
    game.NextLevel();
    EXPECT_EQ(game.level(), kMax);
}
