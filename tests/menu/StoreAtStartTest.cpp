// What the menu does at its start with what the store found when it opened: another running
// copy holding the data folder, progress moved aside.

#include "menu/MenuFixture.h"

#include <filesystem>
#include <string_view>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/SqlitePrefs.h"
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
