// Credits killed at every write they make: the check-in's coins and its day, a purchase's
// record, its coins and its completion. Each kill pays once or not at all, and the next start
// never pays what was paid again nor loses what was paid for.

#include <climits>
#include <filesystem>
#include <string>

#include "engine/SqlitePrefs.h"
#include "profile/DyingPrefs.h"
#include "store/OverlayFixture.h"
#include "store/RegisterPage.h"
#include "store/StorePage.h"

using namespace storetest;
using orchard::store::RegisterPage;
using orchard::store::StorePage;
namespace fs = std::filesystem;

namespace {

class CreditKill : public OverlayTest {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("orchard-creditkill-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override {
        OverlayTest::TearDown();
        disk_.reset();
        fs::remove_all(dir_);
    }
    // A start of the game on the store the child left, as the player's next launch.
    void StartOnDisk(const Launch& launch = {}) {
        engine_.reset();
        disk_ = engine::SqlitePrefs::Open(dir_, log_);
        backing = disk_.get();
        Start(launch);
    }
    void CloseDisk() {
        engine_.reset();
        backing = &store;
        disk_.reset();
    }
    // Every kill point of `play`, from the first write to the last, then `check` on each.
    template <class Play, class Check>
    void KillAtEveryWrite(Play play, Check check) {
        const int writes = killtest::PlayDyingAt(dir_, 0, [&](std::unique_ptr<engine::Prefs> p) { play(std::move(p)); });
        ASSERT_GT(writes, 2);
        for (int n = 1; n <= writes; ++n) {
            SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(writes));
            fs::remove_all(dir_);
            ASSERT_EQ(killtest::PlayDyingAt(dir_, n, [&](std::unique_ptr<engine::Prefs> p) { play(std::move(p)); }), -1);
            check();
        }
    }
    void PlayOn(std::unique_ptr<engine::Prefs> prefs, const Launch& launch = {}) {
        child_ = std::move(prefs);
        backing = child_.get();
        Start(launch);
    }

    fs::path dir_;
    engine::Log log_;
    std::unique_ptr<engine::Prefs> disk_, child_;
};

}  // namespace

TEST_F(CreditKill, ACheckInKilledAtAnyWritePaysItsDayOnce) {
    KillAtEveryWrite(
        [this](std::unique_ptr<engine::Prefs> prefs) {
            PlayOn(std::move(prefs));
            Open("RegisterPage");
            Tap("Register1Btn");
            Frames(3);
        },
        [this] {
            {
                auto kept = engine::SqlitePrefs::Open(dir_, log_);
                const int coins = kept->GetInt("MyCoin", 0);
                const bool taken = kept->GetInt(RegisterPage::kLastKey, 0) != 0;
                EXPECT_TRUE(coins == 0 || coins == RegisterPage::regBonus[0]) << coins;
                EXPECT_EQ(coins != 0, taken) << "coins " << coins;
            }
            // The next start offers the day only when it was not paid.
            StartOnDisk();
            Open("RegisterPage");
            if (RegisterPage::Instance->offeredDay() == 1) Tap("Register1Btn");
            Frames(3);
            EXPECT_EQ(Coins(), RegisterPage::regBonus[0]);
            CloseDisk();
        });
}

TEST_F(CreditKill, APurchaseKilledAtAnyWriteIsCreditedOnceByItsReport) {
    KillAtEveryWrite(
        [this](std::unique_ptr<engine::Prefs> prefs) {
            PlayOn(std::move(prefs));
            Open("StorePage");
            Tap("Buy1Button");
            Wait(0.6);
            orchard::bridge::DeliverAnswer(e(), "StorePage", "UpdateCoin", "ok");
            Frames(2);
        },
        [this] {
            bool pending = false;
            {
                auto kept = engine::SqlitePrefs::Open(dir_, log_);
                const int coins = kept->GetInt("MyCoin", 0);
                pending = kept->HasKey(orchard::Config::kPendingPurchaseKey);
                EXPECT_TRUE(coins == 0 || coins == 1888) << coins;
                EXPECT_FALSE(coins != 0 && pending) << "credited and still pending: a later report would pay again";
            }
            // The report that the kill kept from arriving comes on the next start.
            StartOnDisk();
            const int before = Coins();
            Open("StorePage");
            orchard::bridge::DeliverAnswer(e(), "StorePage", "UpdateCoin", "ok");
            Frames(2);
            EXPECT_EQ(Coins(), pending ? 1888 : before);
            orchard::bridge::DeliverAnswer(e(), "StorePage", "UpdateCoin", "ok");
            Frames(2);
            EXPECT_EQ(Coins(), pending ? 1888 : before) << "a second report pays nothing";
            CloseDisk();
        });
}

// A payment reported after the player left the store page is credited all the same, once.
TEST_F(CreditKill, APaymentReportedAfterThePageClosedIsCreditedOnce) {
    StartWith("StorePage");
    Tap("Buy3Button");
    Wait(0.6);
    ASSERT_EQ(Calls("doPay"), (std::vector<std::string>{"doPay(8888)"}));
    Tap("btnHomeStore");
    Wait(2.0);
    ASSERT_FALSE(Loaded("StorePage"));
    EXPECT_TRUE(orchard::bridge::DeliverAnswer(e(), "StorePage", "UpdateCoin", "ok"));
    EXPECT_EQ(Coins(), 8888);
    EXPECT_FALSE(store.HasKey(orchard::Config::kPendingPurchaseKey));
    orchard::bridge::DeliverAnswer(e(), "StorePage", "UpdateCoin", "ok");
    EXPECT_EQ(Coins(), 8888) << "a repeated report pays nothing";
}

// Every source of coins saturates at the largest int: the check-in, the gift's and the store's
// credits add through the wallet, as play's do.
TEST_F(CreditKill, CreditsAtTheLargestIntStayThere) {
    store.SetInt("MyCoin", INT_MAX - 10);
    StartWith("RegisterPage");
    Tap("Register1Btn");
    Frames(3);
    EXPECT_EQ(Coins(), INT_MAX);
    EXPECT_EQ(store.GetInt("MyCoin"), INT_MAX);

    StartWith("StorePage");
    Tap("Buy6Button");
    Wait(0.6);
    orchard::bridge::DeliverAnswer(e(), "StorePage", "UpdateCoin", "ok");
    EXPECT_EQ(Coins(), INT_MAX);
    EXPECT_EQ(Text("CoinLabel"), std::to_string(INT_MAX));
}
