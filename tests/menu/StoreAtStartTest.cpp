// What the menu does at its start with what the store found when it opened: another running
// copy holding the data folder, progress moved aside.

#include "menu/MenuFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/SqlitePrefs.h"
#include "bridge/NativeBridge.h"
#include "support/Process.h"

using namespace menutest;
using engine::SqlitePrefs;
namespace fs = std::filesystem;

namespace {

class StoreAtStart : public MenuFixture {
protected:
    void TearDown() override {
        engine_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    std::string NoticeText() {
        for (const auto& c : native().calls())
            if (c.method == "ShowDialogOne") return std::get<std::string>(c.args[3]);
        return "";
    }
    void StartOnDisk(bool wholeGame = false) {
        engine_.reset();
        nextPrefs_ = SqlitePrefs::Open(dir_, diskLog_);
        Setup setup;
        setup.wholeGame = wholeGame;
        Make(setup);
        OpenMenu();
    }
    bool Report() { return orchard::bridge::DeliverAnswer(e(), "StorePage", "UpdateCoin", "ok"); }
    // Starts the menu again, as coming back from a game does.
    void BackToTheMenu() {
        e().scenes().LoadNow("MainMenu");
        Wait(0.5);
    }

    fs::path dir_;
    engine::Log diskLog_;
};

}  // namespace

TEST_F(StoreAtStart, EachNoteIsToldOnceInThePlayersLanguage) {
    struct Case {
        std::string_view key;
        std::string language;
        std::string title;
    };
    const Case cases[] = {
        {SqlitePrefs::kHeldElsewhereKey, "en", "Orchard is already running"},
        {SqlitePrefs::kHeldElsewhereKey, "zh", "果园连连看已在运行"},
        {SqlitePrefs::kMovedAsideKey, "en", "Progress moved aside"},
        {SqlitePrefs::kMovedAsideKey, "zh", "存档已移开"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.language);
        Stored().SetString(c.key, "/home/player/.local/share/orchard");
        Setup setup;
        setup.language = c.language;
        Make(setup);
        OpenMenu();
        EXPECT_EQ(Dialogs(), std::vector<std::string>{c.title});
        EXPECT_NE(NoticeText().find("/home/player/.local/share/orchard"), std::string::npos) << NoticeText();
        EXPECT_FALSE(e().prefs().HasKey(c.key));
        BackToTheMenu();
        EXPECT_EQ(Dialogs().size(), 1u) << "told once";
    }
}

// A second copy started while the first holds the folder: its menu says so on screen.
TEST_F(StoreAtStart, ASecondCopyOnTheFolderSaysSoOnScreen) {
    dir_ = testsupport::ScratchDir("orchard-second-copy");
    {
        const engine::DataFolderLock first(dir_);  // the copy already running
        ASSERT_TRUE(first.held());
        nextPrefs_ = SqlitePrefs::Open(dir_, diskLog_);
        Make({});
        OpenMenu();
        EXPECT_EQ(Dialogs(), std::vector<std::string>{"Orchard is already running"});
        EXPECT_NE(NoticeText().find(dir_.string()), std::string::npos) << NoticeText();
        EXPECT_NE(NoticeText().find("saves nothing"), std::string::npos) << NoticeText();
        BackToTheMenu();
        EXPECT_EQ(Dialogs().size(), 1u);
        engine_.reset();
    }
    // Alone on the folder, the next start writes and says nothing of the sort.
    nextPrefs_ = SqlitePrefs::Open(dir_, diskLog_);
    Make({});
    OpenMenu();
    EXPECT_TRUE(e().prefs().Lasting());
    EXPECT_TRUE(Dialogs().empty());
}

// A purchase asked for, then the game killed before its report: the report that comes in the
// next run, while the menu shows and no store page is open, credits the coins once.
TEST_F(StoreAtStart, APaymentReportedAfterARestartIsCreditedOnceAtTheMenu) {
    dir_ = testsupport::ScratchDir("orchard-late-payment");
    StartOnDisk();
    config().Credit(120);
    engine_.reset();
    nextPrefs_.reset();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        StartOnDisk(true);
        e().scenes().LoadAdditive("StorePage");
        Frames(3);
        Tap("Buy3Button");
        Wait(0.6);
        raise(SIGKILL);  // killed while the native side takes the payment
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    StartOnDisk();
    ASSERT_EQ(config().PendingPurchase(), 8888) << "the purchase was recorded when asked";
    EXPECT_EQ(config().MyCoin(), 120);
    EXPECT_TRUE(Report());
    EXPECT_EQ(config().MyCoin(), 120 + 8888);
    EXPECT_FALSE(e().prefs().HasKey(orchard::Config::kPendingPurchaseKey));
    Report();
    EXPECT_EQ(config().MyCoin(), 120 + 8888) << "a second report pays nothing";

    // What was credited lasts, and the next run awaits no report.
    StartOnDisk();
    EXPECT_EQ(config().MyCoin(), 120 + 8888);
    EXPECT_FALSE(orchard::bridge::AwaitingAnswer(e(), "UpdateCoin"));
    Report();
    EXPECT_EQ(config().MyCoin(), 120 + 8888);
}

// The store opened after such a start takes the report over and shows it on its page.
TEST_F(StoreAtStart, AStorePageOpenWhenTheLateReportComesShowsTheCredit) {
    Stored().SetInt(orchard::Config::kPendingPurchaseKey, 1888);
    Setup setup;
    setup.wholeGame = true;
    Make(setup);
    OpenMenu();
    e().scenes().LoadAdditive("StorePage");
    Frames(3);
    EXPECT_TRUE(Report());
    Frames(1);
    EXPECT_EQ(config().MyCoin(), 1888);
    EXPECT_EQ(TextOf("CoinLabel"), "1888");
    EXPECT_NE(TextOf("StoreStatus").find("1888 coins are in your balance"), std::string::npos) << TextOf("StoreStatus");
}
