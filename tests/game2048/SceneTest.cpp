/*
 * Plays the 2048 scene without a display: a fixture steps an engine in frames of 1/60 s, feeds it
 * keys, taps and swipes, and reads back the board, score, labels, sounds, log and stored values. A
 * test loads the scene with StartScene, usually puts a known board in with SetBoard, makes its
 * input and waits for the tiles to come to rest. The store lives in the fixture and not in the
 * engine, so a new engine finds what the last one saved. The tiles that the game adds come from a
 * fixed seed. The swipe thresholds are tested on their own, without an engine.
 */
#include <gtest/gtest.h>

#include "game2048/BoardPicture.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/NativeBridge.h"
#include "bridge/RecordingNative.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "game2048/GameManager.h"
#include "game2048/InputManager.h"
#include "game2048/ScoreTracker.h"
#include "profile/Config.h"
#include "profile/StoreDouble.h"
#include "scenes/Scenes.h"

using namespace orchard::game2048;
using orchard::Config;

namespace {

constexpr double kFrame = 1.0 / 60;

int TileCount(const Board2048& board) { return kSize * kSize - static_cast<int>(board.EmptyCells().size()); }

// The 2048 scene in an engine of its own, with the store in memory and the sound recorded.
class Game2048SceneTest : public ::testing::Test {
protected:
    void SetUp() override { MakeEngine("en"); }

    // Builds the new engine first and then drops the old one, with its scene. References to a
    // GameManager or Tile from before the call dangle afterwards; what was written to `store_`
    // stays.
    void MakeEngine(const std::string& language, engine::Vec2 screen = {720, 1280}, bool withMenu = true) {
        engine::Engine::Options options;
        // The seeded run at the end of the file starts its model from the same 7, so the two must
        // change together.
        options.seed = 7;
        auto store = std::make_unique<storetest::StoreDouble>(store_);
        // Passed as a pointer, so a test can flip `lasting_` in the middle of a run and the store
        // sees it.
        store->lasting = &lasting_;
        // Taken before the move, because the engine owns the store from then on. It stays good
        // until the next MakeEngine.
        store_double_ = store.get();
        options.prefs = std::move(store);
        auto platform = std::make_unique<engine::Platform>();
        platform->language = language;
        platform->screenSize = screen;
        options.platform = std::move(platform);
        engine_ = std::make_unique<engine::Engine>(std::move(options));
        Config& config = Config::Of(*engine_);
        config.SetSystemLanguage(language);
        config.SetAudioOn(true);
        orchard::RegisterGame2048(*engine_);
        // A stand-in for the menu, so that Back has somewhere to go.
        if (withMenu) engine_->scenes().Register("MainMenu", [](engine::SceneBuilder& scene) { scene.Object("MenuMarker"); });
    }

    engine::Engine& e() { return *engine_; }
    engine::Prefs& prefs() { return engine_->prefs(); }

    // May be called again on the same engine to start the scene anew. The GameManager returned
    // earlier is then gone, so take a copy of its board first if it is to be compared.
    GameManager& StartScene() {
        e().scenes().LoadNow(kSceneName);
        Frames(1);
        return Game();
    }
    // Marks the scene now loaded, so that a test can tell when it has been loaded again.
    void MarkScene() { e().CreateObject("OldSceneMarker"); }
    // Asks for a GameManager as well as for the marker's absence, since leaving for the menu
    // removes the marker too. False therefore means either still here or gone elsewhere.
    bool Reloaded() { return e().Find("OldSceneMarker") == nullptr && e().Find("GameManager") != nullptr; }
    GameManager& Game() {
        engine::GameObject* o = e().Find("GameManager");
        EXPECT_NE(o, nullptr);
        return *o->GetComponent<GameManager>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e().Step(kFrame);
    }
    // Rounds to the nearest whole frame: 0.5 s is 30 frames. Without the added half, a quotient
    // just under a whole number would lose a frame.
    void Wait(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    // A press takes two frames, one down and one up. A move of several steps is still under way
    // when this returns, which the tests of an unfinished move count on.
    void Key(engine::Key key) {
        e().input().KeyDown(key);
        Frames(1);
        e().input().KeyUp(key);
        Frames(1);
    }
    // Presses the middle of the object's collider, converted to screen pixels, so the tap goes the
    // way of a real pointer. It takes three frames, 0.05 s of game time.
    void Tap(const std::string& name) {
        engine::GameObject* o = e().Find(name);
        ASSERT_NE(o, nullptr) << name;
        const engine::Vec2 at = e().WorldToScreen(o->GetComponent<engine::Collider2D>()->WorldCenter());
        e().input().PointerDown(0, at);
        Frames(1);
        e().input().PointerUp(0, at);
        Frames(2);
    }
    // A drag in screen pixels over about `seconds`, released at `to`.
    void Swipe(engine::Vec2 from, engine::Vec2 to, double seconds) {
        e().input().PointerDown(0, from);
        Frames(1);
        // The press has used one frame already: 0.2 s is 12 frames, so 11 moves follow. At least
        // one move is kept, or a very short swipe would divide by zero below.
        const int steps = std::max(1, static_cast<int>(seconds / kFrame + 0.5) - 1);
        for (int i = 1; i <= steps; ++i) {
            e().input().PointerMove(0, engine::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
            Frames(1);
        }
        e().input().PointerUp(0, to);
        Frames(2);
    }

    // Replaces board and score at once and adds no tile, so the sums in the tests start from
    // exactly these numbers.
    void SetBoard(GameManager& gm, const Board2048& board, int score = 0) { gm.Load({board, score}); }
    std::string Text(const std::string& object) {
        engine::GameObject* o = e().FindIncludingInactive(object);
        // A missing object gives a readable text instead of a crash, and the failed comparison
        // then names it.
        if (!o) return "<no " + object + ">";
        return o->GetComponentInChildren<engine::Label>()->text;
    }
    bool Active(const std::string& object) {
        engine::GameObject* o = e().FindIncludingInactive(object);
        // An object that does not exist counts as not active, the same as a hidden one.
        return o && o->activeInHierarchy();
    }
    std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        // The cast is to a reference, so it throws if the engine runs on another audio backend.
        for (const auto& p : dynamic_cast<engine::SilentAudio&>(e().audio()).History()) names.push_back(p.clip);
        return names;
    }
    bool Played(const std::string& clip) {
        const auto s = Sounds();
        return std::find(s.begin(), s.end(), clip) != s.end();
    }
    bool Logged(const std::string& line) { return e().log().Contains(line); }

    // The app dies (no quit, no pause) and starts again on the same store.
    GameManager& KillAndRestart() {
        // No Quit or SetPaused comes first, so the old game gets no call to save itself. What the
        // new start finds was stored before.
        MakeEngine("en");
        return StartScene();
    }

    // Declared before `engine_` on purpose: members are destroyed in reverse order, so the engine
    // goes while the store and the flag that its StoreDouble uses are still there.
    engine::MemoryPrefs store_;
    bool lasting_ = true;
    storetest::StoreDouble* store_double_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace

TEST_F(Game2048SceneTest, AFreshStartShowsTwoTilesAndTheEnglishTexts) {
    GameManager& gm = StartScene();
    const Board2048 board = gm.Snapshot();
    EXPECT_EQ(TileCount(board), 2);
    for (const auto& row : board.cells)
        for (int n : row) EXPECT_TRUE(n == 0 || n == 2 || n == 4) << n;
    EXPECT_EQ(gm.state, GameState2048::Playing);
    EXPECT_EQ(Text("TextScore"), "Score");
    EXPECT_EQ(Text("TextHighScore"), "Record");
    EXPECT_EQ(Text("BackText"), "Back");
    EXPECT_EQ(Text("NewGameText"), "New Game");
    EXPECT_EQ(Text("TextAbout"), "Join the numbers and get 2048!");
    EXPECT_EQ(Text("HighScoreValue"), "0");
    EXPECT_TRUE(prefs().HasKey("HighScore2048"));
    EXPECT_FALSE(Active("GameOverPanel"));
    // Each shown tile wears its number's look and came in with "Appear".
    for (const auto& row : gm.AllTiles)
        for (Tile* tile : row) {
            // An empty cell keeps its Tile object, with text and image switched off, so the
            // number's look is checked just for filled cells.
            EXPECT_EQ(tile->tileText->enabled, tile->Number() != 0);
            EXPECT_EQ(tile->tileImage->enabled, tile->Number() != 0);
            if (tile->Number() == 0) continue;
            EXPECT_EQ(tile->tileText->text, std::to_string(tile->Number()));
            EXPECT_TRUE(tile->animationTile->HasPlayed("Appear"));
        }
}

TEST_F(Game2048SceneTest, ChineseKeepsTheScenesOwnTexts) {
    // Replaces the English engine from SetUp before any scene has been loaded in it.
    MakeEngine("zh_CN");
    StartScene();
    EXPECT_EQ(Text("TextScore"), "分数");
    EXPECT_EQ(Text("NewGameText"), "新游戏");
}

TEST_F(Game2048SceneTest, AnArrowKeyMovesStepByStepThenAddsOneTile) {
    GameManager& gm = StartScene();
    // Left joins the two 2s of the top row into a 4, which takes the score from 10 to 14, and
    // slides the 8 to the wall. The record was 0, so it follows to 14.
    SetBoard(gm, BoardOf("2 . . 2  . . . .  . . . .  . . . 8"), 10);
    Key(engine::Key::Left);
    EXPECT_EQ(gm.state, GameState2048::WaitingForMoveToEnd);
    Key(engine::Key::Down);  // ignored while the tiles move
    Wait(1);
    EXPECT_EQ(gm.state, GameState2048::Playing);
    Board2048 board = gm.Snapshot();
    // Had the Down key been taken as well, the 4 would have dropped to the third row, on top of
    // the 8.
    EXPECT_EQ(board.cells[0][0], 4);
    EXPECT_EQ(board.cells[3][0], 8);
    EXPECT_EQ(TileCount(board), 3);  // 4, 8 and the new tile
    EXPECT_EQ(ScoreTracker::instance->Score(), 14);
    EXPECT_EQ(Text("ScoreValue"), "14");
    EXPECT_EQ(Text("HighScoreValue"), "14");
    EXPECT_EQ(prefs().GetInt("HighScore2048"), 14);
    EXPECT_TRUE(gm.AllTiles[0][0]->animationTile->HasPlayed("Merge"));
    EXPECT_TRUE(Played("Game2048/Audio/MergeTile"));
}

TEST_F(Game2048SceneTest, AMoveThatChangesNothingAddsNoTileAndNoScore) {
    GameManager& gm = StartScene();
    // The 2 and the 4 already stand at the left wall and differ, so Left has nothing to slide or
    // merge.
    const Board2048 before = BoardOf("2 4 . .  . . . .  . . . .  . . . .");
    SetBoard(gm, before, 6);
    Key(engine::Key::Left);
    Wait(0.5);
    EXPECT_EQ(gm.Snapshot(), before);
    EXPECT_EQ(ScoreTracker::instance->Score(), 6);
    EXPECT_EQ(gm.state, GameState2048::Playing);
}

TEST_F(Game2048SceneTest, MakingA2048EndsTheGameWithTheWinPanel) {
    GameManager& gm = StartScene();
    // Set to 0 beforehand, so that a save made by the Quit below would show as 1.
    prefs().SetInt("Game2048State", 0);
    // The one merge scores 2048 from a start of 0, which is why the panel's score reads the same
    // as the tile.
    SetBoard(gm, BoardOf("1024 1024 . .  . . . .  . . . .  . . . ."));
    Key(engine::Key::Left);
    Wait(0.5);
    EXPECT_EQ(gm.state, GameState2048::GameOver);
    EXPECT_TRUE(Active("GameOverPanel"));
    EXPECT_TRUE(Active("YouWinText"));
    EXPECT_FALSE(Active("GameOverText"));
    EXPECT_EQ(Text("GameOverScore"), "2048");
    EXPECT_EQ(Text("TextRestart"), "Restart");
    EXPECT_TRUE(Played("Game2048/Audio/GameWin"));
    EXPECT_FALSE(Played("Game2048/Audio/GameOver"));
    const Board2048 won = gm.Snapshot();
    Key(engine::Key::Right);  // the game has ended: no more moves
    Wait(0.3);
    EXPECT_EQ(gm.Snapshot(), won);
    // An ended game is not kept as a game to come back to.
    e().Quit();
    EXPECT_EQ(prefs().GetInt("Game2048State"), 0);
}

TEST_F(Game2048SceneTest, AFullBoardWithoutAPairEndsTheGameRightAfterTheMoveThatFilledIt) {
    // Installed before the scene loads. `calls` refers to the object that the engine takes over
    // and is valid while that engine lives.
    auto native = std::make_unique<orchard::bridge::RecordingNative>();
    auto& calls = *native;
    orchard::bridge::InstallNative(e(), std::move(native));
    GameManager& gm = StartScene();
    // Marks a saved game as present, so the 0 expected at the end shows that the loss cleared it.
    prefs().SetInt("Game2048State", 1);
    // Right turns the last row into ". 8 16 32". Nothing merges, so the score stays at 100, and no
    // equal numbers touch anywhere on the filled board.
    SetBoard(gm, BoardOf("2 4 2 4  4 2 4 2  16 4 2 4  8 16 . 32"), 100);
    Key(engine::Key::Right);  // the new 2 or 4 can only land in the corner, next to 16 and 8
    Wait(0.5);
    EXPECT_EQ(TileCount(gm.Snapshot()), 16);
    EXPECT_EQ(gm.state, GameState2048::GameOver);
    EXPECT_TRUE(Active("GameOverPanel"));
    EXPECT_TRUE(Active("GameOverText"));
    EXPECT_FALSE(Active("YouWinText"));
    EXPECT_EQ(Text("GameOverText"), "Game Over! \r\n Your Score is:");
    EXPECT_EQ(Text("TextRestart"), "Restart");
    EXPECT_EQ(Text("GameOverScore"), "100");
    EXPECT_TRUE(Played("Game2048/Audio/GameOver"));
    EXPECT_EQ(prefs().GetInt("Game2048State"), 0);
    EXPECT_TRUE(Logged("Game 2048 Cleared"));
    EXPECT_EQ(calls.CountOf("ShowInt"), 1);  // the advert between games
}

TEST_F(Game2048SceneTest, AFullBoardWithAnEqualPairGoesOn) {
    GameManager& gm = StartScene();
    // The same last row fills up, but the 4s at the left of the first two rows touch. A full board
    // with Up or Down still open is not a loss.
    SetBoard(gm, BoardOf("4 8 2 4  4 2 4 2  16 4 2 4  8 16 . 32"));
    Key(engine::Key::Right);
    Wait(0.5);
    EXPECT_EQ(TileCount(gm.Snapshot()), 16);
    EXPECT_EQ(gm.state, GameState2048::Playing);
    EXPECT_FALSE(Active("GameOverPanel"));
}

TEST(Game2048Swipes, ShortSlowAndDiagonalSwipesFollowTheThresholds) {
    struct Case {
        engine::Vec2 d;
        double seconds;
        std::optional<MoveDirection> move;
    };
    // The length is that of the whole vector and must exceed 50 pixels: (30, 40) is exactly 50 and
    // fails, while (40, 40) is about 56.6 and passes though neither part reaches 50. The time must
    // stay below 1.5 s. The larger part picks the axis, and its sign the direction.
    const Case cases[] = {
        {{51, 0}, 0.2, MoveDirection::Right},
        {{-51, 10}, 0.2, MoveDirection::Left},
        {{5, 80}, 0.2, MoveDirection::Up},  // screen y grows upwards
        {{5, -80}, 0.2, MoveDirection::Down},
        {{50, 0}, 0.2, std::nullopt},  // 50 pixels is not enough
        {{30, 40}, 0.2, std::nullopt},  // length 50
        {{40, 40}, 0.2, MoveDirection::Up},  // |dx| = |dy| counts as vertical
        {{-40, -40}, 0.2, MoveDirection::Down},
        {{200, 0}, 1.5, std::nullopt},  // held for 1.5 s
        {{200, 0}, 1.49, MoveDirection::Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.d.x) + "," + std::to_string(c.d.y) + " in " + std::to_string(c.seconds));
        // 1.5 has an exact float value, so the case at the time limit tests the comparison and not
        // a rounding error.
        EXPECT_EQ(SwipeMove(c.d, c.seconds, 50, 1.5f), c.move);
    }
}

TEST_F(Game2048SceneTest, SwipesAreMeasuredInTheDevicesPixels) {
    MakeEngine("en", {1536, 2048});  // a tablet: 60 pixels are a small part of its screen
    GameManager& gm = StartScene();
    // The lone 2 has to cross the whole row, so cell [0][0] tells whether the swipe was taken as
    // Left.
    SetBoard(gm, BoardOf(". . . 2  . . . .  . . . .  . . . ."));
    // A threshold scaled with the width, from 720 to 1536, would be about 107 pixels and would
    // refuse these 60.
    Swipe({800, 1000}, {740, 1000}, 0.2);
    Wait(0.5);
    EXPECT_EQ(gm.Snapshot().cells[0][0], 2);

    const Board2048 before = gm.Snapshot();
    Swipe({800, 1000}, {800, 1040}, 0.2);  // 40 pixels: too short
    Wait(0.5);
    EXPECT_EQ(gm.Snapshot(), before);
    // From y 1000 to 700 is downwards, as screen y grows upwards. The length is ample here and the
    // time alone rules it out.
    Swipe({800, 1000}, {800, 700}, 1.7);  // too slow
    Wait(0.5);
    EXPECT_EQ(gm.Snapshot(), before);
    Swipe({800, 1000}, {800, 700}, 0.3);
    Wait(0.5);
    EXPECT_NE(gm.Snapshot(), before);
    // Holds for this seed: had the first move's new tile been a 2 in the left column, the two
    // would have merged into a 4 at the bottom.
    EXPECT_EQ(gm.Snapshot().cells[3][0], 2);
}

TEST_F(Game2048SceneTest, QuittingSavesTheBoardAndEveryLaterStartRestoresItUntilANewerSave) {
    GameManager& gm = StartScene();
    // Right joins the 2s of the top row, so the score goes from 30 to 34.
    SetBoard(gm, BoardOf("2 . . 2  4 . . .  . . . 8  . 16 . ."), 30);
    Key(engine::Key::Right);
    Wait(0.5);
    // A copy, because the GameManager it came from is destroyed when the scene starts again.
    const Board2048 played = gm.Snapshot();
    e().Quit();
    EXPECT_EQ(prefs().GetInt("Game2048State"), 1);
    EXPECT_EQ(prefs().GetInt("Game2048Score"), 34);
    EXPECT_EQ(prefs().GetString("Game2048Slots"), played.ToSlots());
    EXPECT_TRUE(Logged("Game 2048 Saved"));

    GameManager& again = StartScene();
    EXPECT_EQ(again.Snapshot(), played);  // no tile added
    EXPECT_EQ(ScoreTracker::instance->Score(), 34);
    EXPECT_EQ(Text("ScoreValue"), "34");
    EXPECT_TRUE(Logged("Game 2048 Recalled"));
    EXPECT_EQ(prefs().GetInt("Game2048State"), 1);  // kept: a kill now must not lose it

    // Killed straight after the restore: the same game comes back.
    GameManager& afterKill = KillAndRestart();
    EXPECT_EQ(afterKill.Snapshot(), played);
    EXPECT_EQ(ScoreTracker::instance->Score(), 34);
}

TEST_F(Game2048SceneTest, EveryCompletedMoveIsSavedInOneBatchSoAKillFindsTheLastMove) {
    GameManager& gm = StartScene();
    // Left makes a 4 and an 8, worth 12 points together: 10 becomes 22.
    SetBoard(gm, BoardOf("2 2 . .  4 4 . .  . . . .  . . . ."), 10);
    // Forgets the writes of the start and of the setup, so the check below sees the move's own.
    store_double_->unbatched.clear();
    Key(engine::Key::Left);
    Wait(0.5);
    ASSERT_EQ(gm.state, GameState2048::Playing);
    const Board2048 afterFirst = gm.Snapshot();
    EXPECT_EQ(prefs().GetInt("Game2048State"), 1);
    EXPECT_EQ(prefs().GetInt("Game2048Score"), 22);
    EXPECT_EQ(prefs().GetString("Game2048Slots"), afterFirst.ToSlots());
    EXPECT_TRUE(Logged("Game 2048 Saved"));
    // The three values describe one game. Written apart, a kill between two of them could leave a
    // new board with an old score.
    for (const char* key : {"Game2048State", "Game2048Score", "Game2048Slots"}) EXPECT_EQ(store_double_->unbatched.count(key), 0u) << key;

    // A move under way when the app dies is not in the save: the last completed one is.
    Key(engine::Key::Right);
    ASSERT_EQ(gm.state, GameState2048::WaitingForMoveToEnd);
    // The Right move has run for two frames and has not ended, so the stored board is still that
    // of the Left move.
    GameManager& again = KillAndRestart();
    EXPECT_EQ(again.Snapshot(), afterFirst);
    EXPECT_EQ(ScoreTracker::instance->Score(), 22);
}

TEST_F(Game2048SceneTest, ASaveThatOnlyReachedMemoryIsNotLoggedAsSaved) {
    GameManager& gm = StartScene();
    SetBoard(gm, BoardOf("2 2 . .  . . . .  . . . .  . . . ."));
    // From here the store reports that its writes have not reached lasting storage, though they
    // can still be read back.
    lasting_ = false;
    e().log().Clear();
    Key(engine::Key::Left);
    Wait(0.5);
    e().SetPaused(true);
    EXPECT_EQ(prefs().GetInt("Game2048State"), 1);  // kept in memory all the same
    EXPECT_FALSE(Logged("Game 2048 Saved"));
    lasting_ = true;
    // Coming back from the pause is enough to bring the line: the store lasts again and no move is
    // made in between.
    e().SetPaused(false);
    EXPECT_TRUE(Logged("Game 2048 Saved"));
}

TEST_F(Game2048SceneTest, TheScoreStopsAtTheLargestIntInsteadOfWrapping) {
    GameManager& gm = StartScene();
    // The merge is worth 4 and just 1 is left below the limit, so a plain addition would overflow.
    // The record and the saved score must stop at the same value.
    SetBoard(gm, BoardOf("2 2 . .  . . . .  . . . .  . . . ."), std::numeric_limits<int>::max() - 1);
    Key(engine::Key::Left);
    Wait(0.5);
    EXPECT_EQ(ScoreTracker::instance->Score(), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs().GetInt("HighScore2048"), std::numeric_limits<int>::max());
    EXPECT_EQ(prefs().GetInt("Game2048Score"), std::numeric_limits<int>::max());
}

TEST_F(Game2048SceneTest, ASaveInTheMiddleOfAMoveHoldsTheWholeMove) {
    GameManager& gm = StartScene();
    SetBoard(gm, BoardOf("2 . . .  . . . .  . . . .  . . . ."));
    Key(engine::Key::Right);
    ASSERT_EQ(gm.state, GameState2048::WaitingForMoveToEnd);
    // No frame runs between the pause and the checks. The pause itself brings the move to its end,
    // new tile included, and saves the result.
    e().SetPaused(true);
    const auto saved = Board2048::FromSlots(prefs().GetString("Game2048Slots"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->cells[0][3], 2);
    EXPECT_EQ(TileCount(*saved), 2);  // the slid tile and the move's new one
    EXPECT_EQ(*saved, gm.Snapshot());
    EXPECT_EQ(gm.state, GameState2048::Playing);
}

TEST_F(Game2048SceneTest, ARefusedSaveStartsAFreshGameAndCarriesNothingOfIt) {
    // In turn: too few cells, one cell too many, a character that is no cell, an empty board, a
    // line break after sixteen cells, and a readable board with a negative score.
    const struct {
        const char* slots;
        int score;
    } cases[] = {{"0000", 12},          {"00000000000000001", 12}, {"000000000000000=", 12},
                 {"0000000000000000", 12}, {"1111111111111111\n", 12}, {"1200000000000000", -5}};
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.slots);
        // Set again in each round, since the fresh game of the round before may have written its
        // own values.
        prefs().SetInt("Game2048State", 1);
        prefs().SetInt("Game2048Score", bad.score);
        prefs().SetString("Game2048Slots", bad.slots);
        e().log().Clear();
        GameManager& gm = StartScene();
        EXPECT_EQ(TileCount(gm.Snapshot()), 2);
        EXPECT_EQ(ScoreTracker::instance->Score(), 0);
        EXPECT_EQ(Text("ScoreValue"), "0");
        EXPECT_FALSE(Logged("Game 2048 Recalled"));
        // The negative score of the last case must not find its way into the record either.
        EXPECT_GE(prefs().GetInt("HighScore2048"), 0);
    }
}

TEST_F(Game2048SceneTest, NewGameClearsTheSavedGameAndStartsAFreshBoard) {
    GameManager& gm = StartScene();
    SetBoard(gm, BoardOf("2 4 8 16  . . . .  . . . .  . . . ."), 50);
    e().SetPaused(true);  // the app went to the background and came back: the game was saved
    e().SetPaused(false);
    ASSERT_EQ(prefs().GetInt("Game2048State"), 1);
    // The tap takes three frames and leaving takes half a second, so the old scene is still loaded
    // for the checks and the pause that follow.
    Tap("NewGameButton");
    EXPECT_EQ(prefs().GetInt("Game2048State"), 0);
    EXPECT_TRUE(Played("Game2048/Audio/ClickButton"));
    e().SetPaused(true);  // a pause while leaving keeps nothing of the abandoned game
    EXPECT_EQ(prefs().GetInt("Game2048State"), 0);
    e().SetPaused(false);
    // Emptied before the reload, so a "Recalled" line found later could come from the new scene
    // alone.
    e().log().Clear();
    MarkScene();
    Wait(1);
    ASSERT_TRUE(Reloaded());
    GameManager& fresh = Game();
    EXPECT_EQ(TileCount(fresh.Snapshot()), 2);
    EXPECT_EQ(ScoreTracker::instance->Score(), 0);
    EXPECT_FALSE(Logged("Game 2048 Recalled"));
}

TEST_F(Game2048SceneTest, TheEndPanelsRestartStartsANewGame) {
    GameManager& gm = StartScene();
    // A win brings up the end card in one move, and the wait below lasts long enough for its
    // button to take a press.
    SetBoard(gm, BoardOf("1024 1024 . .  . . . .  . . . .  . . . ."));
    Key(engine::Key::Left);
    Wait(0.5);
    ASSERT_TRUE(Active("RestartButton"));
    MarkScene();
    Tap("RestartButton");
    Wait(1);
    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(TileCount(Game().Snapshot()), 2);
    EXPECT_FALSE(Active("GameOverPanel"));
}

TEST_F(Game2048SceneTest, TheEndOfAMoveDoesNotCancelASceneChange) {
    // Each move below ends while the 0.5 s of leaving still run.
    GameManager& gm = StartScene();
    SetBoard(gm, BoardOf("2 . . .  . . . .  . . . .  . . . ."));
    MarkScene();
    Key(engine::Key::Right);
    Tap("NewGameButton");
    // Makes sure that the case is the intended one: the button was pressed and the tiles are still
    // moving, so the move ends during the change of scene.
    ASSERT_EQ(gm.state, GameState2048::WaitingForMoveToEnd);
    Wait(1);
    ASSERT_TRUE(Reloaded());

    // Asks for the GameManager again, as `gm` went with the scene that was just replaced.
    SetBoard(Game(), BoardOf(". . . 2  . . . .  . . . .  . . . ."), 2);
    Key(engine::Key::Left);
    Tap("BackButton");
    Wait(1);
    EXPECT_NE(e().Find("MenuMarker"), nullptr);
    EXPECT_EQ(e().Find("GameManager"), nullptr);
    // Back saved the game with its move made whole.
    EXPECT_EQ(prefs().GetInt("Game2048State"), 1);
    const auto saved = Board2048::FromSlots(prefs().GetString("Game2048Slots"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->cells[0][0], 2);
    // The slid tile and the new one that the move brings: the save holds the finished move, though
    // Back was pressed in the middle of it.
    EXPECT_EQ(TileCount(*saved), 2);
}

TEST_F(Game2048SceneTest, BackToAMenuThatDoesNotExistLeavesTheGameRunning) {
    // The last argument leaves "MainMenu" unregistered, so the change of scene that Back asks for
    // has nowhere to go.
    MakeEngine("en", {720, 1280}, false);
    GameManager& gm = StartScene();
    SetBoard(gm, BoardOf("2 . . .  . . . .  . . . .  . . . ."));
    MarkScene();
    Tap("BackButton");
    Wait(1);
    // The marker is still there, so this is the same scene and `gm` may be used further on.
    EXPECT_FALSE(Reloaded());
    EXPECT_TRUE(Logged("\"MainMenu\" cannot be loaded"));
    EXPECT_TRUE(Logged("Game 2048 Saved"));
    // The game goes on, and Back may be tried again.
    Key(engine::Key::Right);
    Wait(0.5);
    EXPECT_EQ(gm.Snapshot().cells[0][3], 2);
    EXPECT_EQ(gm.state, GameState2048::Playing);
    EXPECT_TRUE(gm.enableTouch);
}

TEST_F(Game2048SceneTest, TheBackKeyWorksLikeTheBackButton) {
    StartScene();
    Key(engine::Key::Escape);
    Wait(1);
    EXPECT_NE(e().Find("MenuMarker"), nullptr);
    EXPECT_EQ(prefs().GetInt("Game2048State"), 1);
}

TEST_F(Game2048SceneTest, WithSoundOffNothingPlays) {
    Config::Of(e()).SetAudioOn(false);
    GameManager& gm = StartScene();
    Frames(1);
    // The merge and the button both have a sound when sound is on, so an empty history covers the
    // two ways of playing one.
    SetBoard(gm, BoardOf("2 2 . .  . . . .  . . . .  . . . ."));
    Key(engine::Key::Left);
    Tap("NewGameButton");
    EXPECT_TRUE(Sounds().empty());
    Config::Of(e()).SetAudioOn(true);
}

TEST_F(Game2048SceneTest, ANumberWithoutAStyleIsLoggedAndKeepsTheLastLook) {
    GameManager& gm = StartScene();
    Tile& tile = *gm.AllTiles[0][0];
    // Gives the tile a known look first. 8192 has no style, so text, colour and visibility must
    // stay as the 64 left them.
    tile.SetNumber(64);
    const engine::Color look = tile.tileImage->color;
    tile.SetNumber(8192);
    EXPECT_TRUE(Logged("Check the numbers that you pass to ApplyStyle!"));
    EXPECT_EQ(tile.tileText->text, "64");
    EXPECT_TRUE(tile.tileImage->color == look);
    EXPECT_TRUE(tile.tileImage->enabled);
}

// A tile shows its number in its own scene's look, though another engine's 2048 scene has
// come and gone since (the class-wide holder then reads null).
TEST_F(Game2048SceneTest, TilesKeepTheirScenesLooksWhenAnotherEnginesSceneHasComeAndGone) {
    GameManager& gm = StartScene();
    {
        engine::Engine other;
        orchard::RegisterGame2048(other);
        other.scenes().LoadNow(kSceneName);
        other.Step(kFrame);
    }
    Tile& tile = *gm.AllTiles[0][0];
    tile.SetNumber(64);
    EXPECT_EQ(tile.tileText->text, "64");
}

// After a loss the end card stays, whatever time passes, until a key or a tap: Return or
// Space starts a new game, as the card's Restart does.
TEST_F(Game2048SceneTest, AfterALossTheCardStaysUntilReturnOrSpaceRestarts) {
    for (const engine::Key key : {engine::Key::Return, engine::Key::Space}) {
        // A new engine for each key, because the round before ends in a restarted game. The store
        // is shared, but the loss has cleared its saved game.
        MakeEngine("en");
        GameManager& gm = StartScene();
        SetBoard(gm, BoardOf("2 4 2 4  4 2 4 2  16 4 2 4  8 16 . 32"), 100);
        Key(engine::Key::Right);
        Wait(10);
        ASSERT_EQ(gm.state, GameState2048::GameOver);
        EXPECT_TRUE(Active("GameOverPanel"));
        EXPECT_TRUE(Active("Focus")) << "the restart shows that a key presses it";
        Key(key);
        Wait(1);
        // The restart has replaced the scene, so the GameManager is looked up again.
        EXPECT_EQ(Game().state, GameState2048::Playing);
        EXPECT_FALSE(Active("GameOverPanel"));
    }
}

// A tap or key that lands as the card comes up was meant for the board, a last swipe or tap;
// once the card has settled, Restart and the back key answer it.
TEST_F(Game2048SceneTest, TheCardTakesNoPressInItsFirstMomentThenBackLeavesForTheMenu) {
    GameManager& gm = StartScene();
    SetBoard(gm, BoardOf("2 4 2 4  4 2 4 2  16 4 2 4  8 16 . 32"), 100);
    // Written out instead of calling Key, so that the loop below can stop on the very frame in
    // which the game ends. The presses after it then begin within the card's first moment.
    e().input().KeyDown(engine::Key::Right);
    Frames(1);
    e().input().KeyUp(engine::Key::Right);
    while (gm.state != GameState2048::GameOver) Frames(1);
    MarkScene();
    Tap("RestartButton");
    Key(engine::Key::Return);
    Key(engine::Key::Escape);
    // Longer than the half second of leaving, so a change of scene started by one of the three
    // presses would have happened by now. It also lets the card settle for the next press.
    Wait(1);
    ASSERT_FALSE(Reloaded());
    // Needed beside the check above, since Reloaded is false after leaving for the menu too.
    EXPECT_EQ(e().Find("MenuMarker"), nullptr);
    EXPECT_TRUE(Active("GameOverPanel"));

    Key(engine::Key::Escape);
    Wait(1);
    EXPECT_NE(e().Find("MenuMarker"), nullptr);
    EXPECT_EQ(prefs().GetInt("Game2048State"), 0) << "an ended game is nothing to come back to";
}

// The scene plays the model: a seeded run of keys on the real scene and the same moves on a
// bare model with the same seed end with the same board, score and tiles on the screen.
TEST_F(Game2048SceneTest, ASeededRunOnTheSceneMatchesTheModelMoveForMove) {
    GameManager& gm = StartScene();
    Game2048 model;
    engine::Random random(7);  // the engine's seed
    // The scene draws its two opening tiles in the same way. A tile takes two draws, cell and then
    // number, so one draw too many or too few would shift the tiles that follow.
    model.Generate(random);
    model.Generate(random);
    ASSERT_EQ(gm.Snapshot(), model.board());
    // The two arrays run in parallel: the same index must mean the same direction in both.
    const engine::Key keys[] = {engine::Key::Right, engine::Key::Left, engine::Key::Up, engine::Key::Down};
    const MoveDirection directions[] = {MoveDirection::Right, MoveDirection::Left, MoveDirection::Up, MoveDirection::Down};
    // A source of its own, so that choosing keys takes nothing from the draws that place tiles.
    engine::Random choices(11);
    // At most 62 tiles of at most 4 enter the game, a sum of 248, so a 2048 cannot end the run. A
    // lost board can, and the state check stops there.
    for (int n = 0; n < 60 && gm.state == GameState2048::Playing; ++n) {
        const int pick = choices.RangeInclusive(0, 3);
        Key(keys[pick]);
        Wait(1);
        // A move that changes nothing must draw nothing, or the model's source would run ahead of
        // the scene's.
        if (model.Move(directions[pick]).changed) model.Generate(random);
        ASSERT_EQ(gm.Snapshot(), model.board()) << "move " << n;
        ASSERT_EQ(ScoreTracker::instance->Score(), model.score()) << "move " << n;
        for (std::size_t r = 0; r < kSize; ++r)
            for (std::size_t c = 0; c < kSize; ++c) ASSERT_EQ(gm.AllTiles[r][c]->Number(), model.board().cells[r][c]);
    }
    // Shows that the run contained a merge; two scores of 0 would agree without proving much.
    EXPECT_GT(model.score(), 0);
}
