/*
 * Drives the menu's extras inside the test process: the gift code panel, the extras.conf settings
 * behind it, the regional advert lookup, and the buttons that lead to outside pages. Gift tests
 * put an offer into the settings, open the menu, type a code and then report the confirmation
 * themselves, since coins are credited only by that report. The settings belong to the engine, so
 * they are filled in after Make, while AdsManager::ShowAds is shared by the whole process and has
 * to be put back. Results are read from the recorded native calls, the preferences and the log.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bridge/AdsManager.h"
#include "menu/MenuFixture.h"
#include "kit/CodeField.h"
#include "engine/SqlitePrefs.h"
#include "profile/DyingPrefs.h"
#include "kit/MenuSettings.h"

using namespace menutest;
namespace fs = std::filesystem;
using orchard::AdsManager;
using orchard::GiftOffer;
using orchard::MenuSettingsOf;
using orchard::WebAnswer;

namespace {

constexpr const char* kCode = "ZQXPLUM";
// The notices exactly as the English menu shows them; the 500 in the last one is the amount that
// Offer sets.
constexpr const char* kRefused = "Please check that your code is right and has not expired.";
constexpr const char* kTwice = "You have redeemed this gift already; it cannot be redeemed again.";
constexpr const char* kGranted = "500 coins have been added to your account.";

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Plays both sides of a redemption: the player at the keyboard, and the native dialog whose
// confirmation comes back to the menu as a message.
class GiftPanel : public MenuFixture {
protected:
    // The offer this installation configures; set before the menu is built.
    void Offer(int start = 7) { MenuSettingsOf(e()).gift = GiftOffer{kCode, start, 0, 500}; }

    // The wait lets the panel finish opening. A failed ASSERT leaves only this helper, not the
    // test that called it.
    void OpenPanel() {
        Tap("btnBonus");
        Wait(0.7);
        ASSERT_TRUE(Active("BonusPanel"));
    }
    // The frame afterwards lets the menu take the text in before anything is read back.
    void Type(const std::string& text) {
        e().input().TextInput(text);
        Frames(1);
    }
    // Types a code and presses the panel's button; gives the notice's text.
    std::string Redeem(const std::string& code) {
        Type(code);
        // Only calls made after this point count, so a press that brings up no notice cannot
        // return the text of an older one.
        const std::size_t before = native().calls().size();
        Tap("btnGetBonus");
        Wait(0.6);
        const auto& calls = native().calls();
        // Searches from the newest call back to the mark; the fourth argument of ShowDialogOne is
        // the text of the notice.
        for (std::size_t i = calls.size(); i > before; --i)
            if (calls[i - 1].method == "ShowDialogOne") return std::get<std::string>(calls[i - 1].args[3]);
        return "<no notice>";
    }
    // The player confirms the success notice: the native side reports it to the menu.
    void Confirm() {
        // Can be sent at any time, even with no dialog up, which lets the tests try confirmations
        // that nobody awaits.
        e().SendMessage("bg", "SetTileEnd", "");
        Frames(1);
    }
    // Nothing typed, nor the code itself, in any letter case, is in the log.
    void ExpectLogKeepsTheSecret() {
        std::string all;
        for (const auto& line : e().log().Lines()) all += Lower(line) + "\n";
        EXPECT_EQ(all.find(Lower(kCode)), std::string::npos) << all;
        // Shows that the redemption was logged at all; without it an empty log would pass the
        // check above.
        EXPECT_NE(all.find("get bonus==="), std::string::npos) << "the try is logged";
    }
    // The preference that marks an offer as taken, built from code and start: GiftZQXPLUM_7 for
    // the default offer.
    std::string OfferKey(int start = 7) { return std::string("Gift") + kCode + "_" + std::to_string(start); }
};

}  // namespace

// Pressing the button only brings up the notice; the coins and the mark both wait for Confirm. The
// second Confirm must find nothing left to pay, so the balance stays at 500 and not 1000.
TEST_F(GiftPanel, ARightCodeInAnyLetterCaseIsCreditedOnceOnConfirmationAndNeverLogged) {
    Offer();
    OpenMenu();
    EXPECT_TRUE(config().ShowGift);
    ASSERT_TRUE(Active("btnGift"));
    OpenPanel();
    EXPECT_EQ(Redeem("zqxPlum-2025"), kGranted) << "other case, and more after the code";
    EXPECT_EQ(config().MyCoin(), 0) << "nothing before the player confirms";
    EXPECT_FALSE(e().prefs().HasKey(OfferKey()));

    Confirm();
    Confirm();  // a second report of the same dialog
    EXPECT_EQ(config().MyCoin(), 500);
    EXPECT_EQ(e().prefs().GetInt(OfferKey()), 1);
    Wait(0.7);
    EXPECT_FALSE(Active("BonusPanel"));
    EXPECT_TRUE(Active("TapStart"));

    // Pressing again: the offer is taken.
    OpenPanel();
    EXPECT_EQ(TextOf("LabelCode"), "") << "the field starts empty";
    EXPECT_EQ(Redeem(kCode), kTwice);
    Confirm();
    EXPECT_EQ(config().MyCoin(), 500);
    ExpectLogKeepsTheSecret();
}

// A kill at any write of the redemption: the coins and the redeemed mark are kept together or
// not at all, so the next start never says "already redeemed" of a gift it did not pay.
TEST_F(GiftPanel, ARedemptionKilledAtAnyWritePaysTheGiftOnce) {
    // The process id keeps test processes that run side by side out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("orchard-giftkill-" + std::to_string(::getpid()));
    // One whole redemption on the given preferences. They have to be in nextPrefs_ before Make,
    // which builds the engine that uses them.
    auto play = [&](std::unique_ptr<engine::Prefs> prefs) {
        nextPrefs_ = std::move(prefs);
        Make(Setup{});
        Offer();
        OpenMenu();
        OpenPanel();
        Redeem(kCode);
        Confirm();
    };
    fs::remove_all(dir);
    // With 0 the play is not cut short, and the result is the number of writes it made; that
    // number bounds the loop below.
    const int writes = killtest::PlayDyingAt(dir, 0, play);
    ASSERT_GT(writes, 2);
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(writes));
        fs::remove_all(dir);
        // -1 says the play really died at write n; any other result would mean this round tested
        // no kill.
        ASSERT_EQ(killtest::PlayDyingAt(dir, n, play), -1);
        engine::Log log;
        {
            // Coins and mark must agree: 500 with the mark, or neither. The inner block closes
            // this connection before the next start opens the same database.
            auto kept = engine::SqlitePrefs::Open(dir, log);
            EXPECT_EQ(kept->GetInt("MyCoin", 0) == 500, kept->HasKey(OfferKey())) << kept->GetInt("MyCoin", 0);
        }
        // The next start: the gift is paid once in all.
        engine_.reset();
        // The same folder on ordinary preferences. If the kill came after the gift was kept, this
        // redemption is refused; if before, it pays. Either way the balance ends at 500.
        nextPrefs_ = engine::SqlitePrefs::Open(dir, log);
        Make(Setup{});
        Offer();
        OpenMenu();
        OpenPanel();
        Redeem(kCode);
        Confirm();
        EXPECT_EQ(config().MyCoin(), 500);
        // Lets go of the engine and its open database before the folder is removed.
        engine_.reset();
    }
    fs::remove_all(dir);
}

TEST_F(GiftPanel, AGiftOnABalanceNearTheLargestIntSaturates) {
    Offer();
    OpenMenu();
    // 100 below the limit, so adding 500 would pass INT_MAX by 400; the balance has to stop at the
    // limit, in memory and in the stored value, and not wrap to a negative number.
    config().SetMyCoin(INT_MAX - 100);
    OpenPanel();
    Redeem(kCode);
    Confirm();
    EXPECT_EQ(config().MyCoin(), INT_MAX);
    EXPECT_EQ(e().prefs().GetInt("MyCoin"), INT_MAX);
}

// An extras.conf that is a FIFO, a link to /dev/zero or a file far too large is ignored with one
// log line; the start neither hangs nor fills memory, and no gift is offered.
TEST_F(GiftPanel, AnExtrasFileThatIsNoSmallRegularFileIsIgnored) {
    // Uses a real folder because the loader has to meet real file types; text in memory could not
    // show a read that blocks or never ends.
    const fs::path dir = fs::temp_directory_path() / ("orchard-extras-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / std::string(orchard::MenuSettings::kFileName);
    for (const char* what : {"fifo", "link to /dev/zero", "oversized"}) {
        // Removes the symbolic link itself, not the device it points to, and does nothing on the
        // first round, when there is no file yet.
        fs::remove(file);
        if (std::string(what) == "fifo") {
            // Opening a FIFO for reading normally blocks until a writer appears, and none ever
            // does here, so a plain open would hang the test.
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        }
        if (std::string(what) == "link to /dev/zero") fs::create_symlink("/dev/zero", file);
        if (std::string(what) == "oversized") {
            std::ofstream out(file, std::ios::binary);
            // The file begins with a good offer, so only its size can be the reason for ignoring
            // it.
            out << "gift-code = " << kCode << "\ngift-coins = 500\n";
            // Seeks to 300 MiB and writes one byte there. The gap is never written, so on file
            // systems with sparse files it takes hardly any disk space.
            out.seekp(static_cast<std::streamoff>(300) << 20);
            out.put('\n');
        }
        // Cleared for each kind of file, so that the count below is of this load alone.
        e().log().Clear();
        orchard::LoadMenuSettings(e(), dir);
        EXPECT_FALSE(MenuSettingsOf(e()).gift) << what;
        EXPECT_EQ(std::count_if(e().log().Lines().begin(), e().log().Lines().end(),
                                [](const std::string& l) { return l.find("extras.conf is ignored") != std::string::npos; }),
                  1)
            << what;
    }
    fs::remove(file);
    // The counterpart: the same two lines in a small regular file do give an offer, so the
    // refusals above were not due to the text or the folder.
    std::ofstream(file) << "gift-code = " << kCode << "\ngift-coins = 500\n";
    orchard::LoadMenuSettings(e(), dir);
    EXPECT_TRUE(MenuSettingsOf(e()).gift);
    fs::remove_all(dir);
}

TEST_F(GiftPanel, WrongShortOrEmptyCodesAreRefusedAndAConfirmationNobodyAwaitsCreditsNothing) {
    Offer();
    OpenMenu();
    // No code has been accepted yet, so this report must pay nothing.
    Confirm();  // before any code
    EXPECT_EQ(config().MyCoin(), 0);
    OpenPanel();
    // In turn: the last letter missing, a letter too many in front, a hyphen inside, nothing at
    // all. More text after the code is allowed, but the whole code has to stand unbroken at the
    // start.
    for (const char* typed : {"ZQXPLU", "XZQXPLUM", "ZQX-PLUM", ""}) {
        EXPECT_EQ(Redeem(typed), kRefused) << typed;
        Confirm();
        // Clear the field for the next try.
        while (!TextOf("LabelCode").empty()) Key(engine::Key::Backspace);
    }
    // Accepted, then a wrong code before the confirmation arrives: that one is not awaited any more.
    EXPECT_EQ(Redeem(kCode), kGranted);
    while (!TextOf("LabelCode").empty()) Key(engine::Key::Backspace);
    // The refusal withdraws the acceptance before it. If it did not, the Confirm below would pay
    // 500 coins for a code that is no longer in the field.
    EXPECT_EQ(Redeem("nope"), kRefused);
    Confirm();
    EXPECT_EQ(config().MyCoin(), 0);
    EXPECT_FALSE(e().prefs().HasKey(OfferKey()));
    ExpectLogKeepsTheSecret();
}

TEST_F(GiftPanel, WithoutAnOfferTheButtonIsHiddenAndEveryCodeIsRefused) {
    OpenMenu();
    EXPECT_FALSE(config().ShowGift);
    EXPECT_FALSE(Active("btnGift"));
    // Runs the opening routine directly, as the hidden button cannot be tapped. The refusal has to
    // come from the redemption itself and not only from hiding the button.
    Menu().StartRoutine(Menu().ShowBonus());  // the panel reached anyway
    Wait(0.7);
    // Even the empty text must not match when there is no offer to compare it with.
    for (const char* typed : {kCode, "", "Gift"}) {
        while (!TextOf("LabelCode").empty()) Key(engine::Key::Backspace);
        EXPECT_EQ(Redeem(typed), kRefused) << typed;
        Confirm();
    }
    EXPECT_EQ(config().MyCoin(), 0);
    // The name the mark would get from an empty code and a start of 0.
    EXPECT_FALSE(e().prefs().HasKey("Gift_0"));
}

// The start number is part of the mark's name, so a mark for GiftZQXPLUM_7 says nothing about
// GiftZQXPLUM_8. Raising the number offers the same code again to players who have already used
// it.
TEST_F(GiftPanel, ANewStartNumberMakesTheSameCodeGoodAgain) {
    Offer(7);
    // Stands for a redemption in an earlier session; no coins come with it, so the 500 at the end
    // are from the second offer alone.
    e().prefs().SetInt(OfferKey(7), 1);
    OpenMenu();
    OpenPanel();
    EXPECT_EQ(Redeem(kCode), kTwice);

    Offer(8);
    // Loads the menu afresh after the offer has changed, which also leaves behind the panel and
    // the code typed into it.
    e().scenes().LoadNow("MainMenu");
    Frames(2);
    OpenPanel();
    EXPECT_EQ(Redeem(kCode), kGranted);
    Confirm();
    EXPECT_EQ(config().MyCoin(), 500);
    EXPECT_EQ(e().prefs().GetInt(OfferKey(8)), 1);
}

// In Chinese the notices say what the gift offer has always said.
TEST_F(GiftPanel, InChineseTheNoticesKeepTheOffersWords) {
    // Builds the engine again in Chinese, so Offer has to follow: settings put into the earlier
    // engine would be lost.
    Make({.language = "zh"});
    Offer();
    OpenMenu();
    OpenPanel();
    EXPECT_EQ(Redeem("nope"), "请确认你的兑换码正确并且未过期");
    // Redeem gives the text of the notice, Dialogs its title; the two are checked separately.
    EXPECT_EQ(Dialogs().back(), "领取失败");
    while (!TextOf("LabelCode").empty()) Key(engine::Key::Backspace);
    EXPECT_EQ(Redeem(kCode), "500金币已经添加到您的账户中");
    EXPECT_EQ(Dialogs().back(), "领取成功");
    Confirm();
    Wait(0.7);
    OpenPanel();
    EXPECT_EQ(Redeem(kCode), "您已领取过这个礼包，请勿重复领取!");
}

// The field takes typed letters and digits, Backspace takes one back, Return redeems; the
// keys do not wander off to the menu behind the panel.
TEST_F(GiftPanel, TheFieldTakesTheKeyboardWhileThePanelIsOpen) {
    Offer();
    OpenMenu();
    Type("ab");  // the panel is closed: nothing goes in
    EXPECT_EQ(TextOf("LabelCode"), "");
    OpenPanel();
    // A caret shows where typing goes: in the middle of the empty field, then after the text.
    engine::GameObject* caret = e().Find("CodeCaret");
    // The caret is used through a bare pointer from here on, so the test has to stop if it was not
    // found.
    ASSERT_NE(caret, nullptr);
    EXPECT_NEAR(caret->localPosition.x, 0, 0.1f);
    Type("zq");
    EXPECT_GT(caret->localPosition.x, 0.2f);
    // The tab and the \x01 are dropped while the exclamation mark stays: zq, then xp, then lum!
    // make zqxplum!. The escape ends before the l, which is not a hexadecimal digit.
    Type("x\tp\x01lum!");
    EXPECT_EQ(TextOf("LabelCode"), "zqxplum!") << "controls are dropped";
    Key(engine::Key::Backspace);
    EXPECT_EQ(TextOf("LabelCode"), "zqxplum");
    // Seven characters are there already, so 60 more run past the limit; the surplus is cut off
    // and the field stays full.
    Type(std::string(60, 'a'));
    EXPECT_EQ(TextOf("LabelCode").size(), orchard::CodeField::kMostCharacters);

    while (!TextOf("LabelCode").empty()) Key(engine::Key::Backspace);
    Type(kCode);
    // Remembered so that Down can be shown to leave the menu's focus where it was while the panel
    // has the keyboard.
    const std::string focused = Menu().focus().Current(e());
    Key(engine::Key::Down);
    EXPECT_EQ(Menu().focus().Current(e()), focused);
    Key(engine::Key::Return);
    Wait(0.6);
    EXPECT_EQ(Dialogs().back(), "Redeemed");
    EXPECT_EQ(Menu().currentPage, MainMenu::Page::Main) << "Return did not open what lies behind";
    ExpectLogKeepsTheSecret();
}

// The parser gets its text directly, with src as the name that its messages put before the line
// number. A mistake costs the setting but not the parse, and a gift needs both a code and coins
// before it counts as an offer.
TEST(MenuSettingsFile, ReadsTheOfferAndTheLookupAndNamesTheLineOfAMistakeWithoutItsValue) {
    struct Case {
        const char* what;
        const char* text;
        bool offer;
        int start, coins;
        const char* lookup;
        const char* warning;  // a fragment of the log, or empty
    } cases[] = {
        {"a whole offer", "# ours\ngift-code = ZQXPLUM\ngift-start = 20250301\ngift-end = 20250331\ngift-coins = 500\n", true,
         20250301, 500, "", ""},
        {"no file text", "", false, 0, 0, "", ""},
        {"no coins", "gift-code = ZQXPLUM\n", false, 0, 0, "", "needs gift-code and gift-coins"},
        {"coins out of range", "gift-code = ZQXPLUM\ngift-coins = 0\n", false, 0, 0, "", "src:2: gift-coins"},
        {"a code with a space", "gift-code = ZQX PLUM\ngift-coins = 5\n", false, 0, 0, "", "src:1: gift-code must be"},
        {"a line without =", "gift-code ZQXPLUM\n", false, 0, 0, "", "src:1: expected NAME = VALUE"},
        {"an unknown name", "colour = ZQXPLUM\n", false, 0, 0, "", "unknown setting \"colour\""},
        {"a lookup", "where-are-you = geo.example.org\n", false, 0, 0, "geo.example.org", ""},
        {"a lookup of another scheme", "where-are-you = ftp://geo.example.org\n", false, 0, 0, "", "src:1: where-are-you"},
    };
    for (const Case& c : cases) {
        engine::Log log;
        const orchard::MenuSettings s = orchard::ParseMenuSettings(c.text, "src", log);
        EXPECT_EQ(s.gift.has_value(), c.offer) << c.what;
        // Both are asked so that an unexpected or a missing offer is reported by the check above
        // and an empty optional is never read.
        if (s.gift && c.offer) {
            EXPECT_EQ(s.gift->code, kCode) << c.what;
            EXPECT_EQ(s.gift->start, c.start) << c.what;
            EXPECT_EQ(s.gift->coins, c.coins) << c.what;
        }
        EXPECT_EQ(s.whereAreYou, c.lookup) << c.what;
        // An empty fragment means that nothing is looked for; it does not claim that the log is
        // empty.
        if (*c.warning) {
            EXPECT_TRUE(log.Contains(c.warning)) << c.what;
        }
        // The first three letters suffice to catch a code that was cut at its space, as in ZQX
        // PLUM.
        EXPECT_FALSE(log.Contains("ZQX")) << c.what << ": a value went to the log";
    }
}

TEST(MenuSettingsFile, TheLookupGoesOverHttpsExceptToThisMachine) {
    const std::string path = "/iplookup/iplookup.php?format=js";
    struct Case {
        const char* address;
        std::string url;
    } cases[] = {
        {"geo.example.org", "https://geo.example.org" + path},
        {"https://geo.example.org/", "https://geo.example.org" + path},
        {"http://geo.example.org:8080/base", "https://geo.example.org:8080/base" + path},
        {"http://localhost:8000", "http://localhost:8000" + path},
        {"http://127.0.0.1", "http://127.0.0.1" + path},
        {"ftp://geo.example.org", ""},
        {"https://", ""},
        {"geo.example.org/?q=1", ""},
        {"user@geo.example.org", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(orchard::WhereAreYouUrl(c.address), c.url) << c.address;
}

namespace {

// Stands in for the web client: a lookup is recorded at once and answered some frames later, as a
// real reply would be.
class RegionalSwitch : public MenuFixture {
protected:
    void TearDown() override { AdsManager::ShowAds = true; }  // it lasts for the process
    std::vector<std::string> asked;
    // Answers the lookup `frames` frames after it was asked.
    void Answer(std::optional<WebAnswer> answer, int frames = 3) {
        // Only prepares the reply; nothing is asked until Run starts the routine.
        MenuSettingsOf(e()).whereAreYou = "geo.example.org";
        MenuSettingsOf(e()).webGet = [this, answer, frames](const std::string& url, std::function<void(WebAnswer)> done) {
            asked.push_back(url);
            // Without an answer the request is recorded but its callback is never called.
            if (!answer) return;
            // Shared, because std::function copies what it holds and each copy has to count down
            // the same number.
            auto countdown = std::make_shared<int>(frames);
            // Gives true once the answer is delivered. With 3 frames the count goes 2, 1, 0, and
            // the third call hands over the reply.
            pending = [countdown, done, answer] {
                if (--*countdown == 0) done(*answer);
                return *countdown <= 0;
            };
        };
    }
    std::function<bool()> pending;
    // Polls the pending answer before each frame and drops it once delivered, so that it arrives
    // only once. Ten frames leave room for the usual delay of three and for the routine to act on
    // it.
    void Run() {
        Menu().StartRoutine(Menu().GetWhereAreYou());
        for (int i = 0; i < 10; ++i) {
            if (pending && pending()) pending = nullptr;
            Frames(1);
        }
    }
};

}  // namespace

TEST_F(RegionalSwitch, AnAnswerFromGuangdongSwitchesAdvertsOffAndNoAnswerSwitchesThemOn) {
    struct Case {
        const char* what;
        bool before;
        std::optional<WebAnswer> answer;
        bool after;
        int banners;  // banner requests by the lookup
    } cases[] = {
        {"Guangdong", true, WebAnswer{true, R"(var remote_ip_info = {"province":"\u5e7f\u4e1c","city":"\u6df1\u5733"};)", ""}, false, 0},
        {"elsewhere", true, WebAnswer{true, R"({"province":"\u5317\u4eac"})", ""}, true, 1},
        {"elsewhere, adverts off by the channel", false, WebAnswer{true, R"({"province":"\u5317\u4eac"})", ""}, false, 0},
        {"the name itself, not escaped", true, WebAnswer{true, "广东", ""}, true, 1},
        {"a transfer error", true, WebAnswer{false, "", "connection refused"}, true, 0},
    };
    for (const Case& c : cases) {
        Make({});
        OpenMenu();
        // Set for each case, since the switch outlives the engine and would carry over the result
        // of the case before.
        AdsManager::ShowAds = c.before;
        Answer(c.answer);
        // Taken just before the lookup, so that banners the menu has asked for by itself are not
        // counted.
        const int banners = native().CountOf("AddBannerAds");
        Run();
        EXPECT_EQ(asked, (std::vector<std::string>{"https://geo.example.org/iplookup/iplookup.php?format=js"})) << c.what;
        EXPECT_EQ(AdsManager::ShowAds, c.after) << c.what;
        EXPECT_EQ(native().CountOf("AddBannerAds") - banners, c.banners) << c.what;
        if (!c.answer->ok) {
            EXPECT_TRUE(Logged("connection refused")) << c.what;
        }
        // The list belongs to the fixture, not to the engine, so Make does not empty it.
        asked.clear();
    }
}

// Starts once with adverts on and once with them off, so a routine that forced the switch either
// way would be noticed.
TEST_F(RegionalSwitch, WithoutAnAddressOrAWebClientNothingIsAskedAndNothingChanges) {
    OpenMenu();
    Run();
    EXPECT_TRUE(AdsManager::ShowAds);
    EXPECT_TRUE(Logged("no address is configured"));

    MenuSettingsOf(e()).whereAreYou = "geo.example.org";  // and no web client in this build
    AdsManager::ShowAds = false;
    Run();
    EXPECT_FALSE(AdsManager::ShowAds);
    EXPECT_TRUE(Logged("no web client"));
}

class MenuLinks : public MenuFixture {};

// Looks at 0.4 and at 0.6 seconds, on either side of the half second, so that both an early and a
// missing opening fail.
TEST_F(MenuLinks, TheInternationalEditionOpensInTheMarketAfterHalfASecond) {
    OpenMenu();
    Menu().StartRoutine(Menu().GoEnVersion());
    Wait(0.4);
    EXPECT_TRUE(e().platform().openedUrls().empty());
    Wait(0.2);
    EXPECT_EQ(e().platform().openedUrls(), (std::vector<std::string>{"market://details?id=com.Corvanta.Tumblegrove"}));
}

// Each extra's button asks the native side for its page, some after the button's half second.
TEST_F(MenuLinks, TheExtrasButtonsAskTheNativeSideForTheirPages) {
    struct Case {
        const char* channel;
        const char* button;
        std::string call;
        bool delayed;
    } cases[] = {
        {"desktop", "btnShare", "DoShare(1)", true},
        {"desktop", "btnPrivacy", "GoPrivacy()", false},
        {"oppo", "btnGameMore", "GoMoreGame(1)", false},
        {"gc", "hexaIcon",
         R"(startActivity("android.intent.action.VIEW", "market://details?id=com.corvanta.puzzle", "com.android.vending", 268435456))",
         true},
    };
    for (const Case& c : cases) {
        Make({.channel = c.channel});
        OpenMenu();
        // Compares the whole text of a call, arguments included, so the right method with a wrong
        // argument counts as none.
        auto made = [&] {
            const auto calls = native().CallTexts();
            return std::count(calls.begin(), calls.end(), c.call);
        };
        Tap(c.button);
        // Right after the tap a delayed button must have asked for nothing yet, while the others
        // must have asked already.
        EXPECT_EQ(made(), c.delayed ? 0 : 1) << c.button;
        Wait(0.5);
        // Exactly one for both kinds: the delayed call has come, and the immediate one was not
        // repeated.
        EXPECT_EQ(made(), 1) << c.button;
    }
}

TEST_F(MenuLinks, TheFeedbackPanelIsModalUntilItsButtonClosesIt) {
    OpenMenu();
    Tap("btnOpinion");
    ASSERT_TRUE(Active("opinionPanel"));
    // Hands the names straight to the menu without a tap, so it is the menu that has to refuse
    // them, not the panel lying over the buttons.
    for (const char* other : {"btnRegister", "btnHelp", "btnBonus"}) Menu().Dispatch(other);
    // Gives a page that opens with a delay the time to show up before its absence is checked.
    Wait(1);
    EXPECT_EQ(Menu().currentPage, MainMenu::Page::Main);
    EXPECT_EQ(e().scenes().Get("RegisterPage"), nullptr);
    Key(engine::Key::Return);  // the keyboard's way to its button
    EXPECT_FALSE(Active("opinionPanel"));
}
