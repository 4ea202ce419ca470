/*
 * Plays the block game's scene from the outside: the tests touch, drag and press keys, then
 * compare the model, the view, the store, the log and the sounds. A typical test starts the scene,
 * sets a board and three pieces, drops one and checks what follows from the release: the landing,
 * the clear, a new deal once no piece is left, the end test and the save. Tests about saving load
 * the scene again from the same store. The last test plays a bare model beside the scene from the
 * same seed and expects both to agree after each drop.
 */
#include <gtest/gtest.h>

#include "blocks1010/GridPicture.h"
#include "blocks1010/SceneFixture.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "blocks1010/SavedGame1010.h"
#include "bridge/NativeBridge.h"
#include "bridge/RecordingNative.h"

using namespace orchard::blocks1010;
using engine::Color;

namespace {

// GoogleTest makes a new fixture object for each test, so engine, store and log start fresh. Tests
// that need another screen, language or store replace the engine that SetUp made.
class Blocks1010SceneTest : public ::testing::Test, public Blocks1010SceneFixture {
protected:
    void SetUp() override { MakeEngine(); }
    bool Empty(CellPos p) { return View().BoxAt(p).typeNow == BoxType::NONE; }
    bool Greyed(int slot) { return Tint(slot) == (Color{0.5f, 0.5f, 0.5f, 1}); }
    bool Logged(const std::string& text) { return e().log().Contains(text); }
};

}  // namespace

TEST_F(Blocks1010SceneTest, AFreshGameDealsThreePiecesBelowAnEmptyGrid) {
    Create& game = StartScene();
    EXPECT_FALSE(game.Snapshot().AnyFilled());
    for (int slot = 0; slot < 3; ++slot) {
        const BoxPrefab& piece = View().DicBoxPrefab[static_cast<std::size_t>(slot)];
        // Asserted first, because the lines below use the piece's object and its index, and a used
        // slot has no object and index -1.
        ASSERT_TRUE(piece.waiting()) << slot;
        EXPECT_EQ(piece.obj->parent(), Ui().regions[static_cast<std::size_t>(slot)]);
        EXPECT_EQ(piece.boxList.size(), Shapes()[static_cast<std::size_t>(piece.prefabRandom)].cells.size());
        EXPECT_EQ(piece.boxList.size(), piece.Cells().size());
        EXPECT_TRUE(Enabled(Ui().regions[static_cast<std::size_t>(slot)]));
    }
    EXPECT_EQ(Text("LabelScore"), "0");
    EXPECT_EQ(Text("LabelHighScore"), "0");
    EXPECT_EQ(Text("TextScore"), "SCORE");
    EXPECT_FALSE(Ui().overlayShown());
    EXPECT_TRUE(Enabled(Ui().refreshButton));
    EXPECT_TRUE(Enabled(Ui().addButton));
    EXPECT_FALSE(Enabled(Ui().delButton));  // nothing to delete yet
    EXPECT_EQ(Text("LabelCount"), "2");
    EXPECT_FALSE(Shown(Ui().animAdd));
    EXPECT_FALSE(Shown(Ui().animDel));
}

TEST_F(Blocks1010SceneTest, ADraggedPieceIsHeldAboveThePointerAndLandsOnTheHighlightedCells) {
    StartScene();
    Deal("prefab7_0", "prefab0", "prefab6_1");
    const engine::Vec2 start = PickUp(0);
    // The aim is the anchor, which is also this piece's first cell. The pointer itself ends up
    // lower than cell (2, 3), because the piece floats above it.
    const engine::Vec2 to = PointerFor(0, start, {2, 3});
    Move(to);
    Wait(0.35);  // the highlight follows every 0.3 s
    BoxPrefab& piece = View().DicBoxPrefab[0];
    EXPECT_EQ(Ui().NowClick, ClickType::ClickType0);
    // prefab7_0 spans three rows, hence the lift of 0.3.
    EXPECT_FLOAT_EQ(piece.obj->WorldPosition().y - to.y, 0.3f * kInterfaceUnit);
    EXPECT_EQ(piece.obj->localScale, (engine::Vec2{2, 2}));
    EXPECT_EQ(piece.boxList[0]->localScale, (engine::Vec2{0.85f, 0.85f}));
    const std::vector<CellPos> under = {{2, 3}, {3, 3}, {4, 3}, {2, 4}, {2, 5}};
    int lit = 0;
    for (int r = 0; r < kGridSize; ++r)
        for (int c = 0; c < kGridSize; ++c) lit += Shown(View().BoxAt({r, c}).selectObj.get());
    // The count catches a highlight left on outside the piece; the loop after it checks that the
    // five are the right ones.
    EXPECT_EQ(lit, 5);
    for (CellPos p : under) EXPECT_TRUE(Shown(View().BoxAt(p).selectObj.get()));

    Release(to);
    for (CellPos p : under) EXPECT_EQ(View().BoxAt(p).typeNow, BoxType::TYPE1);
    // Compares the whole board, so a block in any other cell fails too.
    EXPECT_EQ(Game().Snapshot(), GridOf(R"(
        ..........
        ..........
        ...111....
        ...1......
        ...1......)"));
    EXPECT_TRUE(View().DicBoxPrefab[0].isAdd);
    EXPECT_FALSE(View().DicBoxPrefab[0].obj);
    EXPECT_EQ(View().DicBoxPrefab[0].prefabRandom, -1);
    EXPECT_EQ(Played("Drop"), 1);
    EXPECT_EQ(Played("effect_click"), 1);  // the drag began on the slot
    EXPECT_FALSE(Shown(View().BoxAt({2, 3}).selectObj.get()));
    EXPECT_FALSE(Enabled(Ui().regions[0]));
    EXPECT_TRUE(Enabled(Ui().delButton));  // a block to delete now
}

TEST_F(Blocks1010SceneTest, APieceThatCannotLandGoesBackToItsSlotAndTheEndTestStillRuns) {
    StartScene();
    // The block at (5, 5) stands in the way of the second case, whose piece is aimed at anchor (4,
    // 4).
    SetGrid(GridOf(R"(
        ..........
        ..........
        ..........
        ..........
        ..........
        .....3....)"));
    Deal("prefab6_0", "prefab3", "prefab8");
    struct Case {
        const char* what;
        int slot;
        CellPos anchor;
    };
    for (const Case& c : {Case{"one cell beyond the right edge", 0, {0, 6}}, Case{"one cell on a block", 1, {4, 4}}}) {
        SCOPED_TRACE(c.what);
        const int before = Played("effect_item_2");
        BoxPrefab& piece = View().DicBoxPrefab[static_cast<std::size_t>(c.slot)];
        // The address shows that the rejected piece is the same object put back, not a new one
        // made in its place.
        const engine::GameObject* object = piece.obj.get();
        if (c.slot == 0) {
            // Held so that its last cells lie past the grid's right edge.
            const engine::Vec2 start = PickUp(0);
            // PointerFor needs a cell inside the grid, so the aim is column 5 plus one and a
            // quarter columns: the anchor lies at column 6.25 and the far end runs past column 9.
            const engine::Vec2 to = PointerFor(0, start, {0, 5}) + engine::Vec2{1.25f * (CellWorld({0, 1}).x - CellWorld({0, 0}).x), 0};
            Move(to);
            Release(to);
        } else {
            Drop(c.slot, c.anchor);
        }
        EXPECT_EQ(Played("effect_item_2"), before + 1);
        EXPECT_EQ(piece.obj.get(), object);
        EXPECT_FALSE(piece.isAdd);
        EXPECT_EQ(piece.obj->localScale, (engine::Vec2{1, 1}));
        Wait(0.6);
        EXPECT_LT(engine::Distance(piece.obj->WorldPosition(), piece.StartPos), 1e-4f);
    }
    EXPECT_EQ(Game().Snapshot().FullLines().size(), 0u);
    EXPECT_EQ(Played("Drop"), 0);

    // Filling the grid around the waiting pieces: the next release, rejected as it is, greys them.
    SetGrid(kSingleOnly);
    // SetGrid leaves the tints alone, so the grey seen below comes from the end test that this
    // rejected release runs.
    Drop(1, {0, 0});
    EXPECT_TRUE(Greyed(1));
    EXPECT_TRUE(Greyed(2));
    EXPECT_TRUE(Ui().loseShown());
}

TEST_F(Blocks1010SceneTest, ARowAndAColumnClearAtOnceForTwentyAndTheCrossingCellExplodesOnce) {
    StartScene();
    // In this board row 4 and column 7 lack just their crossing cell (4, 7), so a single block
    // completes both.
    SetGrid(kCross);
    Deal("prefab0", "prefab0", "prefab8");
    Drop(0, {4, 7});
    // Ten for the row and ten for the column: the crossing cell counts in both.
    EXPECT_EQ(Game().model.Score, 20);
    EXPECT_EQ(Text("LabelScore"), "20");
    EXPECT_EQ(Played("effect_elimination"), 1);
    // The board is already empty here although the vanish has yet to play; the view catches up
    // over the next frames.
    EXPECT_FALSE(Game().Snapshot().AnyFilled());
    // One colour for each listed cell, row first: entry 7 is (4, 7), entry 10 is (0, 7), and entry
    // 14 is the crossing again.
    EXPECT_EQ(View().baozhaReard.size(), 20u);
    EXPECT_EQ(View().baozhaReard[7], 1);  // the crossing took the dropped block's colour
    EXPECT_EQ(View().baozhaReard[10], 5);

    // A block dropped on a cleared cell before its vanish has run keeps its place.
    Drop(1, {9, 7});
    // Long enough for the vanish to run and the explosions to appear, and still inside their three
    // seconds.
    Wait(1.2);
    EXPECT_EQ(Explosions().size(), 19u);
    EXPECT_EQ(ExplosionsAt({4, 7}), 1);
    // The number at the end of an explosion's name is the block's colour, so the name tells which
    // colour went at a cell.
    auto kindAt = [&](CellPos p) {
        for (engine::GameObject* o : Explosions())
            if (engine::Distance(o->WorldPosition(), CellWorld(p)) < 0.01f) return o->name();
        return std::string("none");
    };
    EXPECT_EQ(kindAt({4, 0}), "baozha2");
    EXPECT_EQ(kindAt({4, 7}), "baozha1");
    EXPECT_EQ(kindAt({0, 7}), "baozha5");
    for (int k = 0; k < kGridSize; ++k) {
        for (CellPos p : {CellPos{4, k}, CellPos{k, 7}}) {
            if (p == CellPos{9, 7}) continue;
            const Box& box = View().BoxAt(p);
            // A cleared cell shows its background, hides its block and is back at full size once
            // the vanish is over.
            EXPECT_TRUE(Shown(box.backGroud.get()));
            EXPECT_FALSE(Shown(&box.box->gameObject()));
            EXPECT_EQ(box.obj->localScale, (engine::Vec2{1, 1}));
        }
    }
    const Box& kept = View().BoxAt({9, 7});
    EXPECT_EQ(kept.typeNow, BoxType::TYPE2);
    EXPECT_TRUE(Shown(&kept.box->gameObject()));
    EXPECT_FALSE(Shown(kept.backGroud.get()));
    EXPECT_EQ(kept.obj->localScale, (engine::Vec2{1, 1}));
    Wait(3);
    EXPECT_TRUE(Explosions().empty());
    EXPECT_TRUE(View().baozhalist.empty());
}

TEST_F(Blocks1010SceneTest, EachClearKeepsItsOwnCellsColoursAndExplosions) {
    StartScene();
    SetGrid(GridOf(R"(
        222222222.
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        444444444.)"));
    Deal("prefab0", "prefab0", "prefab8");
    // No hold, so that both drops fall within the 0.45 s in which the first clear still runs: the
    // wait takes 6 frames and the second drop 5, about 0.18 s in all.
    Drop(0, {0, 9}, 0);
    const double first = e().clock().time;
    Wait(0.1);  // the first clear is still exploding its row
    Drop(1, {9, 9}, 0);
    const double second = e().clock().time;
    // If the clears did not overlap, the checks below would say nothing about two clears at once,
    // so the test stops here.
    ASSERT_LT(second - first, 0.45);
    Wait(0.8);
    std::vector<std::string> top, bottom;
    // World y grows upward, so row 0 lies above row 5 and row 9 below it.
    for (engine::GameObject* o : Explosions()) (o->WorldPosition().y > CellWorld({5, 0}).y ? top : bottom).push_back(o->name());
    // Each row in its own colours, the dropped block's among them.
    std::vector<std::string> topColours(9, "baozha2"), bottomColours(9, "baozha4");
    // The gap in each row is its last column, so the dropped block's colour comes last: 1 from
    // slot 0 and 2 from slot 1.
    topColours.push_back("baozha1");
    bottomColours.push_back("baozha2");
    EXPECT_EQ(top, topColours);
    EXPECT_EQ(bottom, bottomColours);
    // The first clear's explosions go when its own three seconds are up; the second's stay.
    Wait(first + 0.45 + 3 + 0.05 - e().clock().time);
    // By now 0.45 s of vanish, 3 s of life and a margin of 0.05 s have passed since the first
    // clear. The second began about 0.18 s later and still has its ten.
    EXPECT_EQ(Explosions().size(), 10u);
    for (engine::GameObject* o : Explosions()) EXPECT_LT(o->WorldPosition().y, CellWorld({5, 0}).y);
    Wait(0.5);
    EXPECT_TRUE(Explosions().empty());
    EXPECT_EQ(Game().model.Score, 20);
}

TEST_F(Blocks1010SceneTest, PlacingTheThirdPieceDealsThreeNewOnesBeforeTheEndTest) {
    StartScene();
    SetGrid(kSingleOnly);
    Deal("prefab0", "prefab0", "prefab0");
    Drop(0, {0, 0});
    Drop(1, {1, 1});
    // One single block is left and still fits, so the game must go on; a loss here would put the
    // lose screen in the way of the third drop.
    ASSERT_FALSE(Ui().loseShown());
    const auto before = View().DicBoxPrefab[2].obj.get();
    Drop(2, {2, 2});
    for (int slot = 0; slot < 3; ++slot) {
        const BoxPrefab& piece = View().DicBoxPrefab[static_cast<std::size_t>(slot)];
        ASSERT_TRUE(piece.waiting());
        // The new pieces are drawn at random, so the expected tint is worked out from the board as
        // it now stands.
        EXPECT_EQ(Greyed(slot), !piece.isCanAdd(Game().Snapshot()));
    }
    EXPECT_NE(View().DicBoxPrefab[2].obj.get(), before);
    bool anyFits = false;
    for (const BoxPrefab& piece : View().DicBoxPrefab) anyFits = anyFits || piece.isCanAdd(Game().Snapshot());
    // The loss must follow from the three new pieces: the lose screen shows exactly when none of
    // them fits.
    EXPECT_EQ(Ui().loseShown(), !anyFits);
}

TEST_F(Blocks1010SceneTest, LosingShowsTheLoseScreenAndKeepsTheBetterScore) {
    auto native = std::make_unique<orchard::bridge::RecordingNative>();
    // The reference is taken before the move. The engine owns the object from then on, so the
    // calls can be read while that engine lives.
    auto& calls = *native;
    orchard::bridge::InstallNative(e(), std::move(native));
    // Set before the scene starts, because the label already shows the stored best after the first
    // frame.
    prefs().SetInt("maxscore", 350);
    StartScene();
    EXPECT_EQ(Text("LabelHighScore"), "350");
    // 500 beats the stored 350 and replaces it; 200 in the second round must leave 500 standing.
    for (const auto& [score, best] : {std::pair{500, 500}, std::pair{200, 500}}) {
        SCOPED_TRACE(score);
        SetGrid(kSingleOnly);
        Deal("prefab0", "prefab1_0", "prefab3");
        // Set just before the drop, which completes no line on this board, so the lose screen
        // shows this very number.
        Game().model.Score = score;
        // Once the single block is down, neither of the two pieces left fits, and that is the
        // loss.
        Drop(0, {0, 0});
        ASSERT_TRUE(Ui().loseShown());
        EXPECT_TRUE(Game().lost());
        EXPECT_EQ(prefs().GetInt("maxscore"), best);
        EXPECT_EQ(Text("LabelHighScore"), std::to_string(best));
        EXPECT_EQ(Text("LabelLoseScore"), std::to_string(score));
        EXPECT_FALSE(Shown(Ui().WinPaues));
        EXPECT_TRUE(Shown(Ui().ADwindow));
        EXPECT_EQ(Text("LabelTitle"), "Revive");
        EXPECT_EQ(Text("LabelDes"), "Play on with three single blocks");
        EXPECT_EQ(Text("LabelTimes"), "1 left");
        EXPECT_TRUE(Greyed(1));
        EXPECT_TRUE(Greyed(2));
        EXPECT_EQ(Sounds().back().clip, "Star1010/audio/effect_level_win");
        // A tap anywhere but on the revive window starts again.
        Tap(engine::Vec2{0, 8});
        EXPECT_FALSE(Ui().overlayShown());
        EXPECT_EQ(Game().model.Score, 0);
        EXPECT_FALSE(Game().Snapshot().AnyFilled());
    }
    EXPECT_EQ(calls.CountOf("ShowInt"), 2);
}

TEST_F(Blocks1010SceneTest, ALostGameIsNotSavedAsOneToComeBackTo) {
    StartScene();
    SetGrid(kSingleOnly);
    Deal("prefab0", "prefab1_0", "prefab3");
    Game().model.Score = 40;
    // Puts a saved game into the store, so that the missing keys at the end show that the loss
    // removed it.
    e().SetPaused(true);  // saved while playing
    e().SetPaused(false);
    ASSERT_TRUE(prefs().HasKey("Serializable"));
    Drop(0, {0, 0});
    ASSERT_TRUE(Ui().loseShown());
    Key(engine::Key::Escape);  // the revive offer closes first; the lose screen stays
    EXPECT_TRUE(Ui().loseShown());
    Key(engine::Key::Escape);  // back from the lose screen: saved and gone
    Wait(1);
    EXPECT_TRUE(e().Find("MenuMarker"));
    EXPECT_FALSE(prefs().HasKey("Serializable"));
    EXPECT_FALSE(prefs().HasKey("prefabSerializable"));
    EXPECT_FALSE(prefs().HasKey("timesSerializable"));
    // The best score survives although the game itself is dropped.
    EXPECT_EQ(prefs().GetInt("maxscore"), 40);

    Restart();
    Create& again = StartScene();
    EXPECT_FALSE(again.Snapshot().AnyFilled());
    EXPECT_EQ(again.model.Score, 0);
    EXPECT_FALSE(again.lost());
}

TEST_F(Blocks1010SceneTest, LeavingAndComingBackRestoresTheBoardThePiecesTheCountsAndTheScore) {
    StartScene();
    const Grid1010 board = GridOf(R"(
        1.........
        .2........
        ..33......
        ..........
        ......6666)");
    SetGrid(board);
    // The single-slot Deal runs no end test, so the position stays exactly as it is written here.
    Deal(0, "prefab2_1", BoxType::TYPE2);
    UseSlot(1);
    Deal(2, "prefab5_1", BoxType::TYPE6);
    Game().model.Score = 130;
    Game().model.RefreshTime = 1;
    // A count of zero must come back as zero, not as the two of a new game.
    Game().model.delTime = 0;
    Key(engine::Key::Escape);
    ASSERT_TRUE(Ui().pauseShown());
    Tap(Ui().btnBack);
    Wait(1);
    ASSERT_TRUE(e().Find("MenuMarker"));
    EXPECT_EQ(prefs().GetString("Serializable"), GridToText(board));
    // For each slot its shape index and its colour: index 4 in colour 2, a used slot as -1 and 0,
    // index 11 in colour 6.
    EXPECT_EQ(prefs().GetString("prefabSerializable"), "@4&2@-1&0@11&6");
    // In order: one revive, one refresh, two adds, no delete, then the score.
    EXPECT_EQ(prefs().GetString("timesSerializable"), "1@1@2@0@130");

    Restart();
    Create& again = StartScene();
    EXPECT_TRUE(e().log().Contains("1010: the saved game is restored"));
    EXPECT_EQ(again.Snapshot(), board);
    EXPECT_EQ(View().DicBoxPrefab[0].prefabRandom, 4);
    EXPECT_EQ(View().DicBoxPrefab[0].boxType, BoxType::TYPE2);
    EXPECT_TRUE(View().DicBoxPrefab[1].isAdd);
    EXPECT_FALSE(View().DicBoxPrefab[1].obj);
    EXPECT_EQ(View().DicBoxPrefab[2].prefabRandom, 11);
    EXPECT_EQ(View().DicBoxPrefab[2].boxList.size(), 3u);
    EXPECT_EQ(again.model.Score, 130);
    EXPECT_EQ(Text("LabelScore"), "130");
    EXPECT_EQ(again.model.RefreshTime, 1);
    EXPECT_EQ(again.model.delTime, 0);
    EXPECT_EQ(again.model.RestartTime, 1);
    // The board has blocks, so it is the count of zero that turns the button off.
    EXPECT_FALSE(Enabled(Ui().delButton));
    EXPECT_EQ(prefs().GetInt("maxscore"), 130);  // leaving kept the best

    // Retry starts afresh; it does not read the saved game.
    Key(engine::Key::Escape);
    Tap(Ui().btnRetry);
    EXPECT_FALSE(Game().Snapshot().AnyFilled());
    EXPECT_EQ(Game().model.Score, 0);
    EXPECT_EQ(Game().model.RefreshTime, 2);
    EXPECT_EQ(Game().model.delTime, 2);
}

TEST_F(Blocks1010SceneTest, AMalformedSavedGameIsIgnoredAndANewGameStarts) {
    std::string grid;
    // Each entry takes two characters, so cutting 2 removes one entry and keeping 198 keeps 99.
    // Entry 55 is row 5, column 5.
    for (int k = 0; k < 100; ++k) grid += k == 55 ? "@3" : "@0";
    struct Case {
        const char* what;
        std::string cells, pieces, counts;
        const char* reason;
    };
    // The second case is refused for its 101 entries. The third has the right 100, so there the
    // type itself is refused. The last one is well formed, but neither of its two pieces fits the
    // board.
    const Case cases[] = {
        {"a wrong entry count", grid.substr(2), "@4&2@-1&0@12&6", "1@2@2@2@130", "99 entries"},
        {"a type outside 0 to 6", grid + "@9", "@4&2@-1&0@12&6", "1@2@2@2@130", "101 entries"},
        {"a type of 9", grid.substr(0, 198) + "@9", "@4&2@-1&0@12&6", "1@2@2@2@130", "expected a type from 0 to 6"},
        {"a shape index out of range", grid, "@4&2@-1&0@19&6", "1@2@2@2@130", "expected an index"},
        {"missing pieces", grid, "@4&2@12&6", "1@2@2@2@130", "2 entries, expected 3"},
        {"no piece waiting", grid, "@-1&0@-1&0@-1&0", "1@2@2@2@130", "no piece waits"},
        {"counts that are not numbers", grid, "@4&2@-1&0@12&6", "1@2@x@2@130", "timesSerializable"},
        {"a lost game", GridToText(kSingleOnly), "@1&2@-1&0@7&6", "1@2@2@2@130", "the stored game is lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().SetString("Serializable", c.cells);
        prefs().SetString("prefabSerializable", c.pieces);
        prefs().SetString("timesSerializable", c.counts);
        // Cleared so that a message from an earlier round cannot satisfy the checks.
        e().log().Clear();
        // Loading the scene again in the same engine makes it read the three keys just written.
        Create& game = StartScene();
        EXPECT_FALSE(game.Snapshot().AnyFilled());
        EXPECT_EQ(game.model.Score, 0);
        EXPECT_EQ(game.model.RefreshTime, 2);
        // The stored pieces are not taken either: a slot stored as -1 would show here as not
        // waiting.
        for (const BoxPrefab& piece : View().DicBoxPrefab) EXPECT_TRUE(piece.waiting());
        EXPECT_TRUE(Logged("the saved game is ignored")) << c.reason;
        EXPECT_TRUE(Logged(c.reason));
    }
    // Without pieces stored the board is not taken either; without counts it is, with new counts.
    prefs().DeleteKey("prefabSerializable");
    e().log().Clear();
    EXPECT_FALSE(StartScene().Snapshot().AnyFilled());
    EXPECT_TRUE(Logged("prefabSerializable is missing"));
    prefs().SetString("Serializable", grid);
    prefs().SetString("prefabSerializable", "@4&2@-1&0@12&6");
    // Board and pieces are well formed this time and just the counts are gone, which costs the
    // score but not the board.
    prefs().DeleteKey("timesSerializable");
    Create& game = StartScene();
    EXPECT_EQ(game.Snapshot().At({5, 5}), BoxType::TYPE3);
    EXPECT_EQ(game.model.Score, 0);
    EXPECT_TRUE(View().DicBoxPrefab[1].isAdd);
}

TEST_F(Blocks1010SceneTest, TheBestScoreIsKeptOnRetryOnLeavingAndWhenTheAppGoesAway) {
    StartScene();
    Game().model.Score = 900;
    Key(engine::Key::Escape);
    // Retry resets the score, so the best has to be stored before that happens.
    Tap(Ui().btnRetry);
    EXPECT_EQ(prefs().GetInt("maxscore"), 900);
    EXPECT_EQ(Text("LabelHighScore"), "900");
    Game().model.Score = 950;
    e().SetPaused(true);
    e().SetPaused(false);
    EXPECT_EQ(prefs().GetInt("maxscore"), 950);
    Game().model.Score = 990;
    Key(engine::Key::Escape);
    Key(engine::Key::Escape);
    EXPECT_EQ(prefs().GetInt("maxscore"), 990);
    // There is no wait after the Escape, so the scene is still there to take a score.
    Game().model.Score = 10;  // a lower score never lowers it
    e().Quit();
    EXPECT_EQ(prefs().GetInt("maxscore"), 990);
}

TEST_F(Blocks1010SceneTest, OnlyTheMusicLoopsAndTheMusicButtonsTurnTheSoundOnAndOff) {
    StartScene();
    // These drops bring in the landing and clear sounds, so the loop check below has more than the
    // music to look at.
    SetGrid(kCross);
    Deal("prefab0", "prefab0", "prefab0");
    Drop(0, {4, 7});
    Drop(1, {0, 0});
    Key(engine::Key::Escape);  // the pause window plays the music
    ASSERT_TRUE(Ui().pauseShown());
    EXPECT_TRUE(Game().musicMgr->musicPlaying());
    ASSERT_FALSE(Sounds().empty());
    // The expected value is worked out from the clip: true for the music and false for the others.
    for (const auto& played : Sounds()) EXPECT_EQ(played.loop, played.clip == "Star1010/audio/music_game") << played.clip;
    EXPECT_EQ(Played("music_game"), 1);

    Tap(Ui().btnMusic);
    EXPECT_FALSE(orchard::Config::Of(e()).AudioOn());
    EXPECT_FALSE(Game().musicMgr->musicPlaying());
    EXPECT_TRUE(Shown(Ui().btnMusicClose));
    EXPECT_FALSE(Shown(Ui().btnMusic));
    // Taken after the tap, so anything the button itself played is already counted.
    const std::size_t heard = Sounds().size();
    Tap(Ui().btnContinue);
    Drop(2, {9, 0});
    EXPECT_EQ(Sounds().size(), heard);  // with the sound off nothing plays

    Key(engine::Key::Escape);
    Tap(Ui().btnMusicClose);
    EXPECT_TRUE(orchard::Config::Of(e()).AudioOn());
    EXPECT_TRUE(Game().musicMgr->musicPlaying());
    Tap(Ui().btnContinue);  // its click stops the music
    EXPECT_FALSE(Game().musicMgr->musicPlaying());
}

TEST_F(Blocks1010SceneTest, ToolModeWaitsHalfASecondThenAppliesOnASecondPressInTheRememberedLine) {
    StartScene();
    SetGrid(GridOf(R"(
        ..........
        ..........
        ..........
        ...4.4....
        ..........
        ..........
        ...4..4...)"));
    ASSERT_TRUE(Enabled(Ui().delButton));
    Tap(Ui().delButton);
    ASSERT_TRUE(Shown(Ui().ADwindow));
    EXPECT_EQ(Text("LabelTitle"), "Remove a block");
    EXPECT_EQ(Text("LabelTimes"), "2 left");
    // The watch button grants the reward at once and starts tool mode, so the half second counts
    // from about here.
    Tap(Ui().watchButton);
    EXPECT_FALSE(Ui().overlayShown());
    EXPECT_EQ(Game().model.toolType, toolsType::del);
    EXPECT_TRUE(Shown(Ui().animDel));
    EXPECT_TRUE(Shown(&Ui().LabelToolTip->gameObject()));

    Tap(CellWorld({3, 3}));  // too soon
    EXPECT_EQ(Game().model.cashX, -1);
    Wait(0.5);
    Tap(CellWorld({4, 4}));  // an empty cell: nothing to delete
    EXPECT_EQ(Game().model.cashX, -1);
    Tap(CellWorld({3, 3}));
    EXPECT_EQ(Game().model.cashX, 3);
    EXPECT_EQ(Game().model.cashY, 3);
    // (6, 6) shares no line with the remembered (3, 3), so the press changes nothing and the tool
    // stays ready for another try.
    Tap(CellWorld({6, 6}));  // neither its row nor its column
    EXPECT_EQ(View().BoxAt({6, 6}).typeNow, BoxType::TYPE4);
    EXPECT_EQ(Game().model.toolType, toolsType::del);
    // The second press decides which block goes; the first only fixed the row and column, and its
    // block stays.
    Tap(CellWorld({6, 3}));  // in its column: that cell goes
    EXPECT_EQ(View().BoxAt({6, 3}).typeNow, BoxType::NONE);
    EXPECT_EQ(View().BoxAt({3, 3}).typeNow, BoxType::TYPE4);
    EXPECT_EQ(Game().model.toolType, toolsType::None);
    // One of the two uses is spent. The remembered cell is back at -1, so the next tool does not
    // start from an old one.
    EXPECT_EQ(Game().model.delTime, 1);
    EXPECT_EQ(Game().model.cashX, -1);
    EXPECT_FALSE(Shown(Ui().animDel));

    // Add: twice on one empty cell fills it with the first colour.
    Tap(Ui().addButton);
    Tap(Ui().watchButton);
    EXPECT_TRUE(Shown(Ui().animAdd));
    Wait(0.6);
    Tap(CellWorld({3, 3}));  // filled: not a cell to add to
    // The first press remembers the cell, and the second, on the same cell, fills it.
    Tap(CellWorld({0, 9}));
    Tap(CellWorld({0, 9}));
    EXPECT_EQ(View().BoxAt({0, 9}).typeNow, BoxType::TYPE1);
    EXPECT_EQ(Game().model.addTime, 1);
    EXPECT_EQ(Game().model.toolType, toolsType::None);
}

TEST_F(Blocks1010SceneTest, RewardsAreGrantedAtOnceAndACountOfZeroDisablesTheButton) {
    StartScene();
    for (int left : {1, 0}) {
        std::vector<const engine::GameObject*> before;
        // A refresh may deal the same shapes again, so the objects' addresses are compared
        // instead.
        for (const BoxPrefab& p : View().DicBoxPrefab) before.push_back(p.obj.get());
        Tap(Ui().refreshButton);
        EXPECT_EQ(Text("LabelTitle"), "Refresh");
        Tap(Ui().watchButton);
        EXPECT_FALSE(Ui().overlayShown());
        EXPECT_EQ(Game().model.RefreshTime, left);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(View().DicBoxPrefab[i].waiting());
            EXPECT_NE(View().DicBoxPrefab[i].obj.get(), before[i]);
        }
        EXPECT_EQ(Game().curCallBack, AdCallback::None);
    }
    EXPECT_FALSE(Enabled(Ui().refreshButton));
    EXPECT_EQ(Text("LabelCount"), "0");

    // Revive: the lose screen's watch button plays on with three single blocks.
    SetGrid(kSingleOnly);
    Deal("prefab0", "prefab1_0", "prefab3");
    Drop(0, {0, 0});
    ASSERT_TRUE(Ui().loseShown());
    // The button that refreshed the pieces above revives here, because the offer on show is now
    // another one.
    Tap(Ui().watchButton);
    EXPECT_FALSE(Ui().overlayShown());
    EXPECT_FALSE(Game().lost());
    EXPECT_EQ(Game().model.RestartTime, 0);
    for (int slot = 0; slot < 3; ++slot) {
        // Index 0 is prefab0, the single block, which still finds room on this board.
        EXPECT_EQ(View().DicBoxPrefab[static_cast<std::size_t>(slot)].prefabRandom, 0);
        EXPECT_FALSE(Greyed(slot));
    }
    Drop(1, {1, 1});
    EXPECT_NE(View().BoxAt({1, 1}).typeNow, BoxType::NONE);

    // Lost again with no revive left: its button is off. Closing the offer leaves the lose
    // screen with the final board and score, whatever time passes; the next tap starts again.
    SetGrid(kSingleOnly);
    Deal("prefab0", "prefab1_0", "prefab3");
    Drop(0, {0, 0});
    ASSERT_TRUE(Ui().loseShown());
    EXPECT_EQ(Text("LabelTimes"), "0 left");
    EXPECT_FALSE(Enabled(Ui().watchButton));
    Tap(Ui().closeButton);
    // A long wait shows that the lose screen does not start a new game by a timer.
    Wait(10);
    EXPECT_TRUE(Ui().loseShown());
    EXPECT_FALSE(Shown(Ui().ADwindow));
    EXPECT_TRUE(Game().Snapshot().AnyFilled());
    Tap(engine::Vec2{0, 8});
    EXPECT_FALSE(Ui().overlayShown());
    EXPECT_FALSE(Game().Snapshot().AnyFilled());
    // A new game brings the revive back.
    EXPECT_EQ(Game().model.RestartTime, 1);
}

TEST_F(Blocks1010SceneTest, TheKeysPickMoveDropAndPutBackAPiece) {
    StartScene();
    Deal("prefab2_0", "prefab0", "prefab8");
    Key(engine::Key::Space);
    EXPECT_EQ(Ui().NowClick, ClickType::ClickType0);
    EXPECT_TRUE(Game().keyboardHeld());
    // The shape's box is two by two, so anchor (4, 4) covers rows and columns 4 and 5, the middle
    // of 0 to 9.
    EXPECT_EQ(Game().keyboardAnchor(), (CellPos{4, 4}));
    EXPECT_TRUE(Shown(View().BoxAt({4, 4}).selectObj.get()));
    EXPECT_TRUE(Shown(View().BoxAt({5, 5}).selectObj.get()));
    // The anchor goes through (4, 5), (4, 6) and (5, 6) to (5, 5).
    for (engine::Key k : {engine::Key::Right, engine::Key::Right, engine::Key::Down, engine::Key::Left}) Key(k);
    EXPECT_EQ(Game().keyboardAnchor(), (CellPos{5, 5}));
    // Nine steps from column 5 would reach 14. The two-wide piece stops at 8, where its right
    // cells are in column 9.
    for (int i = 0; i < 9; ++i) Key(engine::Key::Right);  // held inside the grid
    EXPECT_EQ(Game().keyboardAnchor(), (CellPos{5, 8}));
    Key(engine::Key::Return);
    EXPECT_EQ(View().BoxAt({5, 8}).typeNow, BoxType::TYPE1);
    EXPECT_EQ(View().BoxAt({5, 9}).typeNow, BoxType::TYPE1);
    EXPECT_EQ(View().BoxAt({6, 9}).typeNow, BoxType::TYPE1);
    EXPECT_FALSE(Game().keyboardHeld());

    // Space picks the next waiting piece; Escape puts it back, and only then is it the back key.
    Key(engine::Key::Space);
    EXPECT_EQ(Ui().NowClick, ClickType::ClickType1);
    Key(engine::Key::Space);
    // The second Space lets go of the piece in slot 1 and takes the next one; slot 0 is already
    // used.
    EXPECT_EQ(Ui().NowClick, ClickType::ClickType2);
    Key(engine::Key::Escape);
    EXPECT_EQ(Ui().NowClick, ClickType::ClickTypeNone);
    EXPECT_FALSE(Ui().overlayShown());
    Wait(0.6);
    EXPECT_LT(engine::Distance(View().DicBoxPrefab[2].obj->WorldPosition(), View().DicBoxPrefab[2].StartPos), 1e-4f);
    // Nothing is held now, so the same key opens the pause window.
    Key(engine::Key::Escape);
    EXPECT_TRUE(Ui().pauseShown());
    Key(engine::Key::Return);  // Return continues
    EXPECT_FALSE(Ui().overlayShown());
}

TEST_F(Blocks1010SceneTest, PauseContinueAndBackToAMenuThatDoesNotExistYet) {
    // Replaces the engine from SetUp with one in which the menu scene is not registered.
    MakeEngine({720, 1280}, "en", false);
    StartScene();
    Tap(Ui().pauseButton);
    ASSERT_TRUE(Ui().pauseShown());
    EXPECT_FALSE(Shown(Ui().sptLose));
    Tap(Ui().btnContinue);
    EXPECT_FALSE(Ui().overlayShown());
    // The Pause key pauses and never leaves; Return continues.
    Key(engine::Key::Pause);
    ASSERT_TRUE(Ui().pauseShown());
    // Unlike Escape, a second press of this key does not leave.
    Key(engine::Key::Pause);
    EXPECT_TRUE(Ui().pauseShown());
    EXPECT_FALSE(Ui().leaving());
    Key(engine::Key::Return);
    EXPECT_FALSE(Ui().overlayShown());
    Key(engine::Key::Escape);
    Key(engine::Key::Escape);
    Wait(1);
    EXPECT_TRUE(Logged("\"MainMenu\" cannot be loaded"));
    // The save belongs to the attempt to leave, so it is logged although the menu did not load.
    EXPECT_TRUE(Logged("1010: the game is saved"));
    // The failed load takes the leaving state back, and the pause window answers the next tap.
    EXPECT_FALSE(Ui().leaving());
    EXPECT_TRUE(Ui().pauseShown());  // the game goes on
    Tap(Ui().btnContinue);
    // Read before the drop, because the index of a slot becomes -1 once its piece has landed.
    const int waiting = View().DicBoxPrefab[1].prefabRandom;
    // The board is still empty, so whatever piece the deal gave has room at the top left corner.
    Drop(1, {0, 0});
    EXPECT_EQ(View().DicBoxPrefab[1].isAdd, Shapes()[static_cast<std::size_t>(waiting)].cells.size() > 0);
}

TEST_F(Blocks1010SceneTest, ChineseTextsStayWhenTheDeviceIsChinese) {
    MakeEngine({720, 1280}, "zh_CN");
    StartScene();
    EXPECT_EQ(Text("TextScore"), "分数");
    Tap(Ui().refreshButton);
    EXPECT_EQ(Text("LabelTitle"), "刷新");
    EXPECT_EQ(Text("LabelDes"), "马上刷新方块");
    // The count stands inside the text here, not in front of it as in English, so it cannot simply
    // be put before a fixed word.
    EXPECT_EQ(Text("LabelTimes"), "剩余2次");
}

TEST_F(Blocks1010SceneTest, TheLayoutFitsEveryScreenShape) {
    for (engine::Vec2 screen : {engine::Vec2{720, 1280}, engine::Vec2{1536, 2048}, engine::Vec2{1080, 2340}, engine::Vec2{900, 2100}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        MakeEngine(screen);
        StartScene();
        // The view reaches 10 units up and down, and its width follows the screen: 720 by 1280
        // gives 5.625 to each side, 900 by 2100 about 4.29.
        const float halfWidth = 10 * screen.x / screen.y;
        const float pitch = CellWorld({0, 1}).x - CellWorld({0, 0}).x;
        // Cell positions are centres, so the outer edge of the grid lies half a pitch further out.
        EXPECT_GT(CellWorld({0, 0}).x - pitch / 2, -halfWidth);
        EXPECT_LT(CellWorld({9, 9}).x + pitch / 2, halfWidth);
        EXPECT_LT(Ui().refreshButton->WorldPosition().y + 0.7f, 10.0f);
        EXPECT_GT(Ui().refreshButton->WorldPosition().y - 0.7f, CellWorld({0, 0}).y + pitch / 2);
        for (engine::GameObject* region : Ui().regions) {
            const auto* c = region->GetComponent<engine::Collider2D>();
            // The collider's size is local, so the region's world scale is applied before it is
            // compared with world positions.
            const engine::Vec2 size = c->size.Scaled(region->WorldScale());
            EXPECT_GT(region->WorldPosition().x - size.x / 2, -halfWidth);
            EXPECT_LT(region->WorldPosition().x + size.x / 2, halfWidth);
            // A slot's touch area has to end below the bottom row, or a press could fall on both a
            // slot and a cell.
            EXPECT_LT(region->WorldPosition().y + size.y / 2, CellWorld({9, 0}).y - pitch / 2);
            EXPECT_GT(region->WorldPosition().y - size.y / 2, -10.0f);
        }
        // Every cell is found where it is drawn.
        EXPECT_EQ(Game().CheckBosIndex(CellWorld({7, 2})), (CellPos{7, 2}));
    }
}

TEST_F(Blocks1010SceneTest, EveryCompletedDropIsSavedInOneBatchAndAKillFindsIt) {
    // This store plays the disk: it stands outside the engine and lives on when Restart drops that
    // engine.
    engine::MemoryPrefs disk;
    UseStoreDouble(disk);
    StartScene();
    SetGrid(kCross);
    Deal("prefab0", "prefab0", "prefab8");
    // Starting from 7 gives 7 + 20 = 27 and shows that a clear adds to the score instead of
    // setting it.
    Game().model.Score = 7;
    // Forgets the writes made so far, so that the check below counts those of the drop.
    StoreDouble().unbatched.clear();
    Drop(0, {4, 7});
    ASSERT_EQ(Game().model.Score, 27);
    const Grid1010 after = Game().Snapshot();
    EXPECT_EQ(prefs().GetString("Serializable"), GridToText(after));
    // Slot 0 is used and slot 1 holds index 0. The remaining values are read from the view; Deal
    // gave these two slots the colours 2 and 3.
    EXPECT_EQ(prefs().GetString("prefabSerializable"), "@-1&0@0&" + std::to_string(static_cast<int>(View().DicBoxPrefab[1].boxType)) + "@" +
                                                           std::to_string(View().DicBoxPrefab[2].prefabRandom) + "&" +
                                                           std::to_string(static_cast<int>(View().DicBoxPrefab[2].boxType)));
    EXPECT_EQ(prefs().GetString("timesSerializable"), "1@2@2@2@27");
    EXPECT_TRUE(Logged("1010: the game is saved"));
    // The three texts describe one game. Written in one batch, they cannot leave a new board
    // beside old pieces or counts when the app is killed.
    for (const char* key : {"Serializable", "prefabSerializable", "timesSerializable"})
        EXPECT_EQ(StoreDouble().unbatched.count(key), 0u) << key;

    Restart();  // killed: no pause, no quit
    Create& again = StartScene();
    EXPECT_EQ(again.Snapshot(), after);
    EXPECT_EQ(again.model.Score, 27);
    EXPECT_FALSE(View().DicBoxPrefab[0].waiting());
    EXPECT_TRUE(View().DicBoxPrefab[1].waiting());
}

TEST_F(Blocks1010SceneTest, ARetryReplacesTheSavedGameAndAMemoryOnlySaveIsNotLoggedAsSaved) {
    engine::MemoryPrefs disk;
    UseStoreDouble(disk);
    bool lasting = false;
    // The double gets a pointer to the flag, so the test can change the answer later without
    // making a new engine.
    StoreDouble().lasting = &lasting;
    StartScene();
    SetGrid(kCross);
    Deal("prefab0", "prefab0", "prefab8");
    e().log().Clear();
    Drop(0, {4, 7});
    EXPECT_EQ(prefs().GetString("timesSerializable"), "1@2@2@2@20");
    // The values can be read back, but the store does not report them as lasting, so the log must
    // not claim a save.
    EXPECT_FALSE(Logged("1010: the game is saved"));
    lasting = true;

    Key(engine::Key::Escape);
    ASSERT_TRUE(Ui().pauseShown());
    Tap(Ui().btnRetry);
    Wait(0.5);
    // No drop has been made since: retry itself saves the new game, with full counts and score 0,
    // over the one that had 20.
    EXPECT_EQ(prefs().GetString("timesSerializable"), "1@2@2@2@0");
    Restart();
    Create& again = StartScene();
    EXPECT_FALSE(again.Snapshot().AnyFilled());
    EXPECT_EQ(again.model.Score, 0);
}

TEST_F(Blocks1010SceneTest, TheScoreStopsAtTheLargestInt) {
    StartScene();
    SetGrid(kCross);
    Deal("prefab0", "prefab0", "prefab8");
    // Three below the limit, so the 20 points of the clear would overflow an int; the sum stops at
    // the limit instead.
    Game().model.Score = std::numeric_limits<int>::max() - 3;
    Drop(0, {4, 7});
    EXPECT_EQ(Game().model.Score, std::numeric_limits<int>::max());
    EXPECT_EQ(prefs().GetString("timesSerializable"), "1@2@2@2@" + std::to_string(std::numeric_limits<int>::max()));
}

// The scene plays the model: from the same seed, a run of drops chosen on a bare model and
// played both on it and on the scene (by dragging) finds the same grid, pieces, counts and
// score after every drop.
TEST_F(Blocks1010SceneTest, ASeededRunOnTheSceneMatchesTheModelDropForDrop) {
    Create& game = StartScene();
    engine::Random random(1010);  // the engine's seed
    // Takes the templates of the scene's own model, so that an index means the same cells on both
    // sides.
    Game1010 mirror(game.model.templates());
    // Makes the same draws as the scene's start did. An extra draw on one side would shift the
    // deals after it, and the comparison of the slots would fail.
    mirror.OnRestart(random);
    int clears = 0;
    for (int drop = 0; drop < 40; ++drop) {
        ASSERT_EQ(game.model.slots, mirror.slots) << "drop " << drop;
        for (int slot = 0; slot < kSlotCount; ++slot)
            if (mirror.waiting(slot)) {
                // The view keeps its own index and colour for each piece, so it is compared with
                // the model as well.
                const BoxPrefab& piece = View().DicBoxPrefab[static_cast<std::size_t>(slot)];
                ASSERT_EQ(piece.prefabRandom, mirror.slots[static_cast<std::size_t>(slot)].prefabRandom) << "drop " << drop;
                ASSERT_EQ(static_cast<int>(piece.boxType), mirror.slots[static_cast<std::size_t>(slot)].colour) << "drop " << drop;
            }
        // The first waiting piece that fits, at its first anchor row by row.
        std::optional<std::pair<int, CellPos>> move;
        for (int slot = 0; slot < kSlotCount && !move; ++slot) {
            if (!mirror.waiting(slot)) continue;
            const auto& cells = mirror.CellsOf(mirror.slots[static_cast<std::size_t>(slot)].prefabRandom);
            // k counts the cells row by row: 37 is row 3, column 7. The search ends at the first
            // fit, so the move depends on the board and the pieces alone.
            for (int k = 0; k < kCellCount && !move; ++k)
                if (mirror.grid.FitsAt(cells, {k / kGridSize, k % kGridSize})) move = std::pair{slot, CellPos{k / kGridSize, k % kGridSize}};
        }
        if (!move) break;
        const auto [slot, anchor] = *move;
        // The bare model has no screen, so it is given the cells directly, as a piece dragged
        // exactly onto the anchor would find them.
        std::vector<std::optional<CellPos>> nearest;
        for (CellPos o : mirror.CellsOf(mirror.slots[static_cast<std::size_t>(slot)].prefabRandom))
            nearest.push_back(CellPos{anchor.row + o.row, anchor.col + o.col});
        // When this uses up the last piece, the model draws the next deal from its own generator,
        // as the scene does in its drop below.
        const ReleasePlan plan = mirror.Release(random, slot, nearest);
        ASSERT_TRUE(plan.landed);
        clears += plan.clear.lines.empty() ? 0 : 1;

        Drop(slot, anchor);
        ASSERT_EQ(game.Snapshot(), mirror.grid) << "drop " << drop;
        ASSERT_EQ(game.model.counts(), mirror.counts()) << "drop " << drop;
        ASSERT_EQ(game.lost(), mirror.lost) << "drop " << drop;
        // Stops only after the comparisons, so the lost position has been checked too.
        if (mirror.lost) break;
    }
    // Guards the test itself: a run without a clear would leave that part of the rules uncompared.
    EXPECT_GT(clears, 0);
    EXPECT_EQ(Text("LabelScore"), std::to_string(mirror.Score));
}
