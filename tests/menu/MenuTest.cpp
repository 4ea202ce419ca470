/*
 * Drives the main menu through scene loads, taps and keys, then checks the page shown, the stored
 * preferences, the click sounds and the calls recorded on the native side. Stored values and the
 * game's options are set first, because the menu's first start reads the channel and loads the
 * profile. A test that opens no game of its own works on the fixture's default one. Taps and keys
 * are followed by a wait wherever an animation, a page move or a scene load has to finish before
 * the check. Counts of clicks and native calls are often compared with an earlier reading, so the
 * order of steps inside a test matters.
 */
#include "menu/MenuFixture.h"

#include "menu/Channel.h"
#include "kit/KeyFocus.h"
#include "menu/ModeBanner.h"
#include "kit/PauseController.h"

using namespace menutest;
using Page = orchard::MainMenu::Page;

namespace {

class MainMenuTest : public MenuFixture {};

}  // namespace

TEST_F(MainMenuTest, TheSplashOpensTheMenuWhoseFirstStartLoadsTheStoredProfile) {
    // Both values are stored before the menu starts, since its first start is what loads them into
    // the config. Written later, they would not reach it: the end of this test shows that a second
    // start does not load again.
    Stored().SetInt("AudioOn", 0);
    Stored().SetInt("MyCoin", 70);
    Make({});
    e().scenes().LoadNow("Splash");
    Frames(1);
    EXPECT_EQ(Shown(), "Splash");
    // One frame is not enough to leave the splash, a further quarter of a second is. The two
    // checks together hold the splash to a short but visible stay.
    Wait(0.25);
    ASSERT_EQ(Shown(), "MainMenu");
    EXPECT_TRUE(MainMenu::Started(e()));
    EXPECT_TRUE(config().IsLoaded());
    EXPECT_EQ(config().MyCoin(), 70);
    EXPECT_EQ(config().ChannelString, "desktop");
    EXPECT_TRUE(Logged("channel=desktop"));

    // The stored switch is obeyed from the start: its picture, and no click sound.
    EXPECT_FALSE(config().AudioOn());
    EXPECT_EQ(SpriteOf("audioOnPNG"), "AudioOff");
    // Nothing was stored for music, so its switch shows the default, on. This also proves that the
    // two switches are read separately.
    EXPECT_EQ(SpriteOf("musicPNG"), "MusicOn");
    Wait(0.8);
    Tap("btnHelp");
    Wait(1);
    EXPECT_EQ(Menu().currentPage, Page::Help);
    EXPECT_EQ(Clicks(), 0);

    // Coming back to the menu does not load the profile again.
    config().SetMyCoin(71);
    // The preference is set to 5 behind the config's back while the config holds 71. A second
    // profile load would bring back 5, so finding 71 below proves that there was none.
    e().prefs().SetInt("MyCoin", 5);
    e().scenes().LoadNow("MainMenu");
    Frames(2);
    EXPECT_EQ(config().MyCoin(), 71);
    EXPECT_EQ(native().CountOf("AddBannerAds"), 2);  // every start asks for the banner
}

TEST(Channel, TheIdentifierNamesTheChannelFirstMatchWinning) {
    // The first row contains "gamecenter", "vivo" and "test" but must give oppo, and the fifth
    // contains "lenovo" but must give 360, so the order of the matches is part of the contract.
    // The last row differs from the huawei one by a capital letter and names no channel: the match
    // is case-sensitive.
    struct Case {
        const char* id;
        const char* channel;  // empty: the native side is asked
    } cases[] = {
        {"com.nearme.gamecenter.vivo.test", "oppo"}, {"com.Brambleway2017.fruit", "xiaomi"}, {"com.Brambleway2016.mi", "xiaomi"},
        {"com.Brambleway2016En", ""},                {"com.qihu.lenovo", "360"},            {"jinli.fruit", "jinli"},
        {"com.lenovo.fruit", "lenovo"},              {"com.huawei.fruit", "huawei"},         {"com.vivo.fruit", "vivo"},
        {"com.fruit.test", "test"},                  {"org.orchard.game", ""},               {"com.Huawei.fruit", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto channel = orchard::ChannelFromIdentifier(c.id);
        // No match comes back as an empty optional, which value_or turns into the empty string
        // used in the table.
        EXPECT_EQ(channel.value_or(""), c.channel);
    }
}

TEST_F(MainMenuTest, TheChannelComesFromTheNativeSideOnlyWhenTheIdentifierNamesNone) {
    Make({.appId = "com.nearme.gamecenter.fruit", .channel = "xiaomi"});
    native().AnswerBool("GetIsDoLogin", true);
    OpenMenu();
    EXPECT_EQ(config().ChannelString, "oppo");
    // The native side would have answered xiaomi, so this line in the log would mean that its
    // answer had been used over the identifier's.
    EXPECT_FALSE(Logged("channel=xiaomi"));  // never asked
    EXPECT_TRUE(Active("BtnGameMore"));  // only the oppo channel shows it

    Make({.channel = "gc_store"});
    OpenMenu();
    EXPECT_EQ(config().ChannelString, "gc_store");
    EXPECT_TRUE(Logged("channel=gc_store"));
    EXPECT_TRUE(Active("btnHexa"));  // a "gc" channel shows the maker's other app
    EXPECT_FALSE(Active("BtnGameMore"));
}

// A failed query still opens a working menu on the stored profile, and is asked again.
TEST_F(MainMenuTest, AFailedChannelQueryStillLoadsTheProfileAndIsAskedAgainAtTheNextStart) {
    Stored().SetInt("MyCoin", 300);
    Make({.failChannel = true});
    OpenMenu();
    EXPECT_EQ(config().ChannelString, "Undefined");
    EXPECT_TRUE(config().IsLoaded());
    EXPECT_EQ(config().MyCoin(), 300);
    // Loading the profile and counting as started are separate. The failed query leaves the
    // profile usable but this flag false, and the next start asks for the channel again; once it
    // is true, later starts do not.
    EXPECT_FALSE(MainMenu::Started(e()));
    EXPECT_NEAR(e().Find("Logo2")->WorldPosition().y, 8.5f, 0.01f);
    Tap("TapStart");
    Wait(1);
    EXPECT_EQ(Menu().currentPage, Page::Mode);

    // Counts the exact call text on whichever recorder native() refers to when it is called. After
    // the swap below it therefore counts from zero again, and the 1 expected there is a new call,
    // not the one already counted.
    auto asked = [&] {
        int n = 0;
        for (const auto& c : native().CallTexts()) n += c == "GetChannel(1)";
        return n;
    };
    EXPECT_EQ(asked(), 1);
    // The next start finds the native side answering.
    auto answering = std::make_unique<orchard::bridge::RecordingNative>();
    answering->AnswerText("GetChannel", "xiaomi");
    // The raw pointer is taken before the move, which leaves the unique_ptr null and hands
    // ownership to the engine. The swap has to come before the menu is loaded again, as the query
    // is made during that start.
    native_ = answering.get();
    orchard::bridge::InstallNative(e(), std::move(answering));
    e().scenes().LoadNow("MainMenu");
    Frames(1);
    EXPECT_EQ(asked(), 1);
    EXPECT_EQ(config().ChannelString, "xiaomi");
    EXPECT_TRUE(MainMenu::Started(e()));
    e().scenes().LoadNow("MainMenu");
    Frames(1);
    EXPECT_EQ(asked(), 1);  // and no start after that asks
}

// Every game tile opens its game, and the game's way back comes back to the menu.
TEST_F(MainMenuTest, EachGameTileOpensItsGameAndTheGameComesBack) {
    StandInFor("PopStar");
    StandInFor("1010game");
    struct Case {
        const char* tile;
        const char* scene;
        const char* back;
    } cases[] = {
        {"TapStart2048", "Game2048/Scenes/Game2048", "BackButton"},
        {"TapStartStar", "PopStar", "BackButton"},
        {"TapStart1010", "1010game", "BackButton"},
    };
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        const int clicks = Clicks();
        Tap(c.tile);
        EXPECT_EQ(Clicks(), clicks + 1);
        // Touch is switched off by the tap itself, before the game has opened, so a second tap in
        // the meantime cannot start another game.
        EXPECT_FALSE(Menu().enableTouch);
        EXPECT_TRUE(e().Find(c.tile)->GetComponent<engine::Animator>()->HasPlayed("click"));
        Wait(0.7);
        ASSERT_EQ(Shown(), c.scene);
        Tap(c.back);
        Wait(1);
        ASSERT_EQ(Shown(), "MainMenu");
        EXPECT_EQ(Menu().currentPage, Page::Main);
        Wait(0.6);
    }
}

TEST_F(MainMenuTest, AGameNotInThisBuildIsReportedAndTheMenuGoesOn) {
    OpenMenu();
    Tap("TapStartStar");
    Wait(0.7);
    EXPECT_EQ(Shown(), "MainMenu");
    EXPECT_TRUE(Logged("cannot open \"PopStar\""));
    EXPECT_TRUE(Menu().enableTouch);
    Tap("TapStart2048");
    Wait(0.7);
    EXPECT_EQ(Shown(), "Game2048/Scenes/Game2048");
}

// The back key walks back one page at a time and leaves the app from the main page.
TEST_F(MainMenuTest, TheBackKeyWalksBackPageByPageAndLeavesFromTheMainPage) {
    OpenMenu();
    Tap("TapStart");
    Wait(1.2);
    ASSERT_EQ(Menu().currentPage, Page::Mode);
    ASSERT_TRUE(e().Find("EasyModeBanner"));
    Key(engine::Key::Escape);
    Wait(1);
    EXPECT_EQ(Menu().currentPage, Page::Main);
    // Leaving a page removes its objects, it does not merely move them out of view: the banner can
    // no longer be found. The help page below is held to the same rule.
    EXPECT_EQ(e().Find("EasyModeBanner"), nullptr);
    EXPECT_EQ(config().CurrentMode(), 3);  // as the page left it, no banner chosen

    Tap("btnHelp");
    Wait(1.2);
    ASSERT_EQ(Menu().currentPage, Page::Help);
    EXPECT_NEAR(e().Find("HelpPage")->WorldPosition().x, 0, 0.01f);
    Key(engine::Key::Escape);
    Wait(1.5);
    EXPECT_EQ(Menu().currentPage, Page::Main);
    EXPECT_EQ(e().Find("HelpPage"), nullptr);
    // Checked before the last press, so that the quit found after it can come from that press
    // alone.
    EXPECT_FALSE(e().platform().quitRequested());

    Key(engine::Key::Escape);
    EXPECT_TRUE(e().platform().quitRequested());
    EXPECT_EQ(native().CountOf("DoExit"), 0);
}

TEST_F(MainMenuTest, WhereTheChannelSellsCoinsTheNativeSideHandlesTheExit) {
    Make({.language = "zh", .channel = "xiaomi"});
    OpenMenu();
    // The language and the channel given to Make are there to meet this condition. Without it the
    // back key would quit through the platform, as in the test above, and the checks below would
    // say nothing about the native exit.
    ASSERT_TRUE(config().IsSupportIAP());
    Key(engine::Key::Escape);
    EXPECT_FALSE(e().platform().quitRequested());
    EXPECT_EQ(native().CountOf("DoExit"), 1);
}

// One press of the back key does one thing: an open panel closes, the app stays.
TEST_F(MainMenuTest, TheBackKeyClosesAnOpenPanelBeforeAnythingElse) {
    StandInFor("RegisterPage", true);
    OpenMenu();
    Tap("btnOpinion");
    ASSERT_TRUE(Active("opinionPanel"));
    Tap("TapStart");  // the panel is modal
    Wait(0.5);
    EXPECT_EQ(Menu().currentPage, Page::Main);
    Key(engine::Key::Escape);
    EXPECT_FALSE(Active("opinionPanel"));
    EXPECT_FALSE(e().platform().quitRequested());

    Menu().StartRoutine(Menu().ShowBonus());
    Wait(0.7);
    ASSERT_TRUE(Active("BonusPanel"));
    EXPECT_FALSE(Active("TapStart"));
    Key(engine::Key::Escape);
    // The second press falls while the panel is still closing, as no time passes between the two.
    // It must be swallowed: treated as a press on the main page, it would leave the app.
    Key(engine::Key::Escape);
    Wait(0.7);
    EXPECT_FALSE(Active("BonusPanel"));
    EXPECT_TRUE(Active("TapStart"));
    EXPECT_FALSE(e().platform().quitRequested());

    Tap("btnRegister");
    Key(engine::Key::Escape);  // the check-in is opening
    Wait(0.7);
    ASSERT_NE(e().scenes().Get("RegisterPage"), nullptr);
    // The menu stays loaded under the check-in, so its own buttons and the red dot have to be
    // hidden until the check-in closes.
    EXPECT_FALSE(Active("TapStart"));
    EXPECT_FALSE(Active("redDot"));
    Key(engine::Key::Escape);  // the check-in takes it and closes
    Wait(1);
    EXPECT_FALSE(e().platform().quitRequested());
    EXPECT_EQ(e().scenes().Get("RegisterPage"), nullptr);
    EXPECT_EQ(Menu().currentPage, Page::Main);
    EXPECT_TRUE(Active("TapStart"));
    Tap("TapStart");  // and the presses are the menu's again
    Wait(0.5);
    EXPECT_EQ(Menu().currentPage, Page::Mode);
}

namespace {

// The locks expected on the mode page, true meaning locked. Easy has no field because it is open
// in every row.
struct Locks {
    bool classic, challenge;
};

}  // namespace

// Classic opens at 30 Easy stars, Challenge at 50 stars of Easy and Classic together.
TEST_F(MainMenuTest, TheModePageUnlocksModesByTheStarsEarned) {
    // The rows sit on both sides of each limit. With 30 Easy and 19 Classic stars the sum is 49
    // and Challenge stays locked; one more Classic star makes 50 and opens it. In the last row 50
    // Easy stars open both modes with no Classic star at all.
    struct Case {
        int easy, classic;
        Locks locked;
    } cases[] = {
        {0, 0, {true, true}},    {29, 0, {true, true}},   {30, 0, {false, true}},
        {30, 19, {false, true}}, {30, 20, {false, false}}, {50, 0, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.easy) + " Easy + " + std::to_string(c.classic) + " Classic stars");
        Make({});
        OpenMenu();
        // Stars are given after the menu has loaded the profile and before the tap that opens the
        // mode page, whose banners take their locks and stars from the records.
        GiveStars(1, c.easy);
        GiveStars(2, c.classic);
        Tap("TapStart");
        Wait(1.2);
        auto banner = [&](const char* name) { return e().Find(name)->GetComponent<orchard::ModeBanner>(); };
        EXPECT_FALSE(banner("EasyModeBanner")->Locked);
        EXPECT_EQ(banner("ClassicModeBanner")->Locked, c.locked.classic);
        EXPECT_EQ(banner("ChallengeModeBanner")->Locked, c.locked.challenge);
        EXPECT_EQ(banner("EasyModeBanner")->Star, c.easy);
    }
}

TEST_F(MainMenuTest, ABannerShowsItsModeScoreAndStarsAndALockedOneOnlyItsName) {
    Make({.language = "zh"});
    OpenMenu();
    config().RecordMode1[0] = 3051217;  // 3 stars, 512 hundredths left, combo field 17: 300 + 170 + 5 * 5
    // Index 0 is level 1. The record has to be in place before the tap, since the banners are
    // filled when the mode page opens.
    config().SaveRecord(1);
    Tap("TapStart");
    Wait(1.2);
    engine::GameObject* easy = e().Find("EasyModeBanner");
    engine::GameObject* classic = e().Find("ClassicModeBanner");
    auto label = [](engine::GameObject* banner, const char* name) {
        return banner->FindDescendant(name)->GetComponent<engine::Label>();
    };
    EXPECT_EQ(label(easy, "ModeLabel")->text, "休闲模式");
    EXPECT_EQ(label(easy, "ScoreLabel")->text, "分数:495");
    EXPECT_EQ(label(easy, "StarLabel")->text, "3/300");
    EXPECT_FALSE(easy->FindDescendant("LockSprite")->activeSelf());
    EXPECT_EQ(label(classic, "ModeLabel")->text, "经典模式");
    // Three Easy stars are far below the 30 that Classic needs, so this banner shows the locked
    // look: lock and name visible, score and stars hidden, background tinted.
    EXPECT_TRUE(classic->FindDescendant("LockSprite")->activeSelf());
    EXPECT_FALSE(classic->FindDescendant("ScoreLabel")->activeSelf());
    EXPECT_FALSE(classic->FindDescendant("StarLabel")->activeSelf());
    EXPECT_EQ(classic->FindDescendant("BannerBack")->GetComponent<engine::SpriteRenderer>()->color, orchard::ModeBanner::kLockedTint);
    EXPECT_NEAR(easy->WorldPosition().x, 0, 0.01f);
    EXPECT_NEAR(easy->WorldPosition().y, 3, 0.01f);
    EXPECT_NEAR(classic->WorldPosition().y, 0, 0.01f);
    EXPECT_NEAR(e().Find("btnHome")->WorldPosition().y, -7, 0.01f);
}

TEST_F(MainMenuTest, ALockedBannerShowsItsNoticeAndThePageStays) {
    OpenMenu();
    Tap("TapStart");
    Wait(1.2);
    const int clicks = Clicks();
    Tap("ClassicModeBanner");
    Tap("ChallengeModeBanner");
    Wait(1);
    // A locked banner still gives its click sound, one for each of the two taps, even though the
    // page does not change.
    EXPECT_EQ(Clicks(), clicks + 2);
    EXPECT_EQ(Dialogs(), (std::vector<std::string>{"Normal Mode is locked", "Hard Mode is locked"}));
    // The notice must also be the last native call made, so nothing else may be sent to the native
    // side after it. The stars held are 0 here because no record was given.
    EXPECT_EQ(native().CallTexts().back(),
              "ShowDialogOne(1, 100, \"Hard Mode is locked\", \"You need 50 stars in Easy and Normal Mode together to unlock it. "
              "You have 0.\", \"OK\")");
    EXPECT_EQ(Menu().currentPage, Page::Mode);
    EXPECT_EQ(Shown(), "MainMenu");

    Tap("EasyModeBanner");
    // The mode is set by the tap itself, before the chooser has loaded, so the chooser finds it
    // already in place.
    EXPECT_EQ(config().CurrentMode(), 1);
    EXPECT_TRUE(e().Find("EasyModeBanner")->GetComponent<engine::Animator>()->HasPlayed("ModeClick"));
    Wait(0.8);
    EXPECT_EQ(Shown(), "LevelSelect");
}

TEST_F(MainMenuTest, TheTenthTapOnTheLogoOpensFortyEasyLevelsAndNeverTakesProgressAway) {
    OpenMenu();
    // Set beforehand so that the check after the tenth tap can tell whether opening the levels
    // cleared it.
    config().SetRated(true);
    for (int i = 0; i < 9; ++i) Tap("logo2en");
    EXPECT_EQ(config().MaxLevelMode1(), 1);
    Tap("logo2en");
    EXPECT_EQ(config().MaxLevelMode1(), 40);
    EXPECT_EQ(e().prefs().GetInt("MaxLevelMode1"), 40);
    EXPECT_TRUE(config().Rated());  // no second reward for rating
    // Lowered on purpose: if the eleventh tap acted too, it would raise the value to 40 again, and
    // 12 would not survive.
    config().SetMaxLevelMode1(12);
    Tap("logo2en");
    EXPECT_EQ(config().MaxLevelMode1(), 12);  // only the tenth tap of a visit counts

    // Starts above 40, so a tenth tap that simply assigned 40 would take 15 levels away. Loading
    // the menu anew starts the tap count again, which is why ten more taps are needed.
    config().SetMaxLevelMode1(55);
    e().scenes().LoadNow("MainMenu");
    Frames(1);
    for (int i = 0; i < 10; ++i) Tap("logo2en");
    EXPECT_EQ(config().MaxLevelMode1(), 55);
}

TEST_F(MainMenuTest, TheSoundSwitchesAreStoredAtOnceAndObeyed) {
    OpenMenu();
    Tap("audioOnPNG");
    Wait(0.3);
    EXPECT_FALSE(config().AudioOn());
    // The default of -1 tells a stored 0 apart from a value that was never written.
    EXPECT_EQ(e().prefs().GetInt("AudioOn", -1), 0);
    EXPECT_EQ(SpriteOf("audioOnPNG"), "AudioOff");
    // Read after the switch has been turned off, so any sound made by that tap is not counted.
    const int clicks = Clicks();
    Tap("btnOpinion");
    EXPECT_EQ(Clicks(), clicks);
    // The panel is modal and would take the tap meant for the music switch, so it is closed first.
    Tap("btnClose");
    Tap("musicPNG");
    Wait(0.3);
    EXPECT_FALSE(config().MusicOn());
    EXPECT_EQ(e().prefs().GetInt("MusicOn", -1), 0);
    EXPECT_EQ(SpriteOf("musicPNG"), "MusicOff");
    Tap("audioOnPNG");
    Wait(0.3);
    EXPECT_TRUE(config().AudioOn());
    Tap("btnOpinion");
    // One click more than when the sound went off: the taps in between were silent, including the
    // one that turned the sound back on, and only this button added to the count.
    EXPECT_EQ(Clicks(), clicks + 1);
}

// The store button acts only where the channel sells coins; the store comes and goes over the menu.
TEST_F(MainMenuTest, TheStoreOpensOnlyWhereCoinsAreSoldAndTheMenuComesBackAfterIt) {
    StandInFor("StorePage", true);
    OpenMenu();
    EXPECT_FALSE(Active("btnStore"));
    // The button is hidden and cannot be tapped, so the action is sent directly. The handler
    // itself has to refuse it, not just the button's visibility.
    Menu().Dispatch("btnStore");
    Wait(1);
    EXPECT_EQ(Menu().currentPage, Page::Main);
    EXPECT_EQ(e().scenes().Get("StorePage"), nullptr);
    EXPECT_NEAR(e().Find("audioOn")->localPosition.x, -3, 0.01f);

    Make({.language = "zh", .channel = "oppo"});
    // Registered again because Make sets up a new game, which does not have the scenes registered
    // with the previous one.
    StandInFor("StorePage", true);
    OpenMenu();
    ASSERT_TRUE(Active("btnStore"));
    Tap("btnStore");
    Wait(1);
    EXPECT_EQ(Menu().currentPage, Page::Store);
    ASSERT_NE(e().scenes().Get("StorePage"), nullptr);
    Tap("TapStart");  // the store takes the presses
    Wait(0.5);
    EXPECT_EQ(Menu().currentPage, Page::Store);
    Tap("BackButton");
    Wait(1.5);
    EXPECT_EQ(e().scenes().Get("StorePage"), nullptr);
    EXPECT_EQ(Menu().currentPage, Page::Main);
    // The game list returns with its delayed entrance, and the tap on TapStart that follows checks
    // that the menu takes presses again once the store has gone.
    EXPECT_TRUE(e().Find("GameList")->GetComponent<engine::Animator>()->HasPlayed("GameListMoveInWithDelay"));
    Tap("TapStart");
    Wait(0.5);
    EXPECT_EQ(Menu().currentPage, Page::Mode);
}

TEST_F(MainMenuTest, StoreLoginChannelsAskForALoginBeforeAGameOrTheCheckIn) {
    Make({.appId = "com.nearme.gamecenter.orchard"});
    StandInFor("RegisterPage", true);
    OpenMenu();
    Tap("TapStart");
    Tap("btnRegister");
    Wait(1);
    // Each of the two taps asked for a login and did nothing more. Had TapStart gone through, the
    // page would be Mode.
    EXPECT_EQ(native().CountOf("DoLogin"), 2);
    EXPECT_EQ(Menu().currentPage, Page::Main);
    native().AnswerBool("GetIsDoLogin", true);
    Tap("TapStart");
    Wait(1);
    EXPECT_EQ(Menu().currentPage, Page::Mode);

    // Vivo has a login call of its own on the native side, so this case is counted under a
    // different name from the one above.
    Make({.appId = "com.vivo.orchard"});
    OpenMenu();
    Tap("TapStart2048");
    Wait(1);
    EXPECT_EQ(native().CountOf("loginVivoAccount"), 1);
    EXPECT_EQ(Shown(), "MainMenu");
}

TEST_F(MainMenuTest, TheCheckInIsOfferedOncePerDayAndItsDotShowsWhenItIsDue) {
    StandInFor("RegisterPage", true);
    OpenMenu();
    const int today = e().DayNumber();
    EXPECT_TRUE(Active("redDot"));
    // Storing today's day number marks the check-in as done. The menu is loaded again because the
    // dot is set when the menu starts.
    e().prefs().SetInt("LastRegisterDate", today);
    e().scenes().LoadNow("MainMenu");
    Frames(2);
    EXPECT_FALSE(Active("redDot"));
    Tap("btnRegister");
    Wait(1);
    EXPECT_EQ(Dialogs(), (std::vector<std::string>{"Checked in today"}));
    EXPECT_EQ(e().scenes().Get("RegisterPage"), nullptr);
    EXPECT_EQ(Menu().currentPage, Page::Main);
    EXPECT_TRUE(Active("TapStart"));
}

TEST_F(MainMenuTest, TheArrowKeysMoveAFocusAndReturnActsOnIt) {
    OpenMenu();
    EXPECT_EQ(Menu().focus().Current(e()), "");  // hidden until a key is pressed
    // The first arrow key only brings the focus into view, on TapStart; it does not move it. The
    // next Down is the first real move, into the row of game tiles, where two steps right reach
    // the 2048 tile.
    Key(engine::Key::Down);
    EXPECT_EQ(Menu().focus().Current(e()), "TapStart");
    EXPECT_TRUE(e().Find("TapStart")->Find("Focus")->activeSelf());
    Key(engine::Key::Down);
    Key(engine::Key::Right);
    Key(engine::Key::Right);
    EXPECT_EQ(Menu().focus().Current(e()), "TapStart2048");
    Key(engine::Key::Down);
    EXPECT_EQ(Menu().focus().Current(e()), "btnHelp");  // the nearest below; the store is not shown
    // Two steps up mirror the way down: from the bottom buttons to the game tiles, then to
    // TapStart.
    Key(engine::Key::Up);
    Key(engine::Key::Up);
    EXPECT_EQ(Menu().focus().Current(e()), "TapStart");
    Key(engine::Key::Return);
    Wait(1.2);
    ASSERT_EQ(Menu().currentPage, Page::Mode);
    // A new page puts the focus on its own first choice, so Return can be pressed again without an
    // arrow key.
    EXPECT_EQ(Menu().focus().Current(e()), "EasyModeBanner");
    Key(engine::Key::Return);
    Wait(0.8);
    EXPECT_EQ(Shown(), "LevelSelect");
}

namespace {

// The lock notice says the whole thing in Chinese: the stars needed and the stars held.
TEST_F(MainMenuTest, TheLockNoticeNamesTheStarsNeededAndHeld) {
    Make({.language = "zh"});
    // Each record of 3000000 stands for 3 stars with nothing else earned, so four levels give the
    // 12 stars named in the notice, against the 30 needed.
    for (int level = 0; level < 4; ++level) config().RecordMode1[static_cast<std::size_t>(level)] = 3000000;
    // Saved before the menu opens, because its first start loads the profile from what is stored.
    config().SaveRecord(1);
    OpenMenu();
    Tap("TapStart");
    Wait(1.2);
    Tap("ClassicModeBanner");
    Wait(0.5);
    EXPECT_EQ(native().CallTexts().back(),
              "ShowDialogOne(1, 100, \"经典模式未解锁\", \"您需要在休闲模式中获得30颗星星才能解锁经典模式，您现在有12颗。\", \"知道了\")");
}

}  // namespace
