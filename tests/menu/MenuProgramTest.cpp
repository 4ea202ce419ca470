#include <gtest/gtest.h>

#include "support/Process.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/SqlitePrefs.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Quoted;
using testsupport::ReadAll;

// The real program, headless, from a fresh data folder, as a player starts it: no --scene.
class MenuProgram : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::ScratchDir("orchard-menu"); }
    void TearDown() override { fs::remove_all(dir_); }

    struct Run {
        int status;
        std::string log;
    };
    Run Start(const std::string& options, const std::string& script) {
        std::ofstream(dir_ / "session.txt", std::ios::binary) << script;
        fs::remove(dir_ / "log.txt");
        // Pictures are kept in a cache of this test's own.
        const std::string command = "ORCHARD_CACHE_DIR=" + Quoted((dir_ / "cache").string()) + " " + Quoted(ORCHARD_BINARY) +
                                    " --headless --seed 4 " + options + " --script " +
                                    Quoted((dir_ / "session.txt").string()) + " --data-dir " + Quoted((dir_ / "data").string()) +
                                    " --log " + Quoted((dir_ / "log.txt").string()) + " 2>" + Quoted((dir_ / "err.txt").string());
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(dir_ / "log.txt") + ReadAll(dir_ / "err.txt")};
    }
    int Stored(const std::string& key) {
        engine::Log log;
        return engine::SqlitePrefs::Open(dir_ / "data", log)->GetInt(key, -1);
    }

    fs::path dir_;
};

bool Has(const std::string& log, const std::string& fragment) { return log.find(fragment) != std::string::npos; }

}  // namespace

TEST_F(MenuProgram, ASessionGoesThroughTheMenuItsPagesAndAGameAndLeavesByTheBackKey) {
    const Run run = Start("--lang en",
                          "wait 0.8\n"
                          "tap TapStart\nwait 1.2\n"
                          "tap ClassicModeBanner\ndialog OK\n"       // locked: its notice
                          "tap EasyModeBanner\nwait 1.2\n"           // the level chooser
                          "tap level2\nwait 0.6\n"                   // locked: nothing
                          "tap level1\nwait 1.5\n"                   // plays level 1
                          "key Escape\nwait 0.8\ntap btnBack\nwait 1.2\n"  // paused, then back to the chooser
                          "key Escape\nwait 1.2\n"                   // back to the mode page
                          "key Escape\nwait 1.2\n"                   // back to the main page
                          "tap TapStart2048\nwait 1\ntap BackButton\nwait 1.2\n"
                          "tap audioOnPNG\nwait 0.5\n"
                          "key Escape\nwait 1\n");                   // leaves the app
    ASSERT_EQ(run.status, 0) << run.log;
    for (const char* line : {"scene \"Splash\" loaded", "scene \"MainMenu\" loaded", "channel=desktop", "profile loaded, channel=desktop",
                             "scene \"LevelSelect\" loaded", "scene \"Playground\" loaded", "scene \"Game2048/Scenes/Game2048\" loaded"})
        EXPECT_TRUE(Has(run.log, line)) << line << "\n" << run.log;
    // The chooser came back after play, then the menu twice (the mode page, then its main page).
    EXPECT_LT(run.log.find("scene \"Playground\" loaded"), run.log.rfind("scene \"LevelSelect\" loaded"));
    EXPECT_EQ(Stored("CurrentLevel"), 1);
    EXPECT_EQ(Stored("AudioOn"), 0);
    EXPECT_EQ(Stored("MaxLevelMode1"), 1);
    EXPECT_EQ(Stored("CurrentMode"), 3);  // the mode page was left without choosing

    // The next start obeys the stored switch and asks for the channel again.
    const Run again = Start("--lang en", "wait 0.5\nquit\n");
    ASSERT_EQ(again.status, 0) << again.log;
    EXPECT_TRUE(Has(again.log, "profile loaded, channel=desktop"));
    EXPECT_EQ(Stored("AudioOn"), 0);
}

TEST_F(MenuProgram, TheChannelComesFromTheAppIdentifierOrTheNativeSideAndAFailedQueryStillOpensTheMenu) {
    Run run = Start("--app-id com.nearme.gamecenter.orchard", "wait 0.5\nquit\n");
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(Has(run.log, "profile loaded, channel=oppo")) << run.log;
    EXPECT_FALSE(Has(run.log, "channel=desktop"));

    run = Start("--channel FAILING", "wait 0.8\ntap TapStart\nwait 1.2\nquit\n");
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(Has(run.log, "GetChannel(1)")) << run.log;
    EXPECT_TRUE(Has(run.log, "profile loaded, channel=Undefined")) << run.log;
    EXPECT_EQ(Stored("CurrentMode"), 3);  // the menu works: its mode page opened
}

// Started while another copy holds the data folder: the player is told on screen, answers the
// notice, and this copy saves nothing.
TEST_F(MenuProgram, ASecondCopyOnTheDataFolderSaysSoAndSavesNothing) {
    const engine::DataFolderLock first(dir_ / "data");
    ASSERT_TRUE(first.held());
    const Run run = Start("--lang en", "wait 0.8\ndialog OK\ntap audioOnPNG\nwait 0.3\nquit\n");
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_TRUE(Has(run.log, "Orchard is already running with the data folder")) << run.log;
    EXPECT_FALSE(fs::exists(dir_ / "data" / engine::SqlitePrefs::kFileName)) << "nothing was written";
}
