/*
 * Plays the scene against a store that outlives it and checks what a later start would find there.
 * A saved game is four keys: PopStarGameState says whether there is one, and PopStarLevel,
 * PopStarScore and PopStarSlots hold it; PopStarBestRecord is kept apart from them. Tests seed the
 * keys with Save or StartOn, play by taps, and end the run by Quit, by a pause, or by another
 * Start with no Quit, which stands for the app being killed. Level 1 has a target of 1000, so
 * scores on either side of it decide whether leaving keeps the game.
 */
#include "popstar/SceneFixture.h"

#include <algorithm>
#include <limits>
#include <string>

using namespace popstartest;

namespace {

// A dealt board has a star in every slot, while the boards these tests save have gaps, so a full
// board shows that nothing was restored.
bool IsFresh(const Board& board) {
    return std::all_of(board.begin(), board.end(), [](int c) { return c >= 1 && c <= 5; });
}

}  // namespace

TEST_F(PopStarScene, LeavingBelowTheTargetKeepsNoGameButTheScoreCountsForTheBest) {
    PopStarGamePlay& game = StartOn(BoardOf(kGroups), 500);
    EXPECT_EQ(store.GetInt("PopStarGameState"), 1) << "a saved game stays until a newer save replaces it";
    // In the default mode the first tap selects the group and the second pops it: four stars, 80
    // points.
    TapSlot(0, 9);
    TapSlot(0, 9);
    Settle();
    ASSERT_EQ(game.CurrentScore, 580);
    e().Quit();
    // 580 is short of 1000, so quitting gives the game up; the best record is written all the
    // same.
    EXPECT_EQ(store.GetInt("PopStarGameState"), 0);
    EXPECT_TRUE(Logged("PopStar State Cleared"));
    EXPECT_EQ(store.GetInt("PopStarBestRecord"), 580);
}

TEST_F(PopStarScene, AQuitInTheFirstMomentsKeepsTheGameWaitingToBeRestored) {
    Save(4, 20000, BoardOf(kGroups));
    // Start steps a single frame, so the quit comes long before the set-up that StartOn waits for
    // is over. Saving or clearing at that point would lose the stored game.
    Start();
    e().Quit();
    EXPECT_EQ(store.GetInt("PopStarGameState"), 1);
    EXPECT_EQ(store.GetString("PopStarSlots"), ToSlots(BoardOf(kGroups)));
}

TEST_F(PopStarScene, ARefusedSaveStartsANewGameAndCarriesNothingOfIt) {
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
        {"a negative score", good},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // The last case has a good board and is refused for its score alone; the others have an
        // acceptable score, so the board alone is at fault. Each Save also overwrites the new game
        // that the case before left in the store.
        Save(3, c.slots == good ? -7000 : 7000, c.slots);
        PopStarGamePlay& game = Start();
        Wait(0.2);
        EXPECT_FALSE(Logged("PopStar State Recalled"));
        EXPECT_EQ(game.currentLevel(), 1) << "nothing of the refused save carries over";
        EXPECT_EQ(game.CurrentScore, 0);
        EXPECT_EQ(Text("LevelLabel"), "Level: 1");
        EXPECT_TRUE(IsFresh(BoardNow()));
        // The new game is what a kill now brings back.
        EXPECT_EQ(store.GetInt("PopStarGameState"), 1);
        EXPECT_EQ(store.GetInt("PopStarLevel"), 1);
        EXPECT_EQ(store.GetInt("PopStarScore"), 0);
        EXPECT_EQ(store.GetString("PopStarSlots"), ToSlots(BoardNow()));
        // 3.6 seconds after the start all the stars exist, though some may still be flying.
        Wait(3.4);
        EXPECT_EQ(Objects("star("), 100) << "a fresh board flies in";
    }
}

TEST_F(PopStarScene, ASavedLevelBelowOneIsLevelOne) {
    for (int level : {0, -3}) {
        SCOPED_TRACE(level);
        // A level out of range does not refuse the save as a bad board or score does: it is raised
        // to 1, and the score and the board are kept.
        PopStarGamePlay& game = StartOn(BoardOf(kGroups), 300, level);
        EXPECT_EQ(game.currentLevel(), 1);
        EXPECT_EQ(Text("TargetLabel"), "Target: 1000");
        EXPECT_EQ(BoardNow(), BoardOf(kGroups));
    }
}

TEST_F(PopStarScene, TheRestoredBadgeComparesWithTheLevelsRealTarget) {
    // Scores sit on the target or just below it: 1000 passes level 1 and 999 does not, and level
    // 12 needs 32000, so 31999 is one short.
    const struct {
        int level, score;
        bool shown;
    } cases[] = {{1, 999, false}, {1, 1000, true}, {2, 2999, false}, {3, 4000, false}, {10, 24000, true}, {12, 31999, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.score));
        Save(c.level, c.score, BoardOf(kGroups));
        Start();
        // Checked early and again once the set-up is over, so a badge that shows wrongly at first
        // and is corrected later fails too. StartOn would wait past the first moment.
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
        // Each case must raise the record from 1200 by itself, so what the case before wrote has
        // to go.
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
    EXPECT_EQ(Game().currentLevel(), 1);
    EXPECT_EQ(Game().CurrentScore, 0);
    // Long enough for the new game to name its level and fly its stars in.
    Wait(5.5);
    EXPECT_TRUE(IsFresh(BoardNow()));
}

TEST_F(PopStarScene, ARestoredBoardWithNoGroupLeftGoesOnToTheEndOfItsLevel) {
    // Five stars left add 2000 - 500 = 1500 to 1200, and the next level follows. Twelve add
    // nothing, so 100 stays below the target and the game is over.
    const struct {
        int left, score;
        bool passes;
    } cases[] = {{5, 1200, true}, {12, 100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " stars at " + std::to_string(c.score));
        PopStarGamePlay& game = StartOn(LoneStars(c.left), c.score);
        // No tap is made: the level has to notice by itself that no pair is left.
        Wait(7);
        // The comma in this log line is the full-width one, and the text must match it exactly.
        EXPECT_TRUE(Logged("Game Ended， Remaining Star = " + std::to_string(c.left)));
        EXPECT_EQ(game.CurrentScore, c.score + EndBonus(c.left));
        EXPECT_EQ(game.currentLevel(), c.passes ? 2 : 1);
        EXPECT_EQ(game.isGameOver(), !c.passes);
    }
}

// Each case names a moment to quit at: when the first star's points have landed, when the leftover
// star in slot (2,9) is blinked off, and when the level number has moved on. The save must still
// hold level 1, 1500 points and the whole old board, never a mix of old and new.
TEST_F(PopStarScene, AQuitWhileTheBoardChangesSavesItAsItStoodBefore) {
    const struct {
        const char* name;
        Board board;
        std::function<bool(PopStarGamePlay&)> quitWhen;
    } cases[] = {
        {"in the middle of a pop", BoardOf(kGroups), [](PopStarGamePlay& g) { return g.CurrentScore > 1500; }},
        {"in the blink of the level's end", PairAnd(3),
         [](PopStarGamePlay& g) { return g.map->GetSlot(2, 9).StarItem && !g.map->GetSlot(2, 9).StarItem->Star->enabled; }},
        {"between two levels", PairAnd(3), [](PopStarGamePlay& g) { return g.currentLevel() == 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PopStarGamePlay& game = StartOn(c.board, 1500);
        TapSlot(0, 9);
        TapSlot(0, 9);
        const double start = Now();
        while (!c.quitWhen(game) && Now() - start < 10) Frames(1);
        // Fails if the moment did not come within ten seconds of engine time, since the quit would
        // then prove nothing.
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

TEST_F(PopStarScene, EveryCompletedPopIsSavedInOneBatchAndAKillMidPopFindsTheBoardBeforeIt) {
    // Below the level's target: a kill is no choice of the player's to end the game.
    PopStarGamePlay& game = StartOn(BoardOf(kGroups), 100);
    EXPECT_EQ(store.GetInt("PopStarGameState"), 1);
    // Drops what the start wrote, so that only writes made by the pop are counted.
    storeDouble->unbatched.clear();
    TapSlot(0, 9);
    TapSlot(0, 9);
    Settle();
    const Board afterPop = BoardNow();
    ASSERT_NE(afterPop, BoardOf(kGroups));
    ASSERT_EQ(game.CurrentScore, 180);
    EXPECT_EQ(store.GetInt("PopStarGameState"), 1);
    EXPECT_EQ(store.GetInt("PopStarScore"), 180);
    EXPECT_EQ(store.GetString("PopStarSlots"), ToSlots(afterPop));
    // Written one at a time, the keys could be cut off by a kill between them, leaving a new board
    // with an old score.
    for (const char* key : {"PopStarGameState", "PopStarLevel", "PopStarScore", "PopStarSlots"})
        EXPECT_EQ(storeDouble->unbatched.count(key), 0u) << key;

    // The next pop is under way when the app dies.
    TapSlot(1, 8);
    TapSlot(1, 8);
    // A pop of three stars takes longer than these few frames, which the next assertion confirms.
    Frames(5);
    ASSERT_TRUE(Game().map->isPoping);
    PopStarGamePlay& again = Start();
    Wait(2.3);
    // 180 and not 225: the three stars of the unfinished pop are worth 45 and must not be counted.
    EXPECT_EQ(again.CurrentScore, 180);
    EXPECT_EQ(BoardNow(), afterPop);
}

TEST_F(PopStarScene, ARestoredGameSurvivesAKillBeforeItsFirstPop) {
    Save(2, 3500, BoardOf(kGroups));
    // No Save comes between the two starts, so the second finds just what the first left in the
    // store.
    Start();
    Wait(2.3);
    EXPECT_TRUE(Logged("PopStar State Recalled"));
    // Killed: no quit, no pause.
    PopStarGamePlay& again = Start();
    Wait(2.3);
    EXPECT_EQ(again.currentLevel(), 2);
    EXPECT_EQ(again.CurrentScore, 3500);
    EXPECT_EQ(BoardNow(), BoardOf(kGroups));
}

TEST_F(PopStarScene, ANextLevelIsSavedAsItIsDealtAndRetryLeavesNoSaveBehind) {
    // Two stars of one colour and nothing else: one pop ends the level past its target.
    Board pair{};
    pair[static_cast<std::size_t>(IndexOf(0, 9))] = pair[static_cast<std::size_t>(IndexOf(1, 9))] = 1;
    // 990 and 20 for the pair make 1010, past the target of 1000.
    PopStarGamePlay& game = StartOn(pair, 990);
    TapSlot(0, 9);
    TapSlot(0, 9);
    Settle();
    Wait(3);
    ASSERT_EQ(game.currentLevel(), 2);
    EXPECT_EQ(store.GetInt("PopStarLevel"), 2);
    EXPECT_EQ(store.GetString("PopStarSlots"), ToSlots(BoardNow()));
    EXPECT_TRUE(IsFresh(BoardNow()));

    Key(engine::Key::Escape);
    Wait(0.3);
    Tap("btnRetry");
    Wait(0.5);
    // Level 2 had been saved a moment before; the new game's save must have replaced its level and
    // score.
    EXPECT_EQ(store.GetInt("PopStarGameState"), 1) << "the new game's first board";
    EXPECT_EQ(Game().currentLevel(), 1);
    EXPECT_EQ(store.GetInt("PopStarLevel"), 1);
    EXPECT_EQ(store.GetInt("PopStarScore"), 0);
}

TEST_F(PopStarScene, ASaveThatOnlyReachedMemoryIsNotLoggedAsSaved) {
    // The double holds the address of this flag. Values still arrive in the store, but the write
    // does not count as lasting, so the log must not claim a save.
    lasting = false;
    StartOn(BoardOf(kGroups), 1500);
    TapSlot(0, 9);
    TapSlot(0, 9);
    Settle();
    e().Quit();
    EXPECT_EQ(store.GetInt("PopStarGameState"), 1);
    EXPECT_FALSE(Logged("PopStar State Saved"));
}

TEST_F(PopStarScene, TheLevelAndTheScoreStopAtTheLargestInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // The pair is worth 20 with room for 5, and the level after the largest int does not exist, so
    // both additions would overflow if they were not held.
    PopStarGamePlay& game = StartOn(PairAnd(0), kMax - 5, kMax);
    TapSlot(0, 9);
    TapSlot(0, 9);
    Settle();
    Wait(3);
    EXPECT_EQ(game.CurrentScore, kMax);
    EXPECT_EQ(game.currentLevel(), kMax);
    EXPECT_EQ(store.GetInt("PopStarLevel"), kMax);
    // A wrapped score would be negative, and a save with a negative score is refused at the next
    // start.
    EXPECT_GE(store.GetInt("PopStarScore"), 0);
}
