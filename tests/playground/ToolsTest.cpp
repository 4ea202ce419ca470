// The tools of play paid in coins, the store over play, extra time after a lost level and the
// rating prompt, through the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayFixture.h"
#include "link/PlayRules.h"
#include "link/ToolBar.h"

namespace orchard {
namespace {

using testing::LevelBlock;

// Begin builds a new engine for each call, so a test can loop over cases and compare the recorded
// native calls from an empty list each time.
class Tools : public testing::PlayFixture {
protected:
    // The level blocks are 4 by 4, which gives the sixteen fruits the shuffle test counts on.
    // Level 3 is the short one, so the tests that need a lost level start there and wait only
    // three seconds.
    void SetUp() override {
        PlayFixture::SetUp();
        // Easy 3 has three seconds on the clock, stars below 2 and 1 s.
        WriteLevels("Easy1", LevelBlock(1, 4, 4) + LevelBlock(3, 4, 4, "", 3, 2, 1) + LevelBlock(5, 4, 4) +
                                 LevelBlock(6, 4, 4));
    }
    // Easy `level` with these coins; rated, so that no prompt comes by chance unless asked.
    Playground& Begin(int level, int coins, const std::string& language = "en", bool rated = true,
                      std::uint64_t seed = 1) {
        MakeEngine(1, level, seed, language);
        AddLevelSelect();
        // Coins and the rated flag go into the profile before Start, so the scene comes up with
        // them already in place. Set later, the coin label would still show the old balance.
        profile().SetMyCoin(coins);
        profile().SetRated(rated);
        return Start();
    }
    // The recorded native calls of one method, as text.
    std::vector<std::string> Calls(const std::string& method) {
        // The calls keep their order and repeats, so comparing the whole list also fails when a
        // dialog is shown or a payment is asked for twice.
        std::vector<std::string> out;
        for (const auto& c : native().calls())
            if (c.method == method) out.push_back(c.Text());
        return out;
    }
    std::string BarCoins() { return Play().toolbar->MyCoinLabel->text; }
    engine::GameObject* Failed() { return e().Find("FailedPanel"); }
    // Waits until the clock has run out.
    void Lose() {
        // The guard bounds the wait, so a clock that does not run down ends in a failed assertion
        // rather than a hang. An ASSERT in a helper leaves only the helper; the calling test still
        // runs on.
        for (int guard = 0; guard < 100000 && Play().State != GameState::GameOver; ++guard) Frames(1);
        ASSERT_NE(Failed(), nullptr);
    }
    int HintsShown() {
        int n = 0;
        // The && skips slots without a fruit before the pointer is followed, and the resulting
        // bool adds 0 or 1. A hint that was given counts 2, one for each fruit of the pair.
        for (const Slot& s : Board().Slots) n += s.Fruit && Played(&s.Fruit->gameObject(), "Hint");
        return n;
    }
    // Every fruit frozen but two of one kind: no pair links unless they meet.
    void FreezeAllButTwo() {
        // Zero means that no kind is chosen yet; the first occupied slot decides it.
        std::int32_t kind = 0;
        int kept = 0;
        for (Slot& s : Board().Slots) {
            if (!s.occupied()) continue;
            if (kind == 0) kind = s.status;
            // With kinds 3, 5, 3, 3 in slot order, the first and third slots stay plain, while the
            // 5 and the last 3 are frozen. Plain is written explicitly, so a kept fruit that was
            // special loses that.
            if (s.status == kind && kept < 2) {
                ++kept;
                s.isSpecial = Slot::kPlain;
            } else {
                s.isSpecial = Slot::kIce;
            }
        }
    }
};

const char* const kNotForSale =
    R"(ShowDialogOne(1, 100, "Not available now.", "Buying coins is not supported in your region now.", "OK"))";
const char* const kStoreOffer =
    R"(ShowDialogTwo(1, "金币不足", "商店金币正在促销中，现在就去购买金币吧", "去商店", "取消"))";

// The price is 100 and the balance must be above it, not equal: 100 is refused and stays 100, 101
// leaves 1, 250 leaves 150.
TEST_F(Tools, TheHintNeedsMoreThanItsPriceAndShowsAPairForIt) {
    struct Case {
        int coins;
        bool given;
        int left;
    };
    for (const Case c : {Case{100, false, 100}, Case{101, true, 1}, Case{250, true, 150}}) {
        SCOPED_TRACE(c.coins);
        Begin(1, c.coins);
        TapNamed("btnHint");
        EXPECT_TRUE(Played(e().Find("btnHint"), "btnClicked"));
        EXPECT_EQ(profile().MyCoin(), c.left);
        EXPECT_EQ(BarCoins(), std::to_string(c.left));
        EXPECT_EQ(HintsShown(), c.given ? 2 : 0);
        EXPECT_EQ(CountPlayed("ahint") > 0, c.given);
        // The empty list matters as much as the full one: a hint that is given must not bring up a
        // dialog as well.
        EXPECT_EQ(Calls("ShowDialogOne"), c.given ? std::vector<std::string>{} : std::vector<std::string>{kNotForSale});
    }
}

// The 500 coins are well above the price, so the missing hint can only come from the frozen board.
// The absent dialog shows that this case is not treated as a lack of coins.
TEST_F(Tools, AHintWithNoPairOnTheBoardCostsNothing) {
    Begin(1, 500);
    for (Slot& s : Board().Slots)
        if (s.occupied()) s.isSpecial = Slot::kIce;
    TapNamed("btnHint");
    EXPECT_EQ(profile().MyCoin(), 500);
    EXPECT_EQ(HintsShown(), 0);
    EXPECT_TRUE(Calls("ShowDialogOne").empty());
}

// A balance of 100 is too low for all three tools, since the hint needs more than 100 and the
// shuffle and the bomb more than 300. What the player sees then depends on language and channel
// together: xiaomi gets the store offer in Chinese but the region notice in English.
TEST_F(Tools, ShortOfCoinsTheToolsOfferTheStoreOrSayWhyNot) {
    struct Case {
        const char* language;
        const char* channel;
        std::string method, call;
    };
    const Case cases[] = {
        {"zh", "xiaomi", "ShowDialogTwo", kStoreOffer},
        {"zh", "huawei", "ShowDialogOne", R"(ShowDialogOne(1, 100, "金币不足", "请继续在游戏中获取", "知道了"))"},
        {"zh", "test", "ShowDialogOne", R"(ShowDialogOne(1, 100, "暂不支持", "暂不支持", "知道了"))"},
        {"en", "xiaomi", "ShowDialogOne", kNotForSale},
    };
    for (const Case& c : cases) {
        for (const char* tool : {"btnHint", "btnRefresh", "btnBomb"}) {
            SCOPED_TRACE(std::string(c.channel) + " " + c.language + " " + tool);
            Begin(1, 100, c.language);
            SellCoins(c.channel);
            TapNamed(tool);
            // The store offer waits half a second; the messages come at once.
            EXPECT_EQ(Calls(c.method).size(), c.method == "ShowDialogTwo" ? 0u : 1u);
            // The second look, after the delay, serves both kinds of answer: the store offer has
            // arrived by now, and a message that came at once has not been repeated.
            Wait(0.5);
            EXPECT_EQ(Calls(c.method), std::vector<std::string>{c.call});
            EXPECT_EQ(profile().MyCoin(), 100);
            EXPECT_FALSE(Play().PendingBomb);
        }
    }
}

// The first part holds exactly the price, 300, and is refused without the sound. The loop then
// uses 301, the smallest balance that pays, and leaves 1.
TEST_F(Tools, TheShuffleCostsThreeHundredClearsTheSelectionAndLeavesAPair) {
    Begin(1, 300);
    TapNamed("btnRefresh");
    EXPECT_EQ(profile().MyCoin(), 300);
    EXPECT_EQ(CountPlayed("arefresh"), 0);

    // On boards where a shuffle often leaves no pair, a paid one always leaves one.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Playground& play = Begin(1, 301, "en", true, seed);
        FreezeAllButTwo();
        Slot* pick = nullptr;
        // The loop does not stop at the first match, so pick ends on the later of the two plain
        // fruits. It must be a plain one, as the test needs the tap to select it.
        for (Slot& s : Board().Slots)
            if (s.occupied() && s.isSpecial == Slot::kPlain) pick = &s;
        ASSERT_NE(pick, nullptr);
        TapCell(*pick);
        ASSERT_EQ(play.selected, pick);
        TapNamed("btnRefresh");
        EXPECT_EQ(profile().MyCoin(), 1);
        EXPECT_EQ(BarCoins(), "1");
        // The selection refers to a slot, and after the shuffle another fruit may lie there, so
        // both the pointer and its marker have to go.
        EXPECT_EQ(play.selected, nullptr);
        EXPECT_FALSE(play.SelectSprite->activeSelf());
        EXPECT_TRUE(Board().FindCanLink());
        // The shuffle only moves fruits: all sixteen are still there.
        EXPECT_EQ(Board().remainingBlocks, 16);
        // The fruits go to their new cells.
        Wait(0.9);
        // Every slot of this full board holds a fruit, so Fruit is followed without a null check.
        for (const Slot& s : Board().Slots)
            EXPECT_LT(engine::Distance(s.Fruit->gameObject().WorldPosition(), s.Position), 1e-3f);
    }
}

// Arming takes no coins; the 300 are charged when the bomb goes off. The balance can therefore
// change between the two, and the middle part of the test covers that.
TEST_F(Tools, TheBombArmsAndDisarmsForNothingAndIsPaidWhenUsed) {
    Playground& play = Begin(1, 400);
    engine::GameObject* bar = &play.toolbar->gameObject();
    TapNamed("btnBomb");
    EXPECT_TRUE(play.PendingBomb);
    EXPECT_TRUE(Played(bar, "PendingBomb"));
    TapNamed("btnBomb");
    EXPECT_FALSE(play.PendingBomb);
    EXPECT_TRUE(Played(bar, "Idle"));
    EXPECT_EQ(profile().MyCoin(), 400);

    // Armed, then spent below its price by a hint: the bomb button still disarms it.
    TapNamed("btnBomb");
    TapNamed("btnHint");
    // The hint took 100 of the 400, and 300 is not more than the bomb's price. The next press must
    // still disarm, so disarming cannot depend on the balance; only the press after that, which
    // would arm again, is refused.
    ASSERT_EQ(profile().MyCoin(), 300);
    TapNamed("btnBomb");
    EXPECT_FALSE(play.PendingBomb);
    EXPECT_TRUE(Calls("ShowDialogOne").empty());
    EXPECT_FALSE(Played(bar, "SelectBomb"));
    // Now short: refused with the red flash and the message.
    TapNamed("btnBomb");
    EXPECT_FALSE(play.PendingBomb);
    EXPECT_TRUE(Played(bar, "SelectBomb"));
    EXPECT_EQ(Calls("ShowDialogOne"), std::vector<std::string>{kNotForSale});

    profile().SetMyCoin(301);
    TapNamed("btnBomb");
    ASSERT_TRUE(play.PendingBomb);
    // Read ahead of the tap, because the bomb takes four fruits off the board: 16 becomes 12 here.
    const int before = Board().remainingBlocks;
    TapCell(Board().Slots.front());
    EXPECT_FALSE(play.PendingBomb);
    EXPECT_EQ(profile().MyCoin(), 1);
    EXPECT_EQ(Board().remainingBlocks, before - 4);
}

// The store runs as a second scene over Playground, and IsShowingStorePage is what tells play that
// it is covered. The test follows that flag through opening, buying, closing, a request that comes
// too early and a later reopening.
TEST_F(Tools, TheStoreOpensOverPlayWithTheClockStoppedAndReturnsTheBalance) {
    Playground& play = Begin(1, 50, "zh");
    SellCoins();
    AddStore();
    TapNamed("BuyCoin");
    EXPECT_TRUE(play.IsShowingStorePage);
    // The press sets the flag at once, but the scene needs these frames before it can be found.
    Frames(2);
    ASSERT_NE(e().scenes().Get("StorePage"), nullptr);
    // Kept for the later comparisons: the clock must show exactly this value while the store is
    // open and a lower one after it closes.
    const float stopped = play.TimeLeft();
    EXPECT_EQ(e().Find("CoinLabel")->GetComponent<engine::Label>()->text, "50");

    // Presses and the back key belong to the store; play's clock stands.
    TapNamed("Buy1Button");
    Wait(0.6);
    EXPECT_EQ(Calls("doPay"), std::vector<std::string>{"doPay(1888)"});
    // One purchase is reported twice and must be credited once: 50 + 1888 = 1938, where a second
    // credit would give 3826.
    bridge::DeliverAnswer(e(), "StorePage", "UpdateCoin", "ok");
    bridge::DeliverAnswer(e(), "StorePage", "UpdateCoin", "ok");
    Frames(1);
    EXPECT_EQ(e().Find("CoinLabel")->GetComponent<engine::Label>()->text, "1938");
    EXPECT_EQ(play.State, GameState::Playing);
    Wait(3);
    EXPECT_EQ(play.TimeLeft(), stopped);
    EXPECT_EQ(BarCoins(), "50") << "the bar learns the balance when the store closes";

    // A second request while the store is open loads no second store.
    bridge::DeliverAnswer(e(), "Playground", "GoStorePages", "2");
    Frames(2);
    int stores = 0;
    // Each comparison adds 0 or 1, so the sum is the number of store scenes loaded; Get alone
    // could not tell one from two.
    for (const auto& scene : e().scenes().scenes()) stores += scene->name() == "StorePage";
    EXPECT_EQ(stores, 1);

    TapNamed("btnHomeStore");
    // After this wait play has taken over again, but the store scene is still on its way out. That
    // gap is what the next request falls into.
    Wait(0.85);
    EXPECT_FALSE(play.IsShowingStorePage);
    EXPECT_EQ(BarCoins(), "1938");
    EXPECT_EQ(profile().MyCoin(), 1938);
    // Asked again while the store is still going, nothing opens and the clock runs on.
    bridge::DeliverAnswer(e(), "Playground", "GoStorePages", "1");
    Frames(1);
    EXPECT_FALSE(play.IsShowingStorePage);
    Wait(0.6);
    EXPECT_EQ(e().scenes().Get("StorePage"), nullptr);
    EXPECT_LT(play.TimeLeft(), stopped);
    EXPECT_FALSE(e().log().Contains("has no receiver"));

    // The store offer's answer opens it again, on the coin page.
    bridge::DeliverAnswer(e(), "Playground", "GoStorePages", "2");
    Frames(2);
    EXPECT_TRUE(play.IsShowingStorePage);
    EXPECT_TRUE(play.ShowByCoinPage);
    EXPECT_NE(e().scenes().Get("StorePage"), nullptr);
}

// The button gives its reason at once, with no offer in between. For the test channel its text is
// longer than the one the tools show there and tells how coins are earned.
TEST_F(Tools, WithoutCoinsForSaleTheCoinButtonSaysWhy) {
    struct Case {
        const char* language;
        const char* channel;
        std::string call;
    };
    const Case cases[] = {
        {"zh", "huawei", R"(ShowDialogOne(1, 100, "金币不足", "请继续在游戏中获取", "知道了"))"},
        {"zh", "test",
         R"(ShowDialogOne(1, 100, "暂不支持", "购买金币暂不支持，请在游戏中赚取金币。连击、游戏通关和消除草坪都可以增加金币哦！", "知道了"))"},
        {"en", "xiaomi", kNotForSale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        Playground& play = Begin(1, 0, c.language);
        SellCoins(c.channel);
        // The store scene is made available in these cases too, so its absence at the end comes
        // from the refusal and not from a missing scene.
        AddStore();
        TapNamed("BuyCoin");
        Frames(2);
        EXPECT_EQ(Calls("ShowDialogOne"), std::vector<std::string>{c.call});
        EXPECT_FALSE(play.IsShowingStorePage);
        EXPECT_EQ(e().scenes().Get("StorePage"), nullptr);
    }
}

TEST_F(Tools, ExtraTimeByCoinsNeedsMoreThanNineHundredAndIsBoughtOnce) {
    struct Case {
        int coins;
        bool bought;
        int left;
    };
    for (const Case c : {Case{900, false, 900}, Case{901, true, 1}, Case{1801, true, 901}}) {
        SCOPED_TRACE(c.coins);
        Playground& play = Begin(3, c.coins);
        Lose();
        Wait(1.5);  // the fruits have fallen
        TapNamed("btnTime");
        TapNamed("btnTime");  // a second press while the first is charged
        Wait(0.45);
        EXPECT_EQ(profile().MyCoin(), c.left);
        EXPECT_EQ(BarCoins(), std::to_string(c.left));
        if (!c.bought) {
            EXPECT_EQ(play.State, GameState::GameOver);
            EXPECT_EQ(Calls("ShowDialogOne"),
                      std::vector<std::string>{
                          R"(ShowDialogOne(1, 100, "Not enough coins", "You need to earn more coins by playing to buy extra time.", "Continue"))"});
            EXPECT_NE(Failed(), nullptr);
            continue;
        }
        EXPECT_EQ(play.State, GameState::Playing);
        EXPECT_NEAR(play.TimeLeft(), 10, 0.1);
        EXPECT_EQ(Failed(), nullptr);
        EXPECT_TRUE(Calls("ShowDialogOne").empty());
        Wait(1.1);
        for (const Slot& s : Board().Slots) {
            EXPECT_LT(engine::Distance(s.Fruit->gameObject().WorldPosition(), s.Position), 1e-3f);
            EXPECT_TRUE(s.Seg->activeSelf());
        }
        EXPECT_LT(play.TimeLeft(), 10);
    }
}

// The level's time was used up once already, so a win after buying time must count those three
// seconds as well as the part of the ten that was played.
TEST_F(Tools, BoughtSecondsCountAsUsedWhenTheLevelIsWon) {
    Playground& play = Begin(3, 1000);
    Lose();
    TapNamed("btnTime");
    Wait(0.6);
    ASSERT_EQ(play.State, GameState::Playing);
    ClearBoard(0.3);
    ASSERT_TRUE(play.result());
    // Three seconds and then some of ten bought: far more than the level's one star limit.
    EXPECT_EQ(play.result()->stars, 1);
    // With 8 s left this would be 3 + 10 - 8 = 5 s. The used time is held in hundredths, so
    // rounding can shift it by up to 0.01 s, which the tolerance allows.
    EXPECT_NEAR(play.result()->timeUsed(), 3 + 10 - play.TimeLeft(), 0.011);
    // Integer division keeps only the millions of the saved record, which must be 1 here, like the
    // stars.
    EXPECT_EQ(Record(1, 3) / 1000000, 1);
}

TEST(BoughtTime, CountsInTheTimeUsed) {
    // 60 s level lost, 10 bought, 4 s left: 66 s used.
    const LevelResult r = ScoreWin(60, 40, 25, 4000, 0, 10000);
    EXPECT_EQ(r.timeUsedHundredths, 6600);
    EXPECT_EQ(r.stars, 1);
    EXPECT_EQ(r.score, 100 + 16);
    // Without the last argument no time counts as bought: 60 - 4 = 56 s.
    EXPECT_EQ(ScoreWin(60, 40, 25, 4000, 0).timeUsedHundredths, 5600);
}

// A press only asks for the payment; the seconds and the coins come with the AddTimeBought report.
// Each grant needs a request that is still open, so reports before the request or after the grant
// change nothing.
TEST_F(Tools, ExtraTimeByPurchaseIsGrantedOnceOnThePaymentsReport) {
    Playground& play = Begin(3, 10, "zh");
    SellCoins();
    // A report with no purchase asked for grants nothing, in play or after the loss.
    bridge::DeliverAnswer(e(), "Playground", "AddTimeBought", "888");
    Lose();
    bridge::DeliverAnswer(e(), "Playground", "AddTimeBought", "888");
    EXPECT_EQ(play.State, GameState::GameOver);
    EXPECT_EQ(profile().MyCoin(), 10);

    TapNamed("btnTime");
    TapNamed("btnTime");
    Wait(0.6);
    TapNamed("btnTime");  // pending: nothing more is asked
    Wait(0.6);
    // Three presses, two of them before the request went out and one after, make one payment.
    EXPECT_EQ(Calls("doPay"), std::vector<std::string>{"doPay(888)"});
    EXPECT_EQ(play.State, GameState::GameOver) << "the time comes with the report";
    EXPECT_EQ(profile().MyCoin(), 10);

    bridge::DeliverAnswer(e(), "Playground", "AddTimeBought", "888");
    // The same report again: 10 + 888 = 898 is right, a second grant would give 1786.
    bridge::DeliverAnswer(e(), "Playground", "AddTimeBought", "888");
    Frames(1);
    EXPECT_EQ(profile().MyCoin(), 898);
    EXPECT_EQ(BarCoins(), "898");
    EXPECT_EQ(Calls("ShowDialogOne"),
              std::vector<std::string>{
                  R"(ShowDialogOne(2, 1, "您已获得加时十秒", "送您888金币。 游戏已为您暂停，预祝您通关成功!", "继续"))"});
    EXPECT_EQ(play.State, GameState::Paused);
    // The game is paused, so the clock has not moved and can be compared exactly, unlike after a
    // purchase by coins, where play resumes at once.
    EXPECT_FLOAT_EQ(play.TimeLeft(), 10);
    EXPECT_EQ(Failed(), nullptr);
    Wait(0.6);
    EXPECT_NE(e().Find("PausedPanel"), nullptr);
    // The notice's button continues the game; the fruits come home and the clock runs.
    bridge::DeliverAnswer(e(), "Playground", "OpenContinue", "");
    Wait(1.2);
    EXPECT_EQ(play.State, GameState::Playing);
    for (const Slot& s : Board().Slots)
        EXPECT_LT(engine::Distance(s.Fruit->gameObject().WorldPosition(), s.Position), 1e-3f);
    EXPECT_LT(play.TimeLeft(), 10);
    // A late report now grants nothing.
    bridge::DeliverAnswer(e(), "Playground", "AddTimeBought", "888");
    EXPECT_EQ(profile().MyCoin(), 898);
}

TEST_F(Tools, TheSandboxPurchaseOfTimeGoesThroughTheDesktopsDialogs) {
    struct Case {
        const char* answer;
        bool bought;
    };
    for (const Case c : {Case{"DialogButton1", false}, Case{"DialogButton0", true}}) {
        SCOPED_TRACE(c.answer);
        Playground& play = Begin(3, 0, "zh");
        SellCoins();
        UseDesktopNative();
        Lose();
        TapNamed("btnTime");
        Wait(0.6);
        AnswerDialog(c.answer);
        EXPECT_EQ(play.State, c.bought ? GameState::Paused : GameState::GameOver);
        EXPECT_EQ(profile().MyCoin(), c.bought ? 888 : 0);
        if (!c.bought) continue;
        Wait(0.6);
        AnswerDialog("继续");
        Wait(0.6);
        EXPECT_EQ(play.State, GameState::Playing);
    }
}

TEST_F(Tools, TenTapsOnTheLevelForceThePromptWhichPaysOncePerProfile) {
    Playground& play = Begin(1, 100, "en", false);
    ASSERT_EQ(e().Find("RateIt"), nullptr) << "level 1 offers no prompt";
    for (int i = 0; i < 9; ++i) TapNamed("levelText");
    EXPECT_EQ(e().Find("RateIt"), nullptr);
    TapNamed("levelText");
    ASSERT_NE(e().Find("RateIt"), nullptr);
    // The count starts again when the prompt appears, so the next prompt takes ten more taps and
    // not one.
    EXPECT_EQ(play.LevelClicked, 0);
    // The prompt holds the clock and every other press.
    const float stopped = play.TimeLeft();
    TapNamed("btnPause");
    Wait(1);
    EXPECT_EQ(play.State, GameState::Playing);
    EXPECT_EQ(play.TimeLeft(), stopped);

    TapNamed("RateNo");
    Wait(0.6);
    EXPECT_EQ(e().Find("RateIt"), nullptr);
    EXPECT_EQ(profile().MyCoin(), 100);
    EXPECT_TRUE(Calls("GoRate").empty());
    EXPECT_LT(play.TimeLeft(), stopped);

    // The next ten: the prompt again. Two quick yeses pay once.
    for (int i = 0; i < 9; ++i) TapNamed("levelText");
    EXPECT_EQ(e().Find("RateIt"), nullptr);
    TapNamed("levelText");
    // A Ref turns false when its object is destroyed, so the test can ask about the prompt after
    // it has gone; a plain pointer would dangle.
    engine::Ref<engine::GameObject> prompt(e().Find("RateIt"));
    ASSERT_TRUE(prompt);
    // The point is looked up once, before the first tap, so the second tap lands on the same spot
    // whatever the first did to the button.
    const engine::Vec2 yes = e().Find("RateYes")->GetComponent<engine::Collider2D>()->WorldCenter();
    TapAt(yes);
    TapAt(yes);
    EXPECT_TRUE(Played(prompt.get(), "PanelHide"));
    EXPECT_EQ(profile().MyCoin(), 100) << "the reward follows half a second later";
    Wait(0.6);
    EXPECT_FALSE(prompt);
    // The reward is 5000, paid once: 100 + 5000 = 5100.
    EXPECT_EQ(profile().MyCoin(), 5100);
    EXPECT_EQ(BarCoins(), "5100");
    EXPECT_TRUE(profile().Rated());
    EXPECT_EQ(profile().RateDate(), e().MinuteNumber());
    EXPECT_EQ(Calls("GoRate"), std::vector<std::string>{"GoRate(1)"});

    // Rated: ten taps still show it, and the page opens again, for no more coins.
    for (int i = 0; i < 10; ++i) TapNamed("levelText");
    ASSERT_NE(e().Find("RateIt"), nullptr);
    TapNamed("RateYes");
    Wait(0.6);
    EXPECT_EQ(profile().MyCoin(), 5100);
    EXPECT_EQ(Calls("GoRate").size(), 2u);
}

// For unrated players from level 6 the prompt comes by chance, so one start proves nothing. Forty
// fixed seeds give the same result on every run, and the limits ask only that it shows up at least
// once and in fewer than half of the starts.
TEST_F(Tools, TheStartOffersThePromptOnlyToUnratedPlayersFromLevelSix) {
    struct Case {
        int level;
        bool rated;
        bool someShown;
    };
    for (const Case c : {Case{5, false, false}, Case{6, true, false}, Case{6, false, true}}) {
        SCOPED_TRACE(c.level);
        int shown = 0;
        constexpr int kStarts = 40;
        for (std::uint64_t seed = 1; seed <= kStarts; ++seed) {
            MakeEngine(1, c.level, seed);
            profile().SetRated(c.rated);
            e().scenes().LoadNow("Playground");
            Frames(1);
            shown += e().Find("RateIt") != nullptr;
        }
        if (c.someShown) {
            EXPECT_GT(shown, 0);
            EXPECT_LT(shown, kStarts / 2);
        } else {
            EXPECT_EQ(shown, 0);
        }
    }
}

}  // namespace
}  // namespace orchard

namespace orchard {
namespace {

// Every panel of play answers the keys: Return or Space its default button (the one with the
// ring), Escape its way out; after a loss the keys start the level again.
TEST_F(Tools, EveryPanelAnswersReturnAndEscape) {
    struct Case {
        const char* name;
        int level;
        std::function<void()> open;
        engine::Key key;
        std::function<bool()> done;
    };
    auto pause = [this] {
        TapNamed("btnPause");
        Wait(1);
        ASSERT_NE(e().Find("PausedPanel"), nullptr);
        EXPECT_NE(e().Find("PausedPanel")->Find("Frame/btnContinue/Focus"), nullptr);
    };
    auto lose = [this] {
        Lose();
        Wait(10);  // the card stays, whatever time passes, until the player acts
        ASSERT_NE(Failed(), nullptr);
    };
    auto win = [this] {
        ClearBoard();
        Wait(1.5);
        ASSERT_NE(e().Find("WinPanelFrame"), nullptr);
    };
    auto rate = [this] {
        Play().AskRate(true);
        Frames(1);
        ASSERT_TRUE(Play().GoRateIt);
    };
    auto playing = [this] { return Playground::Instance && Play().State == GameState::Playing && !e().Find("PausedPanel"); };
    auto atLevels = [this] { return e().Find("LevelSelectMarker") != nullptr; };
    auto retried = [this] { return Playground::Instance && Play().State == GameState::Playing && !e().Find("FailedPanel"); };
    const Case cases[] = {
        {"pause Return", 1, pause, engine::Key::Return, playing},
        {"pause Space", 1, pause, engine::Key::Space, playing},
        {"pause Escape", 1, pause, engine::Key::Escape, playing},
        {"lost Return", 3, lose, engine::Key::Return, retried},
        {"lost Space", 3, lose, engine::Key::Space, retried},
        {"lost Escape", 3, lose, engine::Key::Escape, atLevels},
        {"won Return", 1, win, engine::Key::Return, [this] { return profile().CurrentLevel() == 2; }},
        {"won Escape", 1, win, engine::Key::Escape, atLevels},
        {"rating Return", 1, rate, engine::Key::Return, [this] { return profile().MyCoin() == 5000 && !Play().GoRateIt; }},
        {"rating Escape", 1, rate, engine::Key::Escape, [this] { return profile().MyCoin() == 0 && !Play().GoRateIt; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(c.level, 0, "en", /*rated=*/false);  // the rating pays once, to an unrated player
        c.open();
        Key(c.key);
        Wait(2);
        EXPECT_TRUE(c.done());
    }
}

// Space on the key cursor as the clock runs out was meant for the board, not for the card that
// replaces it; a moment later the card takes the keys.
TEST_F(Tools, AKeyInTheFirstMomentOfALostLevelIsNotTakenForItsPanel) {
    for (engine::Key key : {engine::Key::Space, engine::Key::Escape}) {
        SCOPED_TRACE(key == engine::Key::Space ? "Space" : "Escape");
        Playground& play = Begin(3, 0);
        Lose();
        Key(key);
        Wait(1);
        EXPECT_EQ(play.State, GameState::GameOver);
        EXPECT_FALSE(play.leaving());
        EXPECT_NE(Failed(), nullptr);
        Key(key);
        Wait(0.1);
        EXPECT_TRUE(play.leaving());
    }
}

}  // namespace
}  // namespace orchard
