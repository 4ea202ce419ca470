/*
 * Runs the desktop's native bridge inside a real engine whose scene has a camera and one listening
 * object. Requests go in through AdsManager or straight through Call, a dialog may open, and its
 * answer comes back as a scene message that the Receiver logs for the test to compare. Tests
 * answer a dialog either by button name, which takes effect at once, or by feeding keys and
 * stepping frames. Each fixture test builds its own engine, but the ShowAds switch is static and
 * outlives it. The closing tests cover an engine with no native side and the wrapping of notice
 * text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "bridge/AdsManager.h"
#include "bridge/DesktopNative.h"
#include "bridge/RecordingNative.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "profile/Config.h"
#include "scenes/Scenes.h"

namespace {

using orchard::AdsManager;
using orchard::bridge::DesktopNative;
using orchard::bridge::RecordingNative;

// Collects the native side's answers that reach the scene.
class Receiver : public engine::Behaviour {
public:
    // Entries have the form "message:text", in order of arrival; a message with empty text still
    // keeps its colon, as in "OpenContinue:".
    std::vector<std::string> got;
    int backs = 0;  // Escape presses that reached the scene
    void Start() override {}
    bool openOnReturn = false;  // Return opens a notice, as a menu button does
    void Update() override {
        backs += BackPressed();
        if (openOnReturn && PressesReachMe() && input().GetKeyDown(engine::Key::Return))
            AdsManager::ShowTile(engine(), 1, 100, "Notice", "Text", "OK");
    }
    // The handlers capture m by value. It points at a string literal, so it stays valid long after
    // the loop and the initializer list are gone.
    void Listen() {
        for (const char* m : {"UpdateCoin", "AddTimeBought", "OpenContinue", "SetTileEnd", "GoStorePages"})
            OnMessage(m, [this, m](const std::string& text) { got.push_back(std::string(m) + ":" + text); });
    }
};

class NativeFixture : public ::testing::Test {
protected:
    // The scene is loaded at once so that "bg" already exists when a test first calls Got().
    NativeFixture() {
        e.scenes().Register("S", [](engine::SceneBuilder& b) {
            b.Camera();
            b.Object("bg").AddComponent<Receiver>().Listen();
        });
        e.scenes().LoadNow("S");
        auto native = std::make_unique<DesktopNative>(e, "desktop");
        // The raw pointer must be taken before the move, which leaves the unique_ptr empty.
        desktop = native.get();
        orchard::bridge::InstallNative(e, std::move(native));
        orchard::RegisterNativeTexts(e);
        orchard::Config::Of(e).ChannelString = "desktop";
        // Set again for every test, because a static value changed by one test would carry over
        // into the next.
        AdsManager::ShowAds = true;
    }
    // Looks the object up on each call and returns a reference, so tests can clear the log as well
    // as read it. It needs a scene holding "bg".
    std::vector<std::string>& Got() { return e.Find("bg")->GetComponent<Receiver>()->got; }
    bool Answer(const std::string& button) {
        std::string why;
        return desktop->dialogs().Answer(button, why);
    }

    engine::Engine e;
    // Borrowed: ownership went to InstallNative.
    DesktopNative* desktop = nullptr;
};

TEST_F(NativeFixture, DialogOneTypeTwoReportsItsButtonBySky) {
    struct Case {
        int type, sky;
        std::vector<std::string> expected;
    };
    // With type 2 the sky value picks the message: 1 gives OpenContinue and 2 gives SetTileEnd.
    // Type 1 with sky 100 closes without telling the scene anything.
    for (const Case& c : {Case{2, 1, {"OpenContinue:"}}, Case{2, 2, {"SetTileEnd:"}}, Case{1, 100, {}}}) {
        // All cases share one receiver, so an earlier answer would otherwise show up in the next
        // comparison.
        Got().clear();
        AdsManager::ShowTile(e, c.type, c.sky, "Notice", "Text", "Go");
        ASSERT_TRUE(desktop->dialogs().open());
        EXPECT_EQ(desktop->dialogs().title(), "Notice");
        EXPECT_TRUE(e.Find("DialogTitle"));
        EXPECT_TRUE(Answer("Go"));
        EXPECT_FALSE(desktop->dialogs().open());
        EXPECT_EQ(Got(), c.expected) << c.type << "/" << c.sky;
    }
}

TEST_F(NativeFixture, DialogTwoOkOfTypeOneOpensTheStoreAndNoDoesNothing) {
    AdsManager::ShowTips(e, 1, "Store", "Buy time?", "OK", "NO");
    EXPECT_EQ(desktop->dialogs().buttons(), (std::vector<std::string>{"OK", "NO"}));
    std::string why;
    // An unknown button is refused with a reason that quotes the real ones, and the dialog stays
    // open for the "NO" that follows.
    EXPECT_FALSE(desktop->dialogs().Answer("Maybe", why));
    EXPECT_NE(why.find("\"OK\""), std::string::npos);
    EXPECT_TRUE(Answer("NO"));
    EXPECT_TRUE(Got().empty());
    AdsManager::ShowTips(e, 1, "Store", "Buy time?", "OK", "NO");
    // A button can also be named by its position; DialogButton0 is "OK" here, so the store message
    // is sent.
    EXPECT_TRUE(Answer("DialogButton0"));
    EXPECT_EQ(Got(), std::vector<std::string>{"GoStorePages:"});
}

TEST_F(NativeFixture, PaymentSucceedsOnlyOnConfirmationOfTheSandboxDialog) {
    desktop->Call("doPay", {6});
    ASSERT_TRUE(desktop->dialogs().open());
    EXPECT_NE(desktop->dialogs().title().find("Sandbox"), std::string::npos);
    EXPECT_TRUE(Answer("Cancel"));
    EXPECT_TRUE(Got().empty());
    desktop->Call("doPay", {6});
    // The purchase number decides the message: 6 comes back as UpdateCoin:6, 888 as
    // AddTimeBought:888.
    desktop->Call("doPay", {888});  // waits behind the first
    EXPECT_TRUE(Answer("Confirm"));
    EXPECT_EQ(Got(), std::vector<std::string>{"UpdateCoin:6"});
    // The waiting dialog opens as soon as the first is answered, with no frame stepped in between.
    ASSERT_TRUE(desktop->dialogs().open());
    EXPECT_TRUE(Answer("Confirm"));
    EXPECT_EQ(Got().back(), "AddTimeBought:888");
}

TEST_F(NativeFixture, ChannelLoginLinksAndFailures) {
    EXPECT_EQ(desktop->CallText("GetChannel", {1}), "desktop");
    // Built on the same engine but never installed, so the fixture's own native side keeps
    // working.
    DesktopNative failing(e, DesktopNative::kFailingChannel);
    EXPECT_EQ(failing.CallText("GetChannel", {1}), std::nullopt);
    EXPECT_EQ(desktop->CallBool("GetIsDoLogin"), true);
    // The login state is kept in the prefs: 0 reads as logged out until DoLogin turns it back on.
    e.prefs().SetInt(DesktopNative::kLoginKey, 0);
    EXPECT_EQ(desktop->CallBool("IsDoLogin"), false);
    EXPECT_TRUE(desktop->Call("DoLogin"));
    EXPECT_EQ(desktop->CallBool("GetLoginFlag"), true);
    // A desktop opens no phone store: the configured web page, or nothing.
    EXPECT_TRUE(desktop->Call("GoRate", {1}));
    EXPECT_TRUE(e.platform().openedUrls().empty());
    desktop->SetWebPages({"https://rate.example.org/orchard", "", ""});
    EXPECT_TRUE(desktop->Call("GoRate", {1}));
    ASSERT_FALSE(e.platform().openedUrls().empty());
    EXPECT_EQ(e.platform().openedUrls().back(), "https://rate.example.org/orchard");
    EXPECT_FALSE(desktop->Call("NoSuchMethod"));
    // A known method with the wrong arguments fails like an unknown one, and opens no dialog.
    EXPECT_FALSE(desktop->Call("ShowDialogOne", {"wrong"}));
    EXPECT_FALSE(desktop->dialogs().open());
    desktop->Call("DoExit", {1});
    EXPECT_TRUE(e.platform().quitRequested());
}

TEST_F(NativeFixture, AdvertsStayOffWhenSwitchedOffOrOnATestChannel) {
    auto recording = std::make_unique<RecordingNative>();
    RecordingNative& r = *recording;
    orchard::bridge::InstallNative(e, std::move(recording));
    AdsManager::InitBanner(e);
    AdsManager::SHowIntl(e, "level");
    AdsManager::ShowAds = false;
    AdsManager::InitIntl(e);
    AdsManager::ShowTile(e, 1, 100, "t", "c", "b");  // notices always go through
    AdsManager::ShowAds = true;
    orchard::Config::Of(e).ChannelString = "mytest";
    AdsManager::DestroyBanner(e);
    // InitIntl is missing because ShowAds was off, and DestroyBanner because the channel was
    // "mytest"; the notice got through with ShowAds off.
    EXPECT_EQ(r.CallTexts(), (std::vector<std::string>{"AddBannerAds(1)", "ShowInt(1)", R"(ShowDialogOne(1, 100, "t", "c", "b"))"}));
    orchard::Config::Of(e).ChannelString = "desktop";
}

// The desktop has no adverts, so nothing stands in for the banner: no object, no space.
TEST_F(NativeFixture, BannerCallsPutNothingOnTheScreen) {
    auto count = [this] {
        int n = 0;
        e.ForEachObject([&n](engine::GameObject&) { ++n; });
        return n;
    };
    const int before = count();
    EXPECT_TRUE(desktop->Call("AddBannerAds", {1}));
    // One frame is stepped so that an object added during the update would be counted too.
    e.Step(1.0 / 60);
    EXPECT_EQ(count(), before);
    EXPECT_TRUE(desktop->Call("DestroyBanner", {1}));
}

// Return and Space answer the focused button (the first at the start), Escape the last; the
// key that answers never reaches the scene below.
TEST_F(NativeFixture, EveryDialogAnswersItsKeys) {
    using engine::Key;
    struct Case {
        bool two;
        std::vector<Key> keys;
        std::vector<std::string> expected;
    };
    // Right then Return lands on "Cancel", which sends nothing. Left twice ends on the first
    // button whether focus stops at the edge or wraps round. With a single button, first and last
    // are the same, so Escape also gives OpenContinue.
    for (const Case& c : {Case{true, {Key::Return}, {"GoStorePages:"}}, Case{true, {Key::Space}, {"GoStorePages:"}},
                          Case{true, {Key::Escape}, {}}, Case{true, {Key::Right, Key::Return}, {}},
                          Case{true, {Key::Left, Key::Left, Key::Space}, {"GoStorePages:"}},
                          Case{false, {Key::Return}, {"OpenContinue:"}}, Case{false, {Key::Escape}, {"OpenContinue:"}}}) {
        Got().clear();
        auto* receiver = e.Find("bg")->GetComponent<Receiver>();
        receiver->backs = 0;
        if (c.two)
            AdsManager::ShowTips(e, 1, "Short of coins", "Go to the store?", "Store", "Cancel");
        else
            AdsManager::ShowTile(e, 2, 1, "Time added", "Ten seconds more.", "Continue");
        // The dialog gets a frame of its own before the first key arrives, since a key from the
        // opening frame does not count as an answer.
        e.Step(1.0 / 60);
        ASSERT_TRUE(desktop->dialogs().open());
        for (Key k : c.keys) {
            e.input().KeyDown(k);
            e.Step(1.0 / 60);
            // Released and stepped before the next key, so that pressing Left twice makes two
            // separate presses.
            e.input().KeyUp(k);
            e.Step(1.0 / 60);
        }
        e.Step(1.0 / 60);
        EXPECT_FALSE(desktop->dialogs().open());
        EXPECT_EQ(Got(), c.expected);
        // Escape is also the scene's back key, so a leaked press would be counted here.
        EXPECT_EQ(receiver->backs, 0);
        EXPECT_EQ(e.Find("DialogShade"), nullptr);
    }
}

// The key that opened a dialog in a frame does not answer it in that frame.
TEST_F(NativeFixture, TheKeyThatOpensADialogDoesNotCloseIt) {
    e.Find("bg")->GetComponent<Receiver>()->openOnReturn = true;
    e.input().KeyDown(engine::Key::Return);
    // Within this step the receiver sees Return and opens the notice, while that same press is
    // still new.
    e.Step(1.0 / 60);
    ASSERT_TRUE(desktop->dialogs().open());
    e.input().KeyUp(engine::Key::Return);
    e.Step(1.0 / 60);
    e.Step(1.0 / 60);
    EXPECT_TRUE(desktop->dialogs().open());
}

TEST(NativeBridge, WithoutANativeSideCallsFail) {
    engine::Engine e;
    // Native(e) can be used even when nothing was installed: calls return false and text queries
    // return nullopt.
    EXPECT_FALSE(orchard::bridge::Native(e).Call("GoRate", {1}));
    EXPECT_EQ(orchard::bridge::Native(e).CallText("GetChannel", {1}), std::nullopt);
}

}  // namespace

namespace {

// Notice texts wrap without leaving one word alone on the last line; short texts stay whole
// and Chinese breaks anywhere.
TEST(NoticeText, WrapsWithoutAnOrphanWord) {
    using orchard::bridge::WrapText;
    struct Case {
        std::string text;
        bool lastLineHasASpace;
    };
    for (const Case& c : {Case{"10000 coins are in your account now.", true},
                          Case{"Buying coins is not supported in your region now.", true},
                          Case{"You need 50 stars in Easy and Normal Mode together to unlock it. You have 12.", true}}) {
        SCOPED_TRACE(c.text);
        const std::string wrapped = WrapText(c.text, 7.8f, 0.5f);
        // Without a line break, rfind gives npos and npos + 1 is 0, so the check below would
        // search the whole text and pass without testing anything.
        ASSERT_NE(wrapped.find('\n'), std::string::npos) << "too short to wrap: pick a longer text";
        EXPECT_NE(wrapped.substr(wrapped.rfind('\n') + 1).find(' '), std::string::npos) << wrapped;
        // Turning the breaks back into spaces must restore the input exactly, which shows that
        // wrapping only replaces spaces and loses or adds no character.
        std::string joined = wrapped;
        std::replace(joined.begin(), joined.end(), '\n', ' ');
        EXPECT_EQ(joined, c.text);
    }
    EXPECT_EQ(WrapText("OK", 7.8f, 0.5f), "OK");
}

}  // namespace
