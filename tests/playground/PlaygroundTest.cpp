/*
 * Follows one level from loading to its end and out again: dealing, the clock, pausing, selecting
 * and linking, combo and grass coins, the win and failed panels, and the way on to the next scene.
 * MakeEngine() sets up the profile and Start() deals the board; NoGrass() needs that board, so
 * StartEasy() calls them in this order. The waits are part of what is checked: a look shortly
 * before and shortly after a delay tells which step has run. Play() has to be fetched again after
 * a scene change, since the old play goes with its scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "PlayFixture.h"
#include "profile/StoreDouble.h"
#include "link/BoardText.h"
#include "link/StateNames.h"
#include "link/ToolBar.h"
#include "link/WinPanel.h"

namespace orchard {
namespace {

using testing::LevelBlock;

// Easy 1 and 2: four by four, 16 fruits of four kinds; a minute, stars below 40 and 25 s.
class PlaygroundTest : public testing::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // Level 3 has the limits 3, 2 and 1 s instead of a minute, so that its clock can run out
        // within a short wait.
        WriteLevels("Easy1", LevelBlock(1, 4, 4) + LevelBlock(2, 4, 4) + LevelBlock(3, 4, 4, "", 3, 2, 1));
    }
    void StartEasy(int level, std::uint64_t seed = 1) {
        MakeEngine(1, level, seed);
        AddLevelSelect();
        Start();
        NoGrass();
    }
    // Grass pays coins of its own; these tests count combo coins apart.
    void NoGrass() {
        for (Slot& s : Board().Slots)
            if (s.isSpecial == Slot::kGrass) s.isSpecial = Slot::kPlain;
    }
    bool AtLevelSelect() { return e().Find("LevelSelectMarker") != nullptr; }
    // Null both when the play has no pool and when the panel has not been put into it, which is
    // how a test can tell that a panel is still to come.
    engine::GameObject* InPool(const char* name) {
        engine::GameObject* pool = Play().PanelPool.get();
        return pool ? pool->Find(name) : nullptr;
    }
};

TEST_F(PlaygroundTest, StartsTheProfilesLevelWithItsBarMarkersAndCountersThenDeals) {
    MakeEngine(1, 2, 3);
    profile().SetMyCoin(250);
    e().scenes().LoadNow("Playground");
    // Two frames in, the toolbar is filled from the profile and the level text, but nothing is
    // dealt yet: the map stays null until the wait below.
    Frames(2);
    Playground& play = Play();
    EXPECT_EQ(play.State, GameState::WaitingForStart);
    EXPECT_EQ(play.map, nullptr);
    EXPECT_EQ(play.levelString, "easy2");
    ToolBar& bar = *play.toolbar;
    EXPECT_EQ(bar.LevelLabel->text, "2");
    EXPECT_EQ(bar.MyCoinLabel->text, "250");
    // A time used of t seconds lies at (0.5 - t / 60) * 1524 from the middle, so it runs from the
    // right end to the left. 40 s gives -254 and 25 s gives +127.
    EXPECT_FLOAT_EQ(bar.Star2->localPosition.x, (0.5f - 40.0f / 60) * 1524);
    EXPECT_FLOAT_EQ(bar.Star3->localPosition.x, (0.5f - 25.0f / 60) * 1524);
    // On a 9:16 phone the bar is 3:4 art squeezed to 0.75 across and sqrt(0.75) down.
    EXPECT_NEAR(bar.gameObject().localScale.x, 0.75f, 1e-5f);
    EXPECT_NEAR(bar.gameObject().localScale.y, std::sqrt(0.75f), 1e-5f);
    Wait(0.1);
    EXPECT_EQ(play.State, GameState::Playing);
    ASSERT_NE(play.map, nullptr);
    EXPECT_EQ(play.map->remainingBlocks, 16);
    Wait(1);
    EXPECT_NEAR(play.TimeLeft(), 60 - 1.0, 0.05);
    EXPECT_NEAR(play.ProgressBarMask->size.x, play.TimeLeft() / 60 * 1524, 1e-3);
    // Fruits are drawn at the size of their cells: FS 150 against the art's 192.
    for (const Slot& s : play.map->Slots) {
        ASSERT_TRUE(s.Fruit);
        EXPECT_NEAR(s.Fruit->gameObject().WorldScale().x, 150.0f / 192, 1e-5f);
    }
}

TEST_F(PlaygroundTest, TheClockRunningOutLosesTheLevelAndStoresNothing) {
    MakeEngine(1, 3);
    AddLevelSelect();
    Playground& play = Start();
    Wait(2);
    EXPECT_EQ(play.State, GameState::GameOver);
    EXPECT_EQ(play.TimeLeft(), 0);
    engine::GameObject* panel = InPool("FailedPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->FindDescendant("btnTimeIAP")->activeSelf());  // this channel sells no coins
    EXPECT_EQ(CountPlayed("failed"), 1);
    EXPECT_EQ(native().CountOf("ShowInt"), 1);
    Wait(1.5);
    for (const Slot& s : Board().Slots) {
        if (!s.Fruit) continue;
        EXPECT_LT(s.Fruit->gameObject().WorldPosition().y, s.Position.y - 1);
        EXPECT_FALSE(s.Seg->activeSelf());
    }
    EXPECT_EQ(Record(1, 3), 0);
    EXPECT_EQ(profile().MaxLevelMode1(), 1);
    TapNamed("btnBack");
    Wait(0.6);
    EXPECT_TRUE(AtLevelSelect());
}

TEST_F(PlaygroundTest, PauseStopsTheClockAndHidesTheBoardUntilContinued) {
    StartEasy(1);
    Playground& play = Play();
    TapNamed("btnPause");
    EXPECT_EQ(play.State, GameState::Paused);
    const float stopped = play.TimeLeft();
    Wait(3);
    EXPECT_EQ(play.TimeLeft(), stopped);
    engine::Ref<engine::GameObject> panel(e().Find("PausedPanel"));
    ASSERT_TRUE(panel);
    // Hidden here means moved away: at least 13 of the 16 fruits must be more than half a unit
    // from their cells. Not all need be, as a fruit may happen to end near its own.
    int away = 0;
    for (const Slot& s : Board().Slots)
        away += engine::Distance(s.Fruit->gameObject().WorldPosition(), s.Position) > 0.5f;
    EXPECT_GT(away, 12);
    // Presses on the board do nothing while paused (the top right cell lies clear of the buttons).
    TapCell(Board().Slots.back());
    EXPECT_EQ(play.selected, nullptr);

    TapNamed("btnContinue");
    Wait(0.6);
    EXPECT_EQ(play.State, GameState::Playing);
    EXPECT_TRUE(Played(panel.get(), "PanelHide"));
    Wait(0.7);
    for (const Slot& s : Board().Slots)
        EXPECT_LT(engine::Distance(s.Fruit->gameObject().WorldPosition(), s.Position), 1e-3f);
    EXPECT_LT(play.TimeLeft(), stopped);
    // The back key pauses and continues the same way.
    Key(engine::Key::Escape);
    EXPECT_EQ(play.State, GameState::Paused);
    Wait(0.6);
    Key(engine::Key::Escape);
    Wait(0.6);
    EXPECT_EQ(play.State, GameState::Playing);
}

TEST_F(PlaygroundTest, ContinuingWithinTheHalfSecondLeavesNoPanelOverAGame) {
    StartEasy(1);
    Key(engine::Key::Escape);
    // Six frames stay inside the half second before the panel comes. The wait after the second
    // press runs well past it, so a panel still due would have shown up by then.
    Frames(6);
    Key(engine::Key::Escape);
    Wait(1.5);
    EXPECT_EQ(Play().State, GameState::Playing);
    EXPECT_EQ(e().Find("PausedPanel"), nullptr);
    for (const Slot& s : Board().Slots)
        EXPECT_LT(engine::Distance(s.Fruit->gameObject().WorldPosition(), s.Position), 1e-3f);
}

TEST_F(PlaygroundTest, AWinsRecordAndTheLevelItOpensPersistTogether) {
    engine::MemoryPrefs disk;
    auto store = std::make_unique<storetest::StoreDouble>(disk);
    // The reference is taken before the store is moved away; moving the unique_ptr does not move
    // the object, so it stays valid while the engine keeps the store.
    storetest::StoreDouble& watched = *store;
    nextPrefs_ = std::move(store);
    StartEasy(1);
    watched.unbatched.clear();
    ClearBoard(0.5);
    ASSERT_EQ(Play().State, GameState::GameOver);
    EXPECT_EQ(profile().MaxLevelMode1(), 2);
    EXPECT_EQ(disk.GetInt("MaxLevelMode1"), 2);
    for (const char* key : {"RecordMode1", "MaxLevelMode1"}) EXPECT_EQ(watched.unbatched.count(key), 0u) << key;
}

TEST_F(PlaygroundTest, AWinIsStoredWhenTheLastPairGoesAndKeptByAQuickBackKey) {
    StartEasy(1);
    Playground& play = Play();
    ClearBoard(0.5);
    EXPECT_EQ(play.State, GameState::GameOver);
    ASSERT_TRUE(play.result().has_value());
    // Stored at once, before the panel's second.
    EXPECT_EQ(Record(1, 1), play.result()->record);
    EXPECT_EQ(profile().MaxLevelMode1(), 2);
    // The stored text keeps the records in level order, parted by semicolons, so the part before
    // the first one is level 1's.
    EXPECT_EQ(StoredRecords(1).substr(0, StoredRecords(1).find(';')), std::to_string(play.result()->record));
    EXPECT_EQ(InPool("WinPanelFrame"), nullptr);
    // Copied, because leaving destroys the play scene and play with it.
    const std::int32_t record = play.result()->record;
    Key(engine::Key::Escape);
    Wait(0.7);
    EXPECT_TRUE(AtLevelSelect());  // the play scene is gone, its result stays
    EXPECT_EQ(Record(1, 1), record);
}

TEST_F(PlaygroundTest, TheWinPanelShowsStarsTimeComboAndScore) {
    StartEasy(1);
    Playground& play = Play();
    ClearBoard(0.5);
    Wait(1.1);
    engine::GameObject* panel = InPool("WinPanelFrame");
    ASSERT_NE(panel, nullptr);
    auto* win = panel->GetComponent<WinPanel>();
    const LevelResult& r = *play.result();
    EXPECT_EQ(win->timeUsed->text, SecondsText(r.timeUsed()) + " Sec");
    EXPECT_EQ(win->Score->text, std::to_string(r.score));
    EXPECT_EQ(win->ComboNumber->text, std::to_string(play.combo.TotalCombo));
    EXPECT_EQ(r.stars, 3);  // eight links of half a second and the drop-in: well below 25 s
    EXPECT_GT(play.combo.TotalCombo, 0);
    Wait(1.5);
    EXPECT_EQ(win->starFxController->shown(), r.stars);
    EXPECT_TRUE(Played(panel->FindDescendant("Star3"), std::string(kStarState)));
    EXPECT_EQ(CountPlayed("win"), 1);
}

TEST_F(PlaygroundTest, ABetterRecordReplacesTheStoredOneAndAWorseKeepsIt) {
    StartEasy(2);
    (*profile().RecordsOf(1))[1] = 3999999;  // better than any win
    // Winning level 2 can open only level 3, which lies below 9, so the highest level must stay.
    // The records are counted from index 0, hence [1] for level 2 above.
    profile().SetMaxLevelMode1(9);
    ClearBoard(0.5);
    EXPECT_EQ(Record(1, 2), 3999999);
    EXPECT_EQ(profile().MaxLevelMode1(), 9);                         // replaying level 2 opens nothing
    EXPECT_NE(StoredRecords(1).find("3999999"), std::string::npos);  // the mode's records are saved all the same
}

TEST_F(PlaygroundTest, NextGoesOnOnceHoweverQuicklyItIsPressed) {
    StartEasy(1);
    ClearBoard(0.5);
    Wait(1.1);
    // Held before the taps so that its animator can be asked for the number of clicks: the button
    // state must have been played once, not twice.
    engine::Ref<engine::GameObject> next(e().Find("btnNext"));
    TapNamed("btnNext");
    TapNamed("btnNext");
    Key(engine::Key::Escape);
    // The second press and the back key are ignored once the way out has begun.
    const auto& clicks = next->GetComponent<engine::Animator>()->played();
    EXPECT_EQ(std::count(clicks.begin(), clicks.end(), std::string(kButtonState)), 1);
    EXPECT_TRUE(Play().leaving());
    Wait(0.6);
    EXPECT_FALSE(AtLevelSelect());
    EXPECT_EQ(profile().CurrentLevel(), 2);
    Wait(0.2);
    EXPECT_EQ(Play().level(), 2);
}

TEST_F(PlaygroundTest, RetryPlaysTheLevelAgain) {
    StartEasy(1);
    // A retried level has the same number as before, so the level alone cannot prove a reload.
    // This object belongs to the old scene and goes with it.
    e().CreateObject("OldSceneMarker");
    TapNamed("btnPause");
    Wait(0.6);
    TapNamed("btnRetry");
    Wait(0.7);
    EXPECT_EQ(e().Find("OldSceneMarker"), nullptr);
    EXPECT_EQ(Play().level(), 1);
    EXPECT_EQ(profile().CurrentLevel(), 1);
}

TEST_F(PlaygroundTest, AfterTheLastLevelNextGoesToTheLevelChooser) {
    std::string text;
    for (int level = 91; level <= 100; ++level) text += LevelBlock(level, 4, 4);
    WriteLevels("Easy10", text);
    StartEasy(100);
    ClearBoard(0.5);
    // A win stores the level it opens, here 100 + 1. Levels end at 100, so 101 only marks the last
    // one as won, and the next button leaves CurrentLevel at 100.
    EXPECT_EQ(profile().MaxLevelMode1(), 101);
    Wait(1.1);
    TapNamed("btnNext");
    Wait(0.6);
    EXPECT_TRUE(AtLevelSelect());
    EXPECT_EQ(profile().CurrentLevel(), 100);
}

// No chooser is added here, so the load fails. Leaving must be taken back when that happens; while
// leaving() is true further presses are ignored, and the player would be stuck on the panel.
TEST_F(PlaygroundTest, BackToAMissingChooserLeavesTheButtonsWorking) {
    MakeEngine(1, 1);
    Start();
    ClearBoard(0.5);
    Wait(1.1);
    TapNamed("btnBack");
    Wait(0.6);
    EXPECT_TRUE(e().log().Contains("\"LevelSelect\" cannot be loaded"));
    EXPECT_FALSE(Play().leaving());
    e().CreateObject("OldSceneMarker");
    TapNamed("btnRetry");
    Wait(0.7);
    EXPECT_EQ(e().Find("OldSceneMarker"), nullptr);  // a new attempt
}

TEST_F(PlaygroundTest, QuickLinksFormAChainThatIsPaidOnceItRests) {
    StartEasy(1);
    Playground& play = Play();
    LinkAPair(1.5);
    EXPECT_EQ(play.combo.nCombo, 0);
    // One link alone leaves nCombo at 0; the second makes it 2. The waits set the gaps: 1.5 s
    // still extends a chain, and the third link below also comes 1.5 s after the second, 1.0 from
    // here and 0.5 between its two taps.
    LinkAPair(1.0);
    EXPECT_EQ(play.combo.nCombo, 2);
    EXPECT_EQ(play.ComboNumber->text, "+2");
    EXPECT_TRUE(play.ComboText->activeSelf());
    EXPECT_TRUE(Played(play.ComboGameObject.get(), "ComboShown"));
    // A selection in between does not count as a link: the next link still comes in time.
    auto [a, b] = FindPair();
    TapCell(*a);
    Wait(0.5);
    TapCell(*b);
    EXPECT_EQ(play.ComboNumber->text, "+3");
    // The count waits for the reward before it, then rests its 2.1 s.
    Wait(3.3);
    EXPECT_EQ(play.combo.nCombo, 0);
    EXPECT_EQ(play.combo.TotalCombo, 3);
    EXPECT_EQ(play.AddCoinNumber->text, "+2");
    EXPECT_EQ(play.AddCoinText->text, "Combo +3");  // the first Easy levels say what it was for
    // A chain pays one coin fewer than its links: 3 links give 2. The profile has the coins
    // already, while CoinLabel catches up during the wait that follows.
    EXPECT_EQ(profile().MyCoin(), 2);
    EXPECT_TRUE(Played(play.goAddCoin.get(), std::string(kCoinRewardState)));
    Wait(1.6);
    EXPECT_EQ(play.CoinLabel->text, "2");
    EXPECT_EQ(profile().MyCoin(), 2);
}

TEST_F(PlaygroundTest, AChainEndedByASlowLinkIsStillPaid) {
    StartEasy(1);
    Playground& play = Play();
    LinkAPair(0);
    LinkAPair(0);
    EXPECT_EQ(play.combo.nCombo, 2);
    // The next link comes after the chain's time but before its count is done.
    Wait(1.95);
    // The gap of 1.95 s lies between two limits: too long to extend the chain, yet short of the
    // 2.1 s after which it would be paid by itself. The old chain, 2 links for 1 coin, must not be
    // lost when this link starts anew.
    LinkAPair(0);
    EXPECT_EQ(play.combo.nCombo, 0);
    EXPECT_EQ(play.combo.TotalCombo, 2);
    Wait(3);
    EXPECT_EQ(profile().MyCoin(), 1);
}

TEST_F(PlaygroundTest, TheChainTheWinClosesIsPaidAtOnce) {
    StartEasy(1);
    Playground& play = Play();
    ClearBoard(0.3);
    EXPECT_EQ(play.State, GameState::GameOver);
    // Every link after the first extended one chain: 8 links, 7 coins, all paid with the win.
    EXPECT_EQ(play.combo.TotalCombo, 8);
    EXPECT_EQ(profile().MyCoin(), 7);
    // The score is 100 for each star, the square of the whole seconds left and 10 for each of the
    // 8 combo links. The casts drop the fraction before squaring: with 3 stars and 55.9 s left it
    // is 300 + 55 * 55 + 80 = 3405.
    EXPECT_EQ(play.result()->score,
              play.result()->stars * 100 +
                  static_cast<int>(play.millisLeft() / 1000) * static_cast<int>(play.millisLeft() / 1000) + 80);
    // Longer than the rest after which a chain is paid by itself, so a second payment would show.
    Wait(4);
    EXPECT_EQ(profile().MyCoin(), 7);  // and never twice
}

TEST_F(PlaygroundTest, TheGapBetweenLinksIsGameTimeNotTheWallClock) {
    MakeEngine(1, 1);
    auto wall = std::make_unique<engine::FixedWallClock>(engine::LocalDateTime{2024, 5, 1, 12, 0, 0});
    engine::FixedWallClock* clock = wall.get();
    e().SetWallClock(std::move(wall));
    Start();
    NoGrass();
    LinkAPair(2.5);
    // By the wall clock the next link would come before the last one and the gap would look short.
    // By game time it is 2.5 s, too long for a chain.
    clock->Set({2024, 5, 1, 11, 0, 0});  // set back an hour
    LinkAPair(0);
    EXPECT_EQ(Play().combo.nCombo, 0);
    EXPECT_FALSE(Play().ComboText->activeSelf());
}

TEST_F(PlaygroundTest, GrassPaysAtOnceAndTheCounterFollowsTheFlyingCoins) {
    MakeEngine(1, 1);
    Start();
    NoGrass();
    auto [a, b] = FindPair();
    a->isSpecial = b->isSpecial = Slot::kGrass;
    // Worked out before the taps, because the pay depends on the time left. Both cells of the pair
    // are grass, so it is paid twice. NoGrass() above removed the dealt grass, so no other cell
    // adds coins.
    const int each = GrassCoins(Play().TimeLeft(), 60);
    TapCell(*a);
    TapCell(*b);
    EXPECT_EQ(profile().MyCoin(), 2 * each);
    EXPECT_EQ(Play().AddCoinNumber->text, "+" + std::to_string(2 * each));
    EXPECT_EQ(Play().AddCoinText->text, "Lawn Bonus");
    EXPECT_EQ(Play().CoinLabel->text, "0");
    Wait(1.6);
    EXPECT_EQ(Play().CoinLabel->text, std::to_string(2 * each));
}

TEST_F(PlaygroundTest, TouchesOutsideEmptyOrOnTheSelectionDoNothing) {
    StartEasy(1);
    Playground& play = Play();
    TapAt({-5.0f, -6.5f});  // beside the board
    EXPECT_EQ(play.selected, nullptr);
    auto [a, b] = FindPair();
    TapCell(*a);
    EXPECT_EQ(play.selected, a);
    EXPECT_TRUE(play.SelectSprite->activeSelf());
    EXPECT_TRUE(Played(&a->Fruit->gameObject(), "ItemSelect"));
    TapCell(*a);
    EXPECT_EQ(play.selected, a);
    TapCell(*b);
    EXPECT_EQ(play.selected, nullptr);
    EXPECT_FALSE(play.SelectSprite->activeSelf());
    TapCell(*b);  // an emptied cell
    EXPECT_EQ(play.selected, nullptr);
    EXPECT_EQ(Board().remainingBlocks, 14);
}

TEST_F(PlaygroundTest, AHeldTouchIsOnePress) {
    StartEasy(1);
    Playground& play = Play();
    auto [a, b] = FindPair();
    const engine::Vec2 screen = e().WorldToScreen(a->Position);
    e().input().PointerDown(0, screen);
    Frames(1);
    EXPECT_EQ(play.selected, a);
    // Deselect it by hand: a second press would select it again.
    play.selected = nullptr;
    Frames(20);
    EXPECT_EQ(play.selected, nullptr);
    e().input().PointerUp(0, screen);
    Frames(2);
    TapCell(*a);
    EXPECT_EQ(play.selected, a);
    (void)b;
}

TEST_F(PlaygroundTest, TheArrowKeysMoveACursorAndSpaceOrReturnTapIt) {
    StartEasy(1);
    Playground& play = Play();
    EXPECT_FALSE(play.KeyCursor->activeSelf());
    Key(engine::Key::Space);  // the first press only shows where the cursor is
    EXPECT_TRUE(play.KeyCursor->activeSelf());
    EXPECT_EQ(play.selected, nullptr);
    auto [a, b] = FindPair();
    // Steps one key press at a time and ends only when the cursor stands on the slot, so the slot
    // must lie on the board and each press must move the cursor.
    auto moveTo = [&](const Slot& s) {
        while (play.cursor().x < s.X) Key(engine::Key::Right);
        while (play.cursor().x > s.X) Key(engine::Key::Left);
        while (play.cursor().y < s.Y) Key(engine::Key::Up);
        while (play.cursor().y > s.Y) Key(engine::Key::Down);
    };
    moveTo(*a);
    Key(engine::Key::Space);
    EXPECT_EQ(play.selected, a);
    moveTo(*b);
    Wait(0.2);
    EXPECT_LT(engine::Distance(play.KeyCursor->WorldPosition(), b->Position), 1e-3f);
    Key(engine::Key::Return);
    EXPECT_FALSE(b->occupied());
    EXPECT_EQ(Board().remainingBlocks, 14);
    // The cursor stays inside the board.
    for (int i = 0; i < 8; ++i) Key(engine::Key::Left);
    // Eight presses are more than a board four wide can take, so the cursor has stopped at the
    // edge and not wrapped round.
    EXPECT_EQ(play.cursor().x, 0);
}

TEST_F(PlaygroundTest, WhileTheStorePageIsOpenTheBoardAndTheClockWait) {
    StartEasy(1);
    Playground& play = Play();
    play.IsShowingStorePage = true;
    const float left = play.TimeLeft();
    auto [a, b] = FindPair();
    TapCell(*a);
    EXPECT_EQ(play.selected, nullptr);
    // Neither key may reach the play while the page is open: Escape would pause it and Space would
    // show the cursor.
    Key(engine::Key::Escape);
    EXPECT_EQ(play.State, GameState::Playing);
    Key(engine::Key::Space);
    EXPECT_FALSE(play.KeyCursor->activeSelf());
    Wait(1);
    EXPECT_EQ(play.TimeLeft(), left);
    play.IsShowingStorePage = false;
    TapCell(*a);
    EXPECT_EQ(play.selected, a);
    (void)b;
}

TEST_F(PlaygroundTest, TheBoardReportPrintsTheBoardAndOneStateLine) {
    StartEasy(1, 5);
    profile().SetMyCoin(12);
    const std::string report = Play().BoardReport();
    EXPECT_EQ(report.substr(0, report.find("State=")), BoardText(Board()));
    char expected[96];
    std::snprintf(expected, sizeof expected, "State=Playing TimeLeft=%.2f MyCoin=12 remainingBlocks=16\n",
                  Play().millisLeft() / 1000.0);
    EXPECT_EQ(report.substr(report.find("State=")), expected);
}

}  // namespace
}  // namespace orchard

namespace orchard {
namespace {

// The first play ever is fair: Easy 1 points at a linkable pair, says how to link, and its
// clock waits for the first link; a second play, or another level, runs the clock at once.
TEST_F(PlaygroundTest, TheFirstPlayShowsAPairAndItsClockWaitsForTheFirstLink) {
    firstPlay_ = true;
    MakeEngine(1, 1);
    Playground& play = Start();
    ASSERT_TRUE(play.guiding());
    EXPECT_TRUE(e().Find("FirstGuide"));
    ASSERT_TRUE(e().Find("HintMark"));
    // The hint is kept on the board as its last link, so the pair to tap is read from there and
    // needs no search.
    Slot* a = Board().lastLink1;
    Slot* b = Board().lastLink2;
    ASSERT_TRUE(a && b && Board().canLink(*a, *b)) << "the marked pair links";
    Wait(20);
    EXPECT_FLOAT_EQ(play.TimeLeft(), play.Time1) << "the clock ran before the first link";
    EXPECT_TRUE(e().Find("HintMark")) << "the pair stays marked until the first link";
    TapCell(*a);
    TapCell(*b);
    EXPECT_FALSE(play.guiding());
    EXPECT_FALSE(e().Find("FirstGuide"));
    EXPECT_FALSE(e().Find("HintMark"));
    Wait(2);
    EXPECT_LT(play.TimeLeft(), play.Time1 - 1.5f);

    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        firstPlay_ = false;
        MakeEngine(1, level);
        Playground& later = Start();
        EXPECT_FALSE(later.guiding());
        EXPECT_FALSE(e().Find("FirstGuide"));
        EXPECT_LT(later.TimeLeft(), later.Time1);
    }
}

}  // namespace
}  // namespace orchard
