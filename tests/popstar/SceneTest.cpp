#include "popstar/SceneFixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "popstar/PopStarModel.h"

using namespace popstartest;

namespace {

}  // namespace

TEST_F(PopStarScene, ANewGameNamesLevelOneThenTheStarsFlyInBottomRowFirst) {
    Start();
    Wait(0.2);
    EXPECT_EQ(Text("LevelLabel"), "Level: 1");
    EXPECT_EQ(Text("TargetLabel"), "Target: 1000");
    EXPECT_EQ(Text("LevelLabel1"), "Level: 1");
    EXPECT_EQ(Text("TargetLabel1"), "Target: 1000");
    EXPECT_EQ(Text("ScoreLabel"), "Score: 0");
    EXPECT_TRUE(Played("StartWindow", "StartWindow")) << "the first level is named too";
    EXPECT_EQ(Objects("star("), 0) << "the stars come after the level's name";
    EXPECT_EQ(SoundCount("PopStarstart"), 1);

    Wait(2.1);
    EXPECT_GT(Objects("fireworks_"), 0) << "fireworks two seconds into a new game";
    Wait(1.2);
    ASSERT_EQ(Objects("star("), 100);
    PopStarGamePlay& game = Game();
    // The bottom left star lands first, the top right one last.
    engine::GameObject* first = e().Find("star(0,9)");
    engine::GameObject* last = e().Find("star(9,0)");
    ASSERT_TRUE(first && last);
    Wait(1.3);
    EXPECT_NEAR(first->WorldPosition().y, game.map->GetSlot(0, 9).GetPosition().y, 1e-3);
    EXPECT_GT(last->WorldPosition().y, game.map->GetSlot(9, 0).GetPosition().y + 0.5f);
    Wait(1.5);
    for (const PopStarSlot& slot : game.map->slots) {
        const int colour = game.model.board()[static_cast<std::size_t>(IndexOf(slot.xIndex, slot.yIndex))];
        ASSERT_GE(colour, 1);
        ASSERT_TRUE(slot.Star && slot.StarItem);
        EXPECT_EQ(slot.StarItem->Star->sprite->name, "star" + std::to_string(colour));
        EXPECT_NEAR(slot.Star->WorldPosition().x, slot.GetPosition().x, 1e-3);
        EXPECT_NEAR(slot.Star->WorldPosition().y, slot.GetPosition().y, 1e-3);
        EXPECT_FALSE(slot.isSelected());
    }
    EXPECT_FALSE(game.isLevelUp);
}

TEST_F(PopStarScene, DoubleTapPreviewsTheGroupThenPopsIt) {
    PopStarGamePlay& game = StartOn(BoardOf(kGroups), 100);
    EXPECT_EQ(store.GetInt("PopStarDoubleClick", -1), -1);

    TapSlot(0, 9);
    EXPECT_EQ(store.GetInt("PopStarDoubleClick", -1), 1) << "made on first read";
    EXPECT_EQ(game.model.SelectedNumber(), 4);
    EXPECT_EQ(Text("ScoreState"), "4 Stars, Score = 80");
    EXPECT_TRUE(Played("ScoreState", "ScoreShow"));
    EXPECT_EQ(SoundCount("PopStarclick"), 1);

    // Another group moves the selection; a lone star clears it and the preview.
    TapSlot(2, 8);
    EXPECT_EQ(Text("ScoreState"), "3 Stars, Score = 45");
    EXPECT_FALSE(game.map->GetSlot(0, 9).isSelected());
    EXPECT_TRUE(game.map->GetSlot(1, 8).isSelected());
    TapSlot(2, 9);
    EXPECT_EQ(Text("ScoreState"), "");
    EXPECT_EQ(game.model.SelectedNumber(), 0);
    for (const PopStarSlot& slot : game.map->slots) EXPECT_FALSE(slot.isSelected());

    // The second tap may be on any star of the group.
    TapSlot(0, 7);
    TapSlot(1, 7);
    EXPECT_TRUE(game.map->isPoping);
    Settle();
    EXPECT_EQ(game.CurrentScore, 180);
    EXPECT_EQ(Text("ScoreLabel"), "Score: 180");
    EXPECT_EQ(SoundCount("PopStarpop"), 4);
    EXPECT_EQ(PictureOf(BoardNow()), PictureOf(BoardOf(R"(
        . . . . . . . . . .  . . . . . . . . . .  . . . . . . . . . .  . . . . . . . . . .
        . . . . . . . . . .  . . . . . . . . . .  . . . . . . . . . .  . . . . . . . . . .
        4 4 4 . . . . . . .
        2 5 3 5 . . . . . .)")));
}

TEST_F(PopStarScene, SingleTapPopsAtOnceAndALoneStarDoesNothing) {
    // Stored before the start, so the scene comes up in single-tap mode.
    store.SetInt("PopStarDoubleClick", 0);
    PopStarGamePlay& game = StartOn(BoardOf(kGroups), 100);
    TapSlot(4, 9);
    Frames(3);
    EXPECT_FALSE(game.map->isPoping);
    EXPECT_EQ(BoardNow(), BoardOf(kGroups));

    TapSlot(3, 8);
    EXPECT_TRUE(game.map->isPoping);
    EXPECT_EQ(Text("ScoreState"), "") << "no preview in single-tap mode";
    Settle();
    EXPECT_EQ(game.CurrentScore, 145);
}

TEST_F(PopStarScene, ATapDuringAPopSpeedsItUpAndActsOnceItIsOver) {
    PopStarGamePlay& game = StartOn(BoardOf(kGroups), 100);
    TapSlot(0, 9);
    TapSlot(0, 9);
    // Taken after the second tap's own frames, so the few frames that the pop has already run are
    // not counted. The limit of 0.5 s still leaves a wide gap to the 0.91 s of a pop at normal
    // speed.
    const double start = Now();
    ASSERT_TRUE(game.map->isPoping);
    TapSlot(2, 8);  // held while the 1s pop: the 4s are still at the top of their column then
    EXPECT_TRUE(game.map->SpeedUp);
    while (game.map->isPoping) Frames(1);
    EXPECT_LT(Now() - start, 0.5) << "a full sequence of four takes 0.91 s";
    Frames(4);
    // The held tap acts on its slot as the board stands after the shift: the 4s moved left.
    EXPECT_EQ(Text("ScoreState"), "3 Stars, Score = 45");
    EXPECT_TRUE(game.map->GetSlot(0, 8).isSelected());
    EXPECT_FALSE(game.map->SpeedUp);
}

TEST_F(PopStarScene, ThePausePanelSwitchesTheTapModeAndClosesAgain) {
    PopStarGamePlay& game = StartOn(BoardOf(kGroups), 100);
    Tap("PauseButton");
    EXPECT_TRUE(Played("PauseButton", "btnClicked"));
    EXPECT_TRUE(game.isPaused());
    Wait(0.25);
    ASSERT_TRUE(Shown("PausePanel"));
    EXPECT_EQ(e().Find("PausePanel")->parent(), e().Find("UI Root"));
    EXPECT_EQ(e().Find("PausePanel")->localScale, (engine::Vec2{100, 100}));
    EXPECT_EQ(store.GetInt("PopStarBestRecord", -1), 0) << "made on first read";
    EXPECT_EQ(Text("labelRecord"), "0");
    EXPECT_EQ(Text("LabelClick"), "Double Tap to Pop");
    EXPECT_EQ(e().Find("btnClick")->GetComponent<engine::SpriteRenderer>()->sprite->name, "DoubleClick");
    EXPECT_EQ(native_->CountOf("ShowInt"), 1);

    // The board takes no taps while the panel is open.
    TapSlot(0, 9);
    EXPECT_EQ(game.model.SelectedNumber(), 0);

    Tap("btnClick");
    EXPECT_TRUE(Played("btnClick", "btnClicked"));
    EXPECT_EQ(store.GetInt("PopStarDoubleClick"), 0);
    EXPECT_EQ(Text("LabelClick"), "Tap to Pop");
    EXPECT_EQ(e().Find("btnClick")->GetComponent<engine::SpriteRenderer>()->sprite->name, "oneClick");

    Tap("PauseClose");
    EXPECT_FALSE(game.isPaused());
    Wait(0.6);
    EXPECT_FALSE(Shown("PausePanel"));
    TapSlot(3, 8);  // single-tap now
    EXPECT_TRUE(game.map->isPoping);
}

TEST_F(PopStarScene, TheBackKeyPausesAndPressedAgainLeavesForTheMenu) {
    PopStarGamePlay& game = StartOn(BoardOf(kGroups), 1500);
    Key(engine::Key::Escape);
    EXPECT_TRUE(game.isPaused());
    Wait(0.3);
    EXPECT_TRUE(Shown("PausePanel"));
    Key(engine::Key::Escape);
    EXPECT_FALSE(game.enableTouch);
    EXPECT_TRUE(Logged("PopStar State Saved"));
    Wait(0.5);
    EXPECT_TRUE(Shown("MenuMarker"));
    EXPECT_EQ(store.GetInt("PopStarGameState"), 1);
    EXPECT_EQ(store.GetInt("PopStarBestRecord"), 1500) << "a score that beats the best is kept when the player leaves";
}

TEST_F(PopStarScene, WithoutAMenuTheGameLogsItAndGoesOn) {
    Save(1, 1500, BoardOf(kGroups));
    Start({.withMenu = false});
    Wait(2.3);
    Key(engine::Key::Escape);
    Wait(0.3);
    Tap("btnExit");
    Wait(0.6);
    EXPECT_TRUE(Logged("scene \"MainMenu\" cannot be loaded"));
    EXPECT_TRUE(Game().enableTouch);
    // It plays on, and a kill now finds the game as it stands.
    EXPECT_EQ(store.GetInt("PopStarGameState"), 1);
    EXPECT_EQ(store.GetString("PopStarSlots"), ToSlots(BoardOf(kGroups)));
    Tap("btnContinue");
    TapSlot(0, 9);
    EXPECT_EQ(Game().model.SelectedNumber(), 4);
}

TEST_F(PopStarScene, ReachingTheTargetShowsTheBadgeAndTheNextLevelFollowsOnTheSameScore) {
    PopStarGamePlay& game = StartOn(PairAnd(3), 990);
    EXPECT_FALSE(Shown("StageClear"));
    TapSlot(0, 9);
    TapSlot(0, 9);
    Wait(1);
    EXPECT_EQ(game.CurrentScore, 1010);
    EXPECT_TRUE(Shown("StageClear"));
    EXPECT_TRUE(Played("StageClear", "StageClearShow"));
    EXPECT_EQ(SoundCount("PopStarstageclear"), 1);
    // Three stars left: the bonus label counts them, then 1820 points fly to the score.
    Wait(2.0);
    EXPECT_EQ(Text("BonusState"), "3 stars left, Add score = 1820");
    Wait(2.2);
    EXPECT_TRUE(game.isLevelUp);
    EXPECT_EQ(game.currentLevel(), 2);
    EXPECT_EQ(game.CurrentScore, 2830);
    Wait(0.3);
    EXPECT_EQ(Text("LevelLabel"), "Level: 2");
    EXPECT_EQ(Text("TargetLabel"), "Target: 3000");
    EXPECT_TRUE(Played("StartWindow", "StartWindow"));
    // The bonus label went out of sight with its last text; its wide banner must not reach
    // into the left edge through the next level.
    EXPECT_FALSE(e().FindIncludingInactive("BonusBanner")->GetComponent<engine::SpriteRenderer>()->enabled);
    Wait(1);
    TapSlot(0, 9);  // taps wait for the level's set-up
    EXPECT_EQ(game.model.SelectedNumber(), 0);
    Wait(2.5);
    EXPECT_FALSE(Shown("StageClear")) << "2830 is short of the new target";
    Wait(2);
    EXPECT_FALSE(game.isLevelUp);
    EXPECT_EQ(Objects("star("), 100);
    EXPECT_EQ(game.CurrentScore, 2830);
}

// The card stays until the player acts: a tap in the moment it comes up was aimed at the
// last stars and does not skip it; later a tap or Return starts anew.
TEST_F(PopStarScene, TheGameOverCardStaysUntilATapOrAKeyAfterItCameUp) {
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "Return" : "tap");
        PopStarGamePlay& game = StartOn(PairAnd(12), 200);
        TapSlot(0, 9);
        TapSlot(0, 9);
        for (int frame = 0; frame < 600 && !game.isGameOver(); ++frame) Frames(1);
        ASSERT_TRUE(game.isGameOver());
        TapAt({0, 0});
        Wait(10);
        ASSERT_TRUE(Shown("GameOver")) << "the card went by with a tap meant for the stars";
        e().CreateObject("OldSceneMarker");
        if (key)
            Key(engine::Key::Return);
        else
            TapAt({0, 0});
        Frames(2);
        EXPECT_FALSE(Shown("OldSceneMarker")) << "the scene was loaded again";
        EXPECT_FALSE(Game().isGameOver());
    }
}

TEST_F(PopStarScene, EndingALevelBelowItsTargetEndsTheGameAndTheNextTapStartsAnew) {
    PopStarGamePlay& game = StartOn(PairAnd(12), 200);
    TapSlot(0, 9);
    TapSlot(0, 9);
    Settle();
    Wait(5);
    EXPECT_TRUE(game.isGameOver());
    EXPECT_EQ(game.CurrentScore, 220) << "no bonus for 12 stars left";
    ASSERT_TRUE(Shown("GameOver"));
    EXPECT_EQ(Text("FinalScore"), "220");
    EXPECT_EQ(store.GetInt("PopStarBestRecord"), 220);
    EXPECT_EQ(SoundCount("PopStargameover"), 1);
    EXPECT_EQ(native_->CountOf("ShowInt"), 1);

    e().CreateObject("OldSceneMarker");
    TapAt({0, 0});
    Frames(2);
    EXPECT_FALSE(Shown("GameOver"));
    EXPECT_FALSE(Shown("OldSceneMarker")) << "the scene was loaded again";
    PopStarGamePlay& fresh = Game();
    EXPECT_FALSE(fresh.isGameOver());
    EXPECT_EQ(fresh.currentLevel(), 1);
    EXPECT_EQ(fresh.CurrentScore, 0);
}

// The sizes 8, 12, 16 and 20 each bring a different praise, and 7 falls just short of the first.
TEST_F(PopStarScene, ThePraiseFollowsTheSizeOfTheGroup) {
    const struct {
        int stars;
        const char* picture;  // empty: no praise
        const char* words;
    } cases[] = {{7, "", ""}, {8, "combo_good", "Good!"}, {12, "combo_cool", "Cool!"}, {16, "combo_awesome", "Awesome!"}, {20, "combo_fantastic", "Fantastic!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars");
        // A column group of the bottom rows, the rest lone stars.
        Board board = LoneStars(30, 3);
        // Fills columns 0 to 2 from the bottom, three to a row: 8 stars take rows 9 and 8 and two
        // places of row 7. The first star is at (0,9), the slot tapped below, and the 2s and 3s
        // from column 3 on do not join the 4s.
        for (int i = 0; i < c.stars; ++i) board[IndexOf(i % 3, kRows - 1 - i / 3)] = 4;
        store.SetInt("PopStarDoubleClick", 0);
        PopStarGamePlay& game = StartOn(board, 2000);
        TapSlot(0, 9);
        ASSERT_TRUE(game.map->isPoping);
        // Stars pop one every 0.1 s, so the wait grows with the group: 1.9 s for 8 stars, 3.1 s
        // for 20.
        Wait(c.stars * 0.1 + 1.1);
        if (*c.picture) {
            ASSERT_TRUE(Shown("Applause"));
            EXPECT_EQ(e().Find("Applause")->GetComponent<engine::SpriteRenderer>()->sprite->name, c.picture);
            EXPECT_EQ(Text("ApplauseText"), c.words);
            Wait(2.2);
            EXPECT_GT(Objects("fireworks_"), 0);
        } else {
            EXPECT_FALSE(Shown("Applause"));
        }
    }
}

TEST_F(PopStarScene, ArrowKeysMoveACursorAndSpaceOrReturnTapIt) {
    PopStarGamePlay& game = StartOn(BoardOf(kGroups), 100);
    EXPECT_FALSE(Shown("Cursor"));
    Key(engine::Key::Down);  // the first arrow only shows the cursor
    ASSERT_TRUE(Shown("Cursor"));
    EXPECT_EQ(game.cursorY, 5);
    // Row 5 is four steps above row 9, so the last two presses must change nothing.
    for (int i = 0; i < 6; ++i) Key(engine::Key::Down);
    for (int i = 0; i < 6; ++i) Key(engine::Key::Left);
    EXPECT_EQ(game.cursorX, 0);
    EXPECT_EQ(game.cursorY, 9) << "the cursor stops at the board's edge";
    const engine::Vec2 at = e().Find("Cursor")->WorldPosition();
    EXPECT_NEAR(at.x, SlotPoint(0, 9).x, 1e-4);
    EXPECT_NEAR(at.y, SlotPoint(0, 9).y, 1e-4);
    // Both keys tap the cursor's slot: in double-tap mode Space gives the preview and Return, as
    // the second tap, starts the pop.
    Key(engine::Key::Space);
    EXPECT_EQ(Text("ScoreState"), "4 Stars, Score = 80");
    Key(engine::Key::Return);
    EXPECT_TRUE(game.map->isPoping);
    Settle();
    EXPECT_EQ(game.CurrentScore, 180);
}

TEST_F(PopStarScene, TheBoardFitsEachScreenShape) {
    const struct {
        const char* name;
        engine::Vec2 screen;
        float starScale, delta, yOffset;
        engine::Vec2 pauseButton;
        float panelScale;
    } cases[] = {
        {"phone", {720, 1280}, 1, 1.08f, 2.5f, {-4.55f, 5.3f}, 100},
        {"tablet", {1536, 2048}, 1.25f, 1.35f, 5, {-4.25f, 6}, 100},
        {"full", {1080, 2160}, 0.88f, 0.9504f, 3, {-4, 5.36f}, 88},
        {"long", {1080, 2340}, 0.8f, 0.864f, 3, {-3.8f, 5}, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PopStarGamePlay& game = StartOn(BoardOf(kGroups), 100, 1, {.screen = c.screen});
        EXPECT_FLOAT_EQ(game.StarScale, c.starScale);
        EXPECT_NEAR(game.geometry.delta, c.delta, 1e-4);
        EXPECT_NEAR(game.geometry.xOffset, -4.5f * c.delta, 1e-4);
        EXPECT_FLOAT_EQ(game.geometry.yOffset, c.yOffset);
        EXPECT_EQ(e().Find("PauseButton")->localPosition, c.pauseButton);
        EXPECT_NEAR(e().Find("background")->localScale.x, c.screen.x / c.screen.y * 16 / 9, 1e-4);
        const float s = c.starScale * 1.6875f;
        EXPECT_EQ(e().Find("star(9,9)")->Find("Star")->localScale, (engine::Vec2{s, s}));
        // Every tap on a star's centre reaches that star.
        TapSlot(1, 8);
        EXPECT_EQ(game.model.SelectedNumber(), 3);
        TapSlot(4, 9);
        EXPECT_EQ(game.model.SelectedNumber(), 0);
        Key(engine::Key::Escape);
        Wait(0.3);
        EXPECT_EQ(e().Find("PausePanel")->localScale, (engine::Vec2{c.panelScale, c.panelScale}));
        // The score label's place decides where the flying scores go.
        const engine::Vec2 score = e().Find("ScoreLabel")->WorldPosition();
        EXPECT_EQ(game.ScoreLabelPosistion, (score + engine::Vec2{0, -5.5f}));
        EXPECT_LT(score.y, 10) << "the score is on the screen";
    }
    EXPECT_EQ(e().Find("BlockState")->WorldPosition(), (engine::Vec2{0, 0})) << "phones keep the bar where it is";
}

TEST_F(PopStarScene, ChineseTextsOnTheBoard) {
    PopStarGamePlay& game = StartOn(PairAnd(2), 100, 1, {.language = "zh_CN"});
    EXPECT_EQ(Text("LevelLabel"), "关卡:1");
    EXPECT_EQ(Text("TargetLabel"), "目标:1000");
    EXPECT_EQ(Text("ScoreLabel"), "当前分数:\r\n100");
    TapSlot(0, 9);
    EXPECT_EQ(Text("ScoreState"), "2个星星20分");
    TapSlot(0, 9);
    // Long enough for the bonus text to appear but not for its points to land: the score is 100 +
    // 20, still without the 1920.
    Wait(2.2);
    EXPECT_EQ(Text("BonusState"), "剩余2个星星 1920分");
    EXPECT_EQ(game.CurrentScore, 120);
}

namespace {

// What the scene shows of the board, as a picture: the colour of the star object that stands in
// each slot, '.' where none does (or one that shows nothing).
std::string ShownBoard(PopStarGamePlay& game) {
    Board shown{};
    for (const PopStarSlot& slot : game.map->slots) {
        const engine::GameObject* star = slot.Star.get();
        if (!star || star->destroyed() || !slot.StarItem || !slot.StarItem->Star->sprite) continue;
        const engine::Vec2 at = star->WorldPosition(), home = slot.GetPosition();
        if (std::abs(at.x - home.x) > 1e-3f || std::abs(at.y - home.y) > 1e-3f) return "a star off its slot";
        const std::string& name = slot.StarItem->Star->sprite->name;
        shown[static_cast<std::size_t>(IndexOf(slot.xIndex, slot.yIndex))] = name.back() - '0';
    }
    return PictureOf(shown);
}

}  // namespace

// The scene plays the model: the same seed deals the same board, and a seeded run of moves on
// a model of its own and on the scene finds the same board on the screen and the same score on
// its label after every pop, to the level's end and its bonus.
TEST_F(PopStarScene, ASeededRunOnTheSceneMatchesTheModelPopForPop) {
    Start();
    Wait(6);  // the deal, the start window and the stars' flight
    engine::Random random(seed);
    PopStarModel model;
    model.Deal(random);
    ASSERT_EQ(ShownBoard(Game()), PictureOf(model.board()));
    engine::Random choices(5);
    for (int pop = 0; model.CanContinue(); ++pop) {
        std::vector<int> poppable;
        for (int i = 0; i < kSlots; ++i)
            if (HasEqualNeighbour(model.board(), i)) poppable.push_back(i);
        const int at = poppable[static_cast<std::size_t>(choices.Range(0, static_cast<int>(poppable.size())))];
        model.Select(at);
        const bool goesOn = model.Pop().canContinue;

        TapSlot(ColumnOf(at), RowOf(at));  // select
        TapSlot(ColumnOf(at), RowOf(at));  // pop
        Settle();
        if (!goesOn) break;  // the level's end takes the rest
        ASSERT_EQ(ShownBoard(Game()), PictureOf(model.board())) << "pop " << pop;
        ASSERT_EQ(Game().CurrentScore, model.score()) << "pop " << pop;
        ASSERT_EQ(Text("ScoreLabel"), "Score: " + std::to_string(model.score())) << "pop " << pop;
    }
    model.EndLevel();
    EXPECT_EQ(Game().CurrentScore, model.score());
    EXPECT_EQ(Text("ScoreLabel"), "Score: " + std::to_string(model.score()));
    EXPECT_EQ(Game().isGameOver(), !model.Passed());
    EXPECT_GT(model.score(), 0);
}
