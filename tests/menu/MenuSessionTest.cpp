#include "menu/MenuFixture.h"

#include "link/Playground.h"
#include "menu/LevelElement.h"
#include "menu/LevelSelect.h"
#include "menu/ModeBanner.h"

using namespace menutest;

namespace {

// Fruit-link play as far as the shell sees it: the level is won with three stars, the record
// and the next level stored, and play goes back to the chooser.
class WinningPlay : public engine::Behaviour {
public:
    void Start() override { StartRoutine(Win()); }

private:
    engine::Routine Win() {
        co_await engine::Seconds(0.5);
        Config& config = Config::Of(engine());
        const int level = config.CurrentLevel();
        (*config.RecordsOf(config.CurrentMode()))[static_cast<std::size_t>(level - 1)] = Config::RecordValue(3, 4200, 0);
        config.SaveRecord(config.CurrentMode());
        if (config.CurrentMode() == 1 && level >= config.MaxLevelMode1()) config.SetMaxLevelMode1(level + 1);
        scenes().Load("LevelSelect");
    }
};

class MenuSession : public MenuFixture {};

}  // namespace

// A player's first session, from a fresh data folder, through every page the shell has.
TEST_F(MenuSession, AFirstSessionWalksThroughEveryPageAndBack) {
    Make({.language = "zh", .channel = "xiaomi"});
    e().scenes().Register("Playground", [](engine::SceneBuilder& b) {
        b.Camera();
        b.Object("PlayMarker").AddComponent<WinningPlay>();
    });
    StandInFor("StorePage", true);
    StandInFor("PopStar");
    StandInFor("1010game");

    e().scenes().LoadNow("Splash");
    Wait(1);
    ASSERT_EQ(Shown(), "MainMenu");

    // The mode page: Classic and Challenge locked, each showing its notice when tapped.
    Tap("TapStart");
    Wait(1.2);
    for (const char* locked : {"ClassicModeBanner", "ChallengeModeBanner"})
        EXPECT_TRUE(e().Find(locked)->GetComponent<orchard::ModeBanner>()->Locked) << locked;
    Tap("ClassicModeBanner");
    EXPECT_EQ(Dialogs(), (std::vector<std::string>{"经典模式未解锁"}));
    Tap("EasyModeBanner");
    Wait(1);
    ASSERT_EQ(Shown(), "LevelSelect");

    // Only level 1 is open; playing and winning it opens level 2.
    auto locked = [&](int level) { return e().Find("level" + std::to_string(level))->GetComponent<orchard::LevelElement>()->locked; };
    EXPECT_FALSE(locked(1));
    EXPECT_TRUE(locked(2));
    Wait(1);
    Tap("level1");
    Wait(0.5);
    ASSERT_EQ(Shown(), "Playground");
    Wait(1);
    ASSERT_EQ(Shown(), "LevelSelect");
    EXPECT_FALSE(locked(2));
    EXPECT_TRUE(locked(3));
    EXPECT_EQ(e().Find("level1")->GetComponent<orchard::LevelElement>()->StarSprite->sprite->name, "star3");

    // Back, back: the mode page, then the menu.
    Wait(1);
    Key(engine::Key::Escape);
    Wait(1.2);
    ASSERT_EQ(Shown(), "MainMenu");
    EXPECT_EQ(Menu().currentPage, MainMenu::Page::Mode);
    EXPECT_EQ(e().Find("EasyModeBanner")->GetComponent<orchard::ModeBanner>()->Star, 3);
    Key(engine::Key::Escape);
    Wait(1.2);
    EXPECT_EQ(Menu().currentPage, MainMenu::Page::Main);

    // The store and back.
    Tap("btnStore");
    Wait(1);
    ASSERT_NE(e().scenes().Get("StorePage"), nullptr);
    Tap("BackButton");
    Wait(1.5);
    EXPECT_EQ(e().scenes().Get("StorePage"), nullptr);
    EXPECT_EQ(Menu().currentPage, MainMenu::Page::Main);

    // Each mini-game and its way back.
    for (const char* tile : {"TapStartStar", "TapStart1010", "TapStart2048"}) {
        Wait(0.8);
        Tap(tile);
        Wait(0.7);
        EXPECT_NE(Shown(), "MainMenu") << tile;
        Tap("BackButton");
        Wait(1);
        ASSERT_EQ(Shown(), "MainMenu") << tile;
    }

    // The sound switches, stored and obeyed.
    Wait(0.8);
    Tap("audioOnPNG");
    Tap("musicPNG");
    Wait(0.5);
    EXPECT_EQ(e().prefs().GetInt("AudioOn", -1), 0);
    EXPECT_EQ(e().prefs().GetInt("MusicOn", -1), 0);
    const int clicks = Clicks();
    Tap("btnHelp");
    Wait(1.2);
    EXPECT_EQ(Clicks(), clicks);
    Key(engine::Key::Escape);
    Wait(1.5);
    Key(engine::Key::Escape);
    EXPECT_EQ(native().CountOf("DoExit"), 1);  // a channel that sells coins leaves through its own side
}

// The same road through fruit-link play itself: level 1 won, its panel's way back, level 2 open.
TEST_F(MenuSession, LevelOneWonInPlayComesBackToTheChooserWithLevelTwoOpen) {
    Make({.wholeGame = true});
    e().scenes().LoadNow("Splash");
    Wait(1);
    Tap("TapStart");
    Wait(1.2);
    Tap("EasyModeBanner");
    Wait(2);
    ASSERT_EQ(Shown(), "LevelSelect");
    Tap("level1");
    Wait(1.5);
    ASSERT_EQ(Shown(), "Playground");
    orchard::Playground* play = nullptr;
    e().ForEachObject([&](engine::GameObject& o) {
        if (!play) play = o.GetComponent<orchard::Playground>();
    });
    ASSERT_NE(play, nullptr);
    play->StartRoutine(play->GameOver());  // as clearing the board does
    Wait(1.5);
    ASSERT_NE(e().Find("WinPanelFrame"), nullptr);
    Tap("btnBack");
    Wait(1.5);
    ASSERT_EQ(Shown(), "LevelSelect");
    auto tile = [&](int level) { return e().Find("level" + std::to_string(level))->GetComponent<orchard::LevelElement>(); };
    EXPECT_FALSE(tile(2)->locked);
    EXPECT_TRUE(tile(3)->locked);
    EXPECT_GE(tile(1)->star, 1);
    EXPECT_EQ(config().MaxLevelMode1(), 2);
}
