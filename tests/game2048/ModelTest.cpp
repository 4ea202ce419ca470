#include <gtest/gtest.h>

#include "game2048/BoardPicture.h"

#include <algorithm>
#include <string>

#include "engine/Random.h"
#include "game2048/Game2048.h"

using namespace orchard::game2048;

namespace {

Game2048 GameOf(const std::string& picture, int score = 0) {
    Game2048 game;
    game.Load({BoardOf(picture), score});
    return game;
}

}  // namespace

// The plan a move hands the view: each line's steps in order, the score after each merge
// counted round by round as the lines advance side by side, and the board already whole.
TEST(Game2048Model, AMovePlansEachLinesStepsAndTheScoreAfterEach) {
    Game2048 game = GameOf("2 2 2 2  4 . 4 4  . . . .  . . . 2", 10);
    const MovePlan plan = game.Move(MoveDirection::Left);
    EXPECT_TRUE(plan.changed);
    EXPECT_EQ(game.board(), BoardOf("4 4 . .  8 4 . .  . . . .  2 . . ."));
    EXPECT_EQ(game.score(), 10 + 8 + 8);
    // Row 0 (2 2 2 2): a merge, two slides, a merge; each step names its cells.
    ASSERT_EQ(plan.lines[0].size(), 4u);
    EXPECT_EQ(plan.lines[0][0].step.kind, LineStep::Kind::Merge);
    EXPECT_EQ(plan.lines[0][0].from, std::pair(0, 1));
    EXPECT_EQ(plan.lines[0][0].to, std::pair(0, 0));
    EXPECT_EQ(plan.lines[0][0].scoreAfter, 14);  // the first step of round one
    EXPECT_EQ(plan.lines[1][0].step.kind, LineStep::Kind::Slide);  // 4 . 4 4: the first 4 slides in
    EXPECT_EQ(plan.lines[1][0].scoreAfter, 14);
    EXPECT_TRUE(plan.lines[2].empty());
    EXPECT_EQ(plan.lines[3].size(), 3u);  // three slides to the wall
    EXPECT_EQ(plan.lines[0].back().scoreAfter, game.score());
    EXPECT_FALSE(plan.reached2048);
}

TEST(Game2048Model, AMoveThatChangesNothingPlansNothingAndScoresNothing) {
    Game2048 game = GameOf("2 4 . .  . . . .  . . . .  . . . .", 6);
    const MovePlan plan = game.Move(MoveDirection::Left);
    EXPECT_FALSE(plan.changed);
    for (const auto& line : plan.lines) EXPECT_TRUE(line.empty());
    EXPECT_EQ(game.score(), 6);
}

TEST(Game2048Model, AMergeInto2048IsMarkedAsTheWin) {
    Game2048 game = GameOf("1024 1024 . .  . . . .  . . . .  . . . .");
    const MovePlan plan = game.Move(MoveDirection::Right);
    EXPECT_TRUE(plan.reached2048);
    const auto wins = std::count_if(plan.lines[0].begin(), plan.lines[0].end(), [](const PlannedStep& s) { return s.wins; });
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(game.score(), 2048);
}

// The new tile takes two draws, the cell among the empty ones row by row and then 2 or 4:
// a seeded source gives the same tiles again, and a full board draws nothing.
TEST(Game2048Model, NewTilesComeFromTheSeededSourceOnEmptyCellsOnly) {
    Game2048 game;
    engine::Random random(7), same(7);
    const auto first = game.Generate(random);
    ASSERT_TRUE(first);
    const auto empty = Board2048{}.EmptyCells();
    const auto [row, col] = empty[static_cast<std::size_t>(same.RangeInclusive(0, 15))];
    EXPECT_EQ(std::pair(first->row, first->col), std::pair(row, col));
    EXPECT_EQ(first->number, same.RangeInclusive(0, 9) <= 2 ? 4 : 2);
    EXPECT_EQ(game.board().cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)], first->number);

    Game2048 full = GameOf("2 4 2 4  4 2 4 2  2 4 2 4  4 2 4 2");
    engine::Random untouched(3), reference(3);
    EXPECT_FALSE(full.Generate(untouched));
    EXPECT_EQ(untouched.Next(), reference.Next());
    EXPECT_FALSE(full.CanMove());
}

TEST(Game2048Model, TheSavedGameIsTheModelsBoardAndScore) {
    Game2048 game = GameOf("2 . . .  . . . .  . . . .  . . . 4", 12);
    game.Move(MoveDirection::Up);
    const SavedGame2048 saved = game.Saved();
    EXPECT_EQ(saved.board, game.board());
    EXPECT_EQ(saved.score, 12);
    EXPECT_EQ(ReadSavedGame2048(WriteSavedGame2048(saved)).game, saved);
}
