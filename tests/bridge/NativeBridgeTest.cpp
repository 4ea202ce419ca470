#include <gtest/gtest.h>

#include "bridge/AdsManager.h"
#include "bridge/DesktopNative.h"
#include "bridge/RecordingNative.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "profile/Config.h"

namespace {

using orchard::AdsManager;
using orchard::bridge::DesktopNative;
using orchard::bridge::RecordingNative;

// Collects the native side's answers that reach the scene.
class Receiver : public engine::Behaviour {
public:
    std::vector<std::string> got;
    void Start() override {}
    void Listen() {
        for (const char* m : {"UpdateCoin", "AddTimeBought", "OpenContinue", "SetTileEnd", "GoStorePages"})
            OnMessage(m, [this, m](const std::string& text) { got.push_back(std::string(m) + ":" + text); });
    }
};

class NativeFixture : public ::testing::Test {
protected:
    NativeFixture() {
        e.scenes().Register("S", [](engine::SceneBuilder& b) {
            b.Camera();
            b.Object("bg").AddComponent<Receiver>().Listen();
        });
        e.scenes().LoadNow("S");
        auto native = std::make_unique<DesktopNative>(e, "desktop");
        desktop = native.get();
        orchard::bridge::InstallNative(e, std::move(native));
        orchard::Config::SharedConfig().ChannelString = "desktop";
        AdsManager::ShowAds = true;
    }
    std::vector<std::string>& Got() { return e.Find("bg")->GetComponent<Receiver>()->got; }
    bool Answer(const std::string& button) {
        std::string why;
        return desktop->dialogs().Answer(button, why);
    }

    engine::Engine e;
    DesktopNative* desktop = nullptr;
};

TEST_F(NativeFixture, DialogOneTypeTwoReportsItsButtonBySky) {
    struct Case {
        int type, sky;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{2, 1, {"OpenContinue:"}}, Case{2, 2, {"SetTileEnd:"}}, Case{1, 100, {}}}) {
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
    EXPECT_FALSE(desktop->dialogs().Answer("Maybe", why));
    EXPECT_NE(why.find("\"OK\""), std::string::npos);
    EXPECT_TRUE(Answer("NO"));
    EXPECT_TRUE(Got().empty());
    AdsManager::ShowTips(e, 1, "Store", "Buy time?", "OK", "NO");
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
    desktop->Call("doPay", {888});  // waits behind the first
    EXPECT_TRUE(Answer("Confirm"));
    EXPECT_EQ(Got(), std::vector<std::string>{"UpdateCoin:6"});
    ASSERT_TRUE(desktop->dialogs().open());
    EXPECT_TRUE(Answer("Confirm"));
    EXPECT_EQ(Got().back(), "AddTimeBought:888");
}

TEST_F(NativeFixture, ChannelLoginLinksAndFailures) {
    EXPECT_EQ(desktop->CallText("GetChannel", {1}), "desktop");
    DesktopNative failing(e, DesktopNative::kFailingChannel);
    EXPECT_EQ(failing.CallText("GetChannel", {1}), std::nullopt);
    EXPECT_EQ(desktop->CallBool("GetIsDoLogin"), true);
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
    orchard::Config::SharedConfig().ChannelString = "mytest";
    AdsManager::DestroyBanner(e);
    EXPECT_EQ(r.CallTexts(), (std::vector<std::string>{"AddBannerAds(1)", "ShowInt(1)", R"(ShowDialogOne(1, 100, "t", "c", "b"))"}));
    orchard::Config::SharedConfig().ChannelString = "desktop";
}

TEST_F(NativeFixture, BannerStripFollowsTheBannerCalls) {
    desktop->Call("AddBannerAds", {1});
    EXPECT_TRUE(desktop->bannerShown());
    desktop->Call("DestroyBanner", {1});
    EXPECT_FALSE(desktop->bannerShown());
}

TEST(NativeBridge, WithoutANativeSideCallsFail) {
    engine::Engine e;
    EXPECT_FALSE(orchard::bridge::Native(e).Call("GoRate", {1}));
    EXPECT_EQ(orchard::bridge::Native(e).CallText("GetChannel", {1}), std::nullopt);
}

}  // namespace
