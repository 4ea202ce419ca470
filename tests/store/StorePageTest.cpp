/*
 * Follows a purchase from the tap on a pack to the credited coins, and the store's return to the
 * scene below. A tap leads, after the button's animation, to a payment request on the native side;
 * a later UpdateCoin report credits the pack that was asked for, once. The native side is either a
 * recorder, with the tests sending the reports, or the desktop dialogs, whose buttons the tests
 * press. The remaining tests cover the input kept from the scene below, the moment the page stops
 * being valid, and the texts.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "bridge/DesktopNative.h"
#include "engine/Animator.h"
#include "frontend/FrontEnd.h"
#include "frontend/ScriptRunner.h"
#include "store/OverlayFixture.h"
#include "store/StorePage.h"

using namespace storetest;
using orchard::store::StorePage;

namespace {

class Store : public OverlayTest {
protected:
    StorePage& Page() {
        // Looked up at each call, because every start of the app brings a new page.
        StorePage* page = StorePage::Instance.get();
        if (!page) throw std::runtime_error("the store is not open");
        return *page;
    }
    // The native side answers as the script's `native` command does: to the object by name.
    void ScriptReport(const std::string& text) {
        orchard::HeadlessFrontEnd frontEnd(kFrame);
        // The report goes through the real parser and runner as a script of one line, so it takes
        // the same path as a script's own command.
        const auto parsed = orchard::ParseScript("native StoreUIRoot UpdateCoin " + text + "\n", "report.script");
        ASSERT_EQ(parsed.error, "");
        orchard::ScriptRunner runner(e(), frontEnd, "report.script");
        ASSERT_EQ(runner.Run(parsed.commands), orchard::ScriptRunner::Outcome::Finished) << runner.error();
    }
    // ... and as the desktop side does: to the first object that takes the message.
    void BridgeReport() { orchard::bridge::DeliverAnswer(e(), "StorePage", "UpdateCoin", "ok"); }
    orchard::bridge::NativeDialogs& Dialogs() {
        // Needs a start with desktopNative set; with the recorder this cast throws std::bad_cast.
        return dynamic_cast<orchard::bridge::DesktopNative&>(orchard::bridge::Native(e())).dialogs();
    }
    void Answer(const std::string& button) {
        std::string error;
        // A failed ASSERT leaves only this helper; the test itself goes on with the failure
        // recorded.
        ASSERT_TRUE(Dialogs().Answer(button, error)) << error;
        Frames(1);
    }
};

}  // namespace

TEST_F(Store, PressesReachOnlyTheStoreUntilItHasGoneAndTheMenuIsToldOnce) {
    StartWith("StorePage");
    Receiver& menu = Told("bg");
    EXPECT_TRUE(StorePage::Valid(e()));
    EXPECT_EQ(Text("CoinLabel"), "0");

    TapAt({0, 9.6f});  // on the shade
    Tap("Buy1Button");
    // Long enough for the button's animation, after which the payment is asked.
    Wait(0.6);
    EXPECT_EQ(Calls("doPay"), (std::vector<std::string>{"doPay(1888)"}));
    // The back key held for a while, and the home button pressed too: one return.
    e().input().KeyDown(engine::Key::Escape);
    Frames(20);
    Tap("btnHomeStore");
    e().input().KeyUp(engine::Key::Escape);
    Wait(0.3);
    EXPECT_TRUE(StorePage::Valid(e())) << "valid until the return's wait is over";
    EXPECT_EQ(menu.taps, 0);
    EXPECT_EQ(menu.backs, 0);
    EXPECT_TRUE(menu.messages.empty());

    // Counted from the key going down, 20 + 3 + 18 = 41 frames have passed, about 0.68 s, and the
    // page was still valid. These 30 make it 71, about 1.18 s, by which time the return is over.
    Wait(0.5);
    EXPECT_FALSE(StorePage::Valid(e()));
    // The amount is 0 because the payment was asked for but no success was reported.
    EXPECT_EQ(menu.messages, (std::vector<std::string>{"BackFromStore(0)"}));
    EXPECT_TRUE(Loaded("StorePage")) << "its objects go half a second later";
    Wait(0.6);
    EXPECT_FALSE(Loaded("StorePage"));
    for (const char* root : {"StorePageCamera", "StoreBack", "StoreUIRoot"}) EXPECT_FALSE(Shown(root)) << root;
    // With the store gone the same tap and key do reach the menu, so the zeros above were the
    // store's doing.
    TapAt({0, 0});
    HoldBack(1);
    EXPECT_EQ(menu.taps, 1);
    EXPECT_EQ(menu.backs, 1);
    Wait(3);
    EXPECT_EQ(menu.messages.size(), 1u);
}

// Over play the store tells the tool bar the coins (play's "bg", if it had one, hears nothing);
// over the menu it tells "bg".
TEST_F(Store, TheReturnTellsToolBarOverPlayAndBgOverTheMenu) {
    for (Below below : {Below::Play, Below::Menu}) {
        Start({below});
        // Set between Start and Open, so the page opens on a balance that has to come back
        // unchanged in the message.
        Profile().SetMyCoin(420);
        Open("StorePage");
        Tap("btnHomeStore");
        EXPECT_EQ(Clicks(), 1);
        auto* animator = e().Find("btnHomeStore")->GetComponent<engine::Animator>();
        EXPECT_TRUE(animator->HasPlayed("btnClicked"));
        // Covers both the return's wait and the later removal of the scene.
        Wait(1.5);
        if (below == Below::Play) {
            EXPECT_EQ(Told("ToolBar").messages, (std::vector<std::string>{"BackFromStore(420)"}));
            EXPECT_TRUE(Told("bg").messages.empty());
        } else {
            EXPECT_EQ(Told("bg").messages, (std::vector<std::string>{"BackFromStore(420)"}));
        }
        EXPECT_FALSE(Loaded("StorePage"));
    }
}

TEST_F(Store, ASandboxPurchaseConfirmedIsCreditedOnceAlsoWhenItsReportComesAgain) {
    store.SetInt("MyCoin", 50);
    Start({Below::Menu, "en", true});
    // Brings the 50 coins from the store into the profile before the page opens and shows them.
    Profile().LoadAll();
    Open("StorePage");
    EXPECT_EQ(Text("CoinLabel"), "50");

    Tap("Buy3Button");
    EXPECT_FALSE(Dialogs().open()) << "the payment is asked after the button's animation";
    Wait(0.6);
    ASSERT_TRUE(Dialogs().open());
    EXPECT_EQ(Dialogs().title(), "Sandbox purchase");
    std::string content = Text("DialogContent");
    // The dialog's text may be broken into lines anywhere, so line ends become spaces before the
    // phrase is looked for.
    std::replace(content.begin(), content.end(), '\n', ' ');
    EXPECT_NE(content.find("no real money is charged"), std::string::npos) << content;
    EXPECT_NE(Text("StoreStatus").find("Waiting for the payment of 8888"), std::string::npos);
    Answer("DialogButton0");
    // 50 + 8888.
    EXPECT_EQ(Coins(), 8938);
    EXPECT_EQ(store.GetInt("MyCoin"), 8938);
    EXPECT_EQ(Text("CoinLabel"), "8938");
    EXPECT_NE(Text("StoreStatus").find("8888 coins are in your balance"), std::string::npos);

    // Both routes repeat the report when nothing is pending any more. The 8888 in the first one
    // must not be taken as an amount to credit.
    ScriptReport("8888");
    BridgeReport();
    EXPECT_EQ(Coins(), 8938);
    EXPECT_EQ(Text("CoinLabel"), "8938");
}

TEST_F(Store, ACancelledPurchaseCreditsNothingAndOnlyThatPackCanBeTriedAgain) {
    Start({Below::Menu, "en", true});
    Open("StorePage");
    Tap("Buy6Button");
    Wait(0.6);
    // The second button cancels; DialogButton0 confirms.
    Answer("DialogButton1");
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(Page().paymentPending()) << "a cancel is never reported: the payment may still come";

    Tap("Buy1Button");  // another pack waits while that payment may still be reported
    Wait(0.6);
    EXPECT_FALSE(Dialogs().open());
    // The pending pack itself may be asked for again. It remains a single pending payment, so
    // confirming it credits 18888 once.
    Tap("Buy6Button");
    Wait(0.6);
    ASSERT_TRUE(Dialogs().open());
    Answer("DialogButton0");
    EXPECT_EQ(Coins(), 18888);
    // A late report for the cancelled attempt would look just like this one, and finds nothing
    // left to credit.
    BridgeReport();
    EXPECT_EQ(Coins(), 18888);
    EXPECT_FALSE(Page().paymentPending());

    Tap("Buy1Button");  // with nothing pending, any pack
    Wait(0.6);
    EXPECT_TRUE(Dialogs().open());
}

// Each success report credits the pack whose payment was asked for, once.
TEST_F(Store, ReportsCreditOnlyThePaymentAskedForOnce) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;  // a pack's button, "hold" + a button, "report", "wait", "fail"
        int coins;
        // The requests expected, in order, whether or not they were paid: the one made to fail is
        // listed as well.
        std::vector<std::string> payments;
    } cases[] = {
        {"a report before any pack", {"report"}, 0, {}},
        {"a pack paid, reported twice", {"Buy1Button", "wait", "report", "report"}, 1888, {"doPay(1888)"}},
        {"another pack while one is pending", {"Buy1Button", "wait", "Buy3Button", "wait", "report", "report"}, 1888, {"doPay(1888)"}},
        {"another pack before the first is asked", {"Buy1Button", "Buy6Button", "wait", "report"}, 1888, {"doPay(1888)"}},
        {"a report before the payment is asked", {"Buy3Button", "report", "wait"}, 0, {"doPay(8888)"}},
        {"paid, then the next pack paid", {"Buy1Button", "wait", "report", "Buy3Button", "wait", "report"}, 1888 + 8888,
         {"doPay(1888)", "doPay(8888)"}},
        {"a finger held on a pack", {"hold Buy3Button", "wait", "report"}, 8888, {"doPay(8888)"}},
        {"a payment that could not be asked", {"fail", "Buy1Button", "wait", "report"}, 0, {"doPay(1888)"}},
    };
    // Two of the cases traced: with "Buy3Button", "report", "wait", the tap takes three frames, so
    // the report arrives before the request; it credits nothing, and doPay(8888) still goes out.
    // With Buy3 tapped while Buy1 is pending, no second request is made, the first report credits
    // 1888 and the second nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.DeleteAll();
        StartWith("StorePage");
        for (const std::string& step : c.steps) {
            // This report carries "ok" and no amount, so the coins to credit can only come from
            // the page's own pending pack.
            if (step == "report") BridgeReport();
            else if (step == "wait") Wait(0.6);
            else if (step == "fail") native_->Fail("doPay");
            else if (step.rfind("hold ", 0) == 0) {
                // The name starts after the five characters of "hold ". The finger stays down for
                // 1.5 s, well past the moment of the request, and must still cause only one.
                Press(Where(step.substr(5)));
                Wait(1.5);
                Release();
                Frames(2);
            } else Tap(step);
        }
        Frames(1);
        EXPECT_EQ(Coins(), c.coins);
        EXPECT_EQ(Text("CoinLabel"), std::to_string(c.coins)) << "every report refreshes the label";
        EXPECT_EQ(Calls("doPay"), c.payments);
    }
}

TEST_F(Store, AReportRefreshesTheBalanceEvenWhenItCreditsNothing) {
    StartWith("StorePage");
    // Nothing is pending, so the report adds nothing, and the label has to take its 75 from the
    // profile.
    Profile().SetMyCoin(75);  // earned elsewhere while the store was open
    BridgeReport();
    EXPECT_EQ(Coins(), 75);
    EXPECT_EQ(Text("CoinLabel"), "75");
}

TEST_F(Store, LeavingRightAfterChoosingAPackAsksNoPayment) {
    StartWith("StorePage");
    Tap("Buy3Button");
    // The back key comes a few frames after the tap, before the payment is due, and leaving has to
    // drop that request.
    HoldBack(1);
    // Outlasts both the button's delay and the removal of the scene, so a request that was merely
    // late would show.
    Wait(2);
    EXPECT_TRUE(Calls("doPay").empty());
    EXPECT_FALSE(Loaded("StorePage"));
}

TEST_F(Store, AStoreTakenAwayBySceneChangeIsNoLongerValid) {
    StartWith("StorePage");
    ASSERT_TRUE(StorePage::Valid(e()));
    // The page goes with the change of scene and not through its own return, so Valid must turn
    // false without that path.
    e().scenes().Load("MenuStandIn");
    Frames(1);
    EXPECT_FALSE(StorePage::Valid(e()));
}

TEST_F(Store, ChineseTexts) {
    StartWith("StorePage", {Below::Menu, "zh"});
    EXPECT_EQ(Text("StoreTitle"), "金币商店");
    // The button groups the thousands, while the status line writes the same amount as 1888.
    EXPECT_EQ(Text("Buy1Button"), "1,888");
    Tap("Buy1Button");
    // Read right after the tap: the status speaks of waiting even before the payment has been
    // asked.
    EXPECT_NE(Text("StoreStatus").find("正在等待 1888 金币的支付"), std::string::npos) << Text("StoreStatus");
}
