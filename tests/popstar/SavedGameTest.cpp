#include "popstar/SceneFixture.h"

#include <algorithm>
#include <string>

using namespace popstartest;

namespace {

constexpr const char* kGroups = R"(
    . . . . . . . . . .  . . . . . . . . . .  . . . . . . . . . .  . . . . . . . . . .
    . . . . . . . . . .  . . . . . . . . . .  . . . . . . . . . .
    1 1 . . . . . . . .
    1 4 4 4 . . . . . .
    1 2 5 3 5 . . . . .)";

Board PairAnd(int left) {
    Board board = LoneStars(left, 2);
    board[IndexOf(0, 9)] = board[IndexOf(1, 9)] = 1;
    return board;
}

bool IsFresh(const Board& board) {
    return std::all_of(board.begin(), board.end(), [](int c) { return c >= 1 && c <= 5; });
}

}  // namespace

TEST_F(PopStarScene, LeavingBelowTheTargetKeepsNoGameButTheScoreCountsForTheBest) {
    PopStarGamePlay& game = StartOn(BoardOf(kGroups), 500);
    EXPECT_EQ(store.GetInt("PopStarGameState"), 0) << "a saved game is used up by its start";
    TapSlot(0, 9);
    TapSlot(0, 9);
    Settle();
    ASSERT_EQ(game.CurrentScore, 580);
    e().Quit();
    EXPECT_EQ(store.GetInt("PopStarGameState"), 0);
    EXPECT_TRUE(Logged("PopStar State Cleared"));
    EXPECT_EQ(store.GetInt("PopStarBestRecord"), 580);
}

TEST_F(PopStarScene, AQuitInTheFirstMomentsKeepsTheGameWaitingToBeRestored) {
    Save(4, 20000, BoardOf(kGroups));
    Start();
    e().Quit();
    EXPECT_EQ(store.GetInt("PopStarGameState"), 1);
    EXPECT_EQ(store.GetString("PopStarSlots"), ToSlots(BoardOf(kGroups)));
}

TEST_F(PopStarScene, ASavedBoardIsUsedOnlyWhenItIsAHundredDigitsFromZeroToFive) {
    const std::string good = ToSlots(BoardOf(kGroups));
    const struct {
        const char* name;
        std::string slots;
    } refused[] = {
        {"99 characters", good.substr(1)},
        {"101 characters", good + "0"},
        {"a 6", "6" + good.substr(1)},
        {"a letter", "a" + good.substr(1)},
        {"a blank", " " + good.substr(1)},
        {"nothing", ""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        Save(3, 7000, c.slots);
        PopStarGamePlay& game = Start();
        Wait(0.2);
        EXPECT_FALSE(Logged("PopStar State Recalled"));
        EXPECT_EQ(game.currentLevel, 3) << "the saved level and score stay";
        EXPECT_EQ(Text("LevelLabel"), "Level:3");
        EXPECT_EQ(Text("ScoreLabel"), "Score:7000");
        EXPECT_TRUE(IsFresh(BoardNow()));
        EXPECT_EQ(store.GetInt("PopStarGameState"), 0);
        Wait(3.4);
        EXPECT_EQ(Objects("star("), 100) << "a fresh board flies in";
    }
}

TEST_F(PopStarScene, ASavedLevelBelowOneIsLevelOne) {
    for (int level : {0, -3}) {
        SCOPED_TRACE(level);
        PopStarGamePlay& game = StartOn(BoardOf(kGroups), 300, level);
        EXPECT_EQ(game.currentLevel, 1);
        EXPECT_EQ(Text("TargetLabel"), "Target:1000");
        EXPECT_EQ(BoardNow(), BoardOf(kGroups));
    }
}

TEST_F(PopStarScene, TheRestoredBadgeComparesWithTheLevelsRealTarget) {
    const struct {
        int level, score;
        bool shown;
    } cases[] = {{1, 999, false}, {1, 1000, true}, {2, 2999, false}, {3, 4000, false}, {10, 24000, true}, {12, 31999, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.score));
        Save(c.level, c.score, BoardOf(kGroups));
        Start();
        Wait(0.15);
        EXPECT_EQ(Shown("StageClear"), c.shown);
        Wait(2.2);
        EXPECT_EQ(Shown("StageClear"), c.shown);
        EXPECT_EQ(Game().StageCleared, c.shown);
    }
}

TEST_F(PopStarScene, TheBestRecordIsKeptOnRetryOnLeavingAndWhenTheAppPauses) {
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"retry", [this] { Key(engine::Key::Escape), Wait(0.3), Tap("btnRetry"), Wait(0.4); }},
        {"leave", [this] { Key(engine::Key::Escape), Wait(0.3), Key(engine::Key::Escape), Wait(0.5); }},
        {"pause", [this] { e().SetPaused(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteAll();
        store.SetInt("PopStarBestRecord", 1200);
        StartOn(BoardOf(kGroups), 1500);
        c.act();
        EXPECT_EQ(store.GetInt("PopStarBestRecord"), 1500);
    }
    // A retry starts a new game: nothing was saved for it.
    store.DeleteAll();
    StartOn(BoardOf(kGroups), 1500);
    Key(engine::Key::Escape);
    Wait(0.3);
    Tap("btnRetry");
    Wait(0.4);
    EXPECT_EQ(Game().currentLevel, 1);
    EXPECT_EQ(Game().CurrentScore, 0);
    Wait(5.5);
    EXPECT_TRUE(IsFresh(BoardNow()));
}

TEST_F(PopStarScene, ARestoredBoardWithNoGroupLeftGoesOnToTheEndOfItsLevel) {
    const struct {
        int left, score;
        bool passes;
    } cases[] = {{5, 1200, true}, {12, 100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " stars at " + std::to_string(c.score));
        PopStarGamePlay& game = StartOn(LoneStars(c.left), c.score);
        Wait(7);
        EXPECT_TRUE(Logged("Game Ended， Remaining Star = " + std::to_string(c.left)));
        EXPECT_EQ(game.CurrentScore, c.score + EndBonus(c.left));
        EXPECT_EQ(game.currentLevel, c.passes ? 2 : 1);
        EXPECT_EQ(game.isGameOver, !c.passes);
    }
}

TEST_F(PopStarScene, AQuitWhileTheBoardChangesSavesItAsItStoodBefore) {
    const struct {
        const char* name;
        Board board;
        std::function<bool(PopStarGamePlay&)> quitWhen;
    } cases[] = {
        {"in the middle of a pop", BoardOf(kGroups), [](PopStarGamePlay& g) { return g.CurrentScore > 1500; }},
        {"in the blink of the level's end", PairAnd(3),
         [](PopStarGamePlay& g) { return g.map->GetSlot(2, 9).StarItem && !g.map->GetSlot(2, 9).StarItem->Star->enabled; }},
        {"between two levels", PairAnd(3), [](PopStarGamePlay& g) { return g.currentLevel == 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PopStarGamePlay& game = StartOn(c.board, 1500);
        TapSlot(0, 9);
        TapSlot(0, 9);
        const double start = Now();
        while (!c.quitWhen(game) && Now() - start < 10) Frames(1);
        ASSERT_LT(Now() - start, 10);
        e().Quit();
        EXPECT_EQ(store.GetInt("PopStarGameState"), 1);
        EXPECT_EQ(store.GetInt("PopStarLevel"), 1);
        EXPECT_EQ(store.GetInt("PopStarScore"), 1500);
        EXPECT_EQ(store.GetString("PopStarSlots"), ToSlots(c.board));
        // The next start plays that pop again.
        StartOn(c.board, 1500);
        EXPECT_EQ(BoardNow(), c.board);
    }
}
