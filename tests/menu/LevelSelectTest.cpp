#include "menu/MenuFixture.h"

#include "menu/LevelElement.h"
#include "menu/LevelSelect.h"

using namespace menutest;
using orchard::LevelElement;
using orchard::LevelSelect;

namespace {

class LevelSelectTest : public MenuFixture {
protected:
    LevelSelect& Open(int mode, int maxLevel) {
        // Mode and level must be stored before the scene loads, since the chooser picks its
        // opening page from them.
        config().SetCurrentMode(mode);
        if (mode == 1) config().SetMaxLevelMode1(maxLevel);
        if (mode == 2) config().SetMaxLevelMode2(maxLevel);
        if (mode == 3) config().SetMaxLevelMode3(maxLevel);
        StandInFor("Playground");
        e().scenes().LoadNow("LevelSelect");
        Frames(1);
        return Chooser();
    }
    LevelSelect& Chooser() { return *e().Find("LevelSelect")->GetComponent<LevelSelect>(); }
    // Tiles on a page not yet set up are inactive, and a plain Find could miss them.
    LevelElement& Tile(int level) { return *e().FindIncludingInactive("level" + std::to_string(level))->GetComponent<LevelElement>(); }
    float StripX() { return e().Find("LevelsBack")->WorldPosition().x; }
    // A world point on the page shown, as the finger sees it.
    engine::Vec2 OnPage(float x, float y) { return {x, y}; }
};

}  // namespace

// The page is (level - 1) / 25 with the level held to 1..100: 25 gives 0, 26 gives 1 and 76 gives
// 3, while 0 and 101 fall back to the first and last page. Pages are set up from the first through
// the one shown, so loadedPages is one more than page.
TEST_F(LevelSelectTest, TheChooserOpensOnThePageOfTheHighestOpenLevel) {
    struct Case {
        int mode, maxLevel;
        int page, loadedPages;
    } cases[] = {
        {1, 1, 0, 1}, {1, 25, 0, 1}, {1, 26, 1, 2}, {2, 0, 0, 1}, {3, 76, 3, 4}, {1, 100, 3, 4}, {1, 101, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", highest open " + std::to_string(c.maxLevel));
        Make({});
        LevelSelect& chooser = Open(c.mode, c.maxLevel);
        // The opening slide takes longer the further it goes: page 3 is given 0.5 + 1.2 seconds,
        // and 0.1 to spare.
        Wait(0.5 + 0.4 * c.page + 0.1);
        EXPECT_EQ(chooser.currentPage, c.page);
        EXPECT_EQ(chooser.loadedPage, c.loadedPages);
        EXPECT_NEAR(StripX(), -12.8f * static_cast<float>(c.page), 0.01f);
        EXPECT_NEAR(e().Find("PageIndicator")->localPosition.y, 20.0f * static_cast<float>(c.page) - 30, 0.01f);
        const int open = std::clamp(c.maxLevel, 1, 100);
        EXPECT_FALSE(Tile(open).locked);
        // The highest open level is the one to play next (none after the last level is won).
        EXPECT_EQ(e().Find("level" + std::to_string(open))->GetComponent<engine::Animator>()->HasPlayed("levelActive"), c.maxLevel <= 100);
        if (open % 25 != 0) {  // the next tile is on a page set up
            EXPECT_TRUE(Tile(open + 1).locked);
        }
        for (int p = 1; p < 4; ++p) EXPECT_EQ(e().FindIncludingInactive("LevelsBack" + std::to_string(p))->activeSelf(), p < c.loadedPages);
    }
}

TEST_F(LevelSelectTest, OpenTilesShowTheirBestStarsAndLockedOnesTheirLockAndNumber) {
    Make({.language = "zh"});
    config().RecordMode2[0] = 3000000;
    config().RecordMode2[1] = 1051200;
    config().RecordMode2[3] = 2000000;  // beyond the open levels: not shown
    Open(2, 3);
    EXPECT_EQ(TextOf("Title"), "经典模式");
    EXPECT_EQ(TextOf("StarCount"), "6/300");
    EXPECT_EQ(SpriteOf("level1"), "levelBack");
    EXPECT_EQ(Tile(1).StarSprite->sprite->name, "star3");
    EXPECT_EQ(Tile(2).StarSprite->sprite->name, "star1");
    EXPECT_EQ(Tile(3).StarSprite->sprite->name, "star0");
    EXPECT_EQ(Tile(3).LevelLabel->text, "3");
    EXPECT_TRUE(Tile(3).LevelLabel->gameObject().activeSelf());
    EXPECT_EQ(SpriteOf("level4"), "locked");
    // The pages tell apart while locked: each locked tile names its level under the lock.
    EXPECT_TRUE(Tile(4).LevelLabel->gameObject().activeSelf());
    EXPECT_EQ(Tile(4).LevelLabel->text, "4");
    EXPECT_LT(Tile(4).LevelLabel->size, Tile(3).LevelLabel->size);
    EXPECT_FALSE(Tile(4).StarSprite->gameObject().activeSelf());
    EXPECT_FALSE(e().Find("level4")->GetComponent<engine::Animator>()->enabled);
    EXPECT_EQ(TextOf("Version"), std::string(ORCHARD_VERSION) + " Undefined");
}

// A sideways drag of more than a third of a page turns it; none turns past either end.
TEST_F(LevelSelectTest, ADragTurnsThePageOnlyPastAThirdOfItsWidthAndNeverPastTheEnds) {
    struct Case {
        int maxLevel;  // chooses the page the chooser opens on
        float drag;
        int page;
    } cases[] = {
        {30, -5, 2}, {30, -4, 1}, {30, 5, 0}, {30, 4, 1}, {1, 5, 0}, {90, -5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("drag " + std::to_string(c.drag) + " from the page of level " + std::to_string(c.maxLevel));
        Make({});
        LevelSelect& chooser = Open(1, c.maxLevel);
        Wait(2);
        const int before = chooser.currentPage;
        // A third of the 12.8 wide page is about 4.27, so a drag of 5 turns it and one of 4 lets
        // it slide back.
        Drag(OnPage(0, -4.5f), OnPage(c.drag, -4.5f), 0.4);
        EXPECT_EQ(chooser.currentPage, c.page);
        EXPECT_LE(chooser.loadedPage, chooser.nPage);
        // The page shown must always be among those set up, or the player would look at missing
        // tiles.
        EXPECT_GE(chooser.loadedPage, chooser.currentPage + 1);
        Wait(0.6);
        EXPECT_NEAR(StripX(), -12.8f * static_cast<float>(c.page), 0.01f);
        EXPECT_EQ(Shown(), "LevelSelect") << "a drag is no tap";
        // The array counts from 0, so page 2 begins at index 50, which is level 51. Where the page
        // did not change there is nothing new to set up.
        if (c.page != before) {
            EXPECT_NE(chooser.levels[static_cast<std::size_t>(c.page * 25)], nullptr) << "the page turned to is set up";
        }
    }
}

TEST_F(LevelSelectTest, AMostlyUpwardDragLeavesTheStripWhereItIs) {
    LevelSelect& chooser = Open(1, 30);
    Wait(1);
    Drag(OnPage(0, -4), OnPage(-5, -4), 0.3);
    EXPECT_EQ(chooser.currentPage, 2);
    Wait(0.6);
    EXPECT_NEAR(StripX(), -25.6f, 0.01f);
    // Goes 1.5 sideways but 6 up. The position is read without a wait, so the strip must not have
    // followed the finger at all; sliding back afterwards would not do.
    Drag(OnPage(0, -4), OnPage(1.5f, 2), 0.3);
    EXPECT_EQ(chooser.currentPage, 2);
    EXPECT_NEAR(StripX(), -25.6f, 0.01f);
}

TEST_F(LevelSelectTest, AMostlyUpwardDragOnTheFirstPageLeavesItToo) {
    LevelSelect& chooser = Open(1, 1);
    Drag(OnPage(0, -4), OnPage(1.5f, 2), 0.3);
    EXPECT_EQ(chooser.currentPage, 0);
    EXPECT_NEAR(StripX(), 0, 0.01f);
}

// A flick turns the page and sets it up, and is not also a tap on the page it brought.
TEST_F(LevelSelectTest, AQuickSwipeTurnsToAPageSetUpAndOpensNoLevel) {
    LevelSelect& chooser = Open(1, 50);  // opens on the second page, the first two set up
    Wait(1);
    // Press and release lie seven units apart, well over the third of a page, but the whole
    // distance arrives with the release. A chooser that measured only pointer moves would see no
    // drag here.
    auto flick = [&](engine::Vec2 from, engine::Vec2 to) {
        e().input().PointerDown(0, e().WorldToScreen(from));
        Frames(1);
        e().input().PointerUp(0, e().WorldToScreen(to));  // no move seen before it ends
        Frames(2);
    };
    const int level = config().CurrentLevel();
    flick({2, 1.7f}, {-5, 1.7f});
    EXPECT_EQ(chooser.currentPage, 2);
    EXPECT_EQ(chooser.loadedPage, 3);
    EXPECT_NE(chooser.levels[50], nullptr);
    EXPECT_TRUE(e().FindIncludingInactive("LevelsBack2")->activeSelf());
    Wait(0.6);
    // The next flick follows without the usual wait for the slide and must still count, taking the
    // strip from page 2 over 1 to 0.
    flick({-5, 1.7f}, {2, 1.7f});
    flick({-2, 1.7f}, {5, 1.7f});  // ends over level 15, open
    EXPECT_EQ(chooser.currentPage, 0);
    Wait(0.6);
    // Starting a level stores its number at once, so an unchanged number shows that the release
    // over a tile was not taken for a tap.
    EXPECT_EQ(config().CurrentLevel(), level);
    EXPECT_EQ(Shown(), "LevelSelect");
}

TEST_F(LevelSelectTest, ATapOnAnOpenLevelStartsItAndOnALockedOneOrBesideTheGridDoesNothing) {
    LevelSelect& chooser = Open(1, 7);
    const int clicks = Clicks();
    Tap("level8");
    TapAt({0, -7});
    TapAt({-6.5f, 6.5f});
    Wait(0.6);
    EXPECT_EQ(Shown(), "LevelSelect");
    EXPECT_EQ(Clicks(), clicks);
    // A tap that opens nothing must leave touch on, or the next one would be ignored.
    EXPECT_TRUE(chooser.enableTouch);
    Tap("level7");
    // The number is set and saved with the tap itself, ahead of the change of scene, so it is in
    // place when Playground loads.
    EXPECT_EQ(config().CurrentLevel(), 7);
    EXPECT_EQ(e().prefs().GetInt("CurrentLevel"), 7);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_TRUE(e().Find("level7")->GetComponent<engine::Animator>()->HasPlayed("btnClicked"));
    Wait(0.5);
    EXPECT_EQ(Shown(), "Playground");
}

TEST_F(LevelSelectTest, WithoutThePlaySceneTheTapIsReportedAndTheChooserStays) {
    config().SetCurrentMode(1);
    e().scenes().LoadNow("LevelSelect");
    Frames(1);
    Tap("level1");
    Wait(0.6);
    EXPECT_EQ(Shown(), "LevelSelect");
    EXPECT_TRUE(Logged("\"Playground\" is not in this build"));
    EXPECT_TRUE(Chooser().enableTouch);
}

TEST(LevelSelectRounding, HalvesGoToTheEvenNeighbour) {
    // The halves are what set this apart from std::round, which would turn 2.5 into 3 and -0.5
    // into -1.
    const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {3.49f, 3}, {3.51f, 4}};
    for (auto [value, rounded] : cases) EXPECT_EQ(orchard::RoundHalfToEven(value), rounded) << value;
}

// On a screen narrower than a phone's the pages are drawn smaller; a tap on a tile still
// opens the tile under the finger.
TEST_F(LevelSelectTest, OnANarrowScreenATapOpensTheTileUnderTheFinger) {
    Make({.screen = {1080, 2520}});
    LevelSelect& chooser = Open(1, 25);
    EXPECT_LT(e().Find("LevelsBack0")->localScale.x, 0.8f);
    for (int level : {5, 21, 13}) {
        Tap("level" + std::to_string(level));
        EXPECT_EQ(config().CurrentLevel(), level);
        // A tap on an open level starts the way to Playground. Stopping that routine and allowing
        // touch again keeps the same chooser in use for the next tile.
        chooser.enableTouch = true;
        chooser.StopAllRoutines();
    }
}

TEST_F(LevelSelectTest, TheArrowKeysMoveOverTheTilesAndTurnThePagesAndReturnOpens) {
    LevelSelect& chooser = Open(1, 30);
    Wait(1.2);
    // No tile is focused until the first arrow key, which only shows the focus and does not move
    // it.
    EXPECT_EQ(chooser.focusedLevel(), -1);
    ASSERT_EQ(chooser.currentPage, 1);
    Key(engine::Key::Right);
    EXPECT_EQ(chooser.focusedLevel(), 29);  // shown first on the highest open level, 30
    EXPECT_TRUE(e().Find("level30")->Find("Focus")->activeSelf());
    Key(engine::Key::Down);   // level 35, locked: it can be pointed at
    Key(engine::Key::Return);
    EXPECT_EQ(Shown(), "LevelSelect");
    Key(engine::Key::Up);
    // Five tiles make a row and the focus counts from 0: Up returns to 29 and four steps left
    // reach 25. The step after that lands on 4, the end of the same row one page back, and not on
    // 24, the next lower number.
    for (int i = 0; i < 4; ++i) Key(engine::Key::Left);
    EXPECT_EQ(chooser.focusedLevel(), 25);  // the first column of the second page
    EXPECT_EQ(chooser.currentPage, 1);
    Key(engine::Key::Left);  // over to the last column of the first page
    EXPECT_EQ(chooser.focusedLevel(), 4);
    EXPECT_EQ(chooser.currentPage, 0);
    EXPECT_FALSE(e().Find("level30")->Find("Focus")->activeSelf());
    Key(engine::Key::Return);
    EXPECT_EQ(config().CurrentLevel(), 5);
    Wait(0.5);
    EXPECT_EQ(Shown(), "Playground");
}

// Back from the chooser is one page back: the menu's mode page.
TEST_F(LevelSelectTest, BackGoesToTheMenusModePageAndBackAgainToItsMainPage) {
    e().scenes().LoadNow("Splash");
    Wait(1);
    Tap("TapStart");
    Wait(1.2);
    Tap("EasyModeBanner");
    Wait(0.8);
    ASSERT_EQ(Shown(), "LevelSelect");
    Wait(1);
    Tap("btnBack");
    Wait(1.2);
    ASSERT_EQ(Shown(), "MainMenu");
    EXPECT_EQ(Menu().currentPage, MainMenu::Page::Mode);
    Tap("EasyModeBanner");
    Wait(0.8);
    ASSERT_EQ(Shown(), "LevelSelect");
    // The key must lead to the same page as the button did above, although the menu scene is
    // loaded anew each time.
    Key(engine::Key::Escape);
    Wait(1.2);
    ASSERT_EQ(Shown(), "MainMenu");
    EXPECT_EQ(Menu().currentPage, MainMenu::Page::Mode);
    Key(engine::Key::Escape);
    Wait(1);
    EXPECT_EQ(Menu().currentPage, MainMenu::Page::Main);
    // The last Escape was used up by the change of page; a quit request would mean that it had
    // also been taken as leaving the app.
    EXPECT_FALSE(e().platform().quitRequested());
}
