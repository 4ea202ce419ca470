#include <gtest/gtest.h>

#include "support/Process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Log.h"
#include "engine/SqlitePrefs.h"
#include "platform/sdl/SoftwareDrawer.h"
#include "game2048/Rules2048.h"

using namespace orchard::game2048;
namespace fs = std::filesystem;

namespace {

using testsupport::Quoted;
using testsupport::ReadAll;

struct Saved {
    int state = -1;
    int score = -1;
    std::string slots;
};

// The game as a player runs it: the real program, headless, one script per start of the app,
// all starts sharing one data folder.
class Game2048Session : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("orchard-2048-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the scene with `script`, headless or in a window under a virtual display; returns
    // the log of this run.
    std::string Run(const std::string& script, bool window = false) {
        const fs::path scriptFile = dir_ / "session.txt";
        const fs::path logFile = dir_ / "log.txt";
        std::ofstream(scriptFile, std::ios::binary) << script;
        fs::remove(logFile);
        // The X libraries keep allocations to the end of the process; leaks of ours show headless.
        const std::string prefix = window ? "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1400x24' " : "";
        const std::string command = prefix + Quoted(ORCHARD_BINARY) + (window ? "" : " --headless") +
                                    " --seed 11 --lang en --scene Game2048/Scenes/Game2048" +
                                    " --script " + Quoted(scriptFile.string()) + " --data-dir " + Quoted((dir_ / "data").string()) +
                                    " --log " + Quoted(logFile.string()) + " 2>" + Quoted((dir_ / "err.txt").string());
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadAll(dir_ / "err.txt");
        return ReadAll(logFile);
    }

    Saved Stored() {
        engine::Log log;
        auto prefs = engine::SqlitePrefs::Open(dir_ / "data", log);
        return {prefs->GetInt("Game2048State", -1), prefs->GetInt("Game2048Score", -1), prefs->GetString("Game2048Slots")};
    }

    fs::path dir_;
};

const char* KeyName(MoveDirection d) {
    switch (d) {
        case MoveDirection::Right: return "Right";
        case MoveDirection::Left: return "Left";
        case MoveDirection::Up: return "Up";
        case MoveDirection::Down: return "Down";
    }
    return "";
}

}  // namespace

TEST_F(Game2048Session, AQuitGameIsSavedAndTheNextStartRestoresItExactly) {
    // First start: a fresh board, saved as it stands when the app quits.
    Run("wait 0.3\nquit\n");
    const Saved first = Stored();
    ASSERT_EQ(first.state, 1);
    EXPECT_EQ(first.score, 0);
    const auto start = Board2048::FromSlots(first.slots);
    ASSERT_TRUE(start) << first.slots;
    ASSERT_EQ(start->EmptyCells().size(), 14u);

    // Second start: the board comes back, one arrow key moves it by the rules, and a quit saves it.
    Board2048 expected = *start;
    MoveDirection direction = MoveDirection::Left;
    Board2048::MoveResult result;
    for (MoveDirection d : {MoveDirection::Left, MoveDirection::Right, MoveDirection::Up, MoveDirection::Down}) {
        Board2048 tried = *start;
        result = tried.Move(d);
        if (result.changed) {
            direction = d;
            expected = tried;
            break;
        }
    }
    const std::string log = Run("wait 0.2\nkey " + std::string(KeyName(direction)) + "\nwait 1\nquit\n");
    EXPECT_NE(log.find("Game 2048 Recalled"), std::string::npos) << log;
    const Saved second = Stored();
    ASSERT_EQ(second.state, 1);
    EXPECT_EQ(second.score, result.scoreGained);
    const auto moved = Board2048::FromSlots(second.slots);
    ASSERT_TRUE(moved) << second.slots;
    int added = 0;
    for (std::size_t r = 0; r < kSize; ++r)
        for (std::size_t c = 0; c < kSize; ++c) {
            if (moved->cells[r][c] == expected.cells[r][c]) continue;
            EXPECT_EQ(expected.cells[r][c], 0) << "cell " << r << "," << c;
            EXPECT_TRUE(moved->cells[r][c] == 2 || moved->cells[r][c] == 4);
            ++added;
        }
    EXPECT_EQ(added, 1) << "exactly one new tile after a move that changed the board";

    // Third start: the same sixteen cells and score, no tile added.
    const std::string third = Run("wait 0.5\nquit\n");
    EXPECT_NE(third.find("Game 2048 Recalled"), std::string::npos);
    const Saved again = Stored();
    EXPECT_EQ(again.state, 1);
    EXPECT_EQ(again.slots, second.slots);
    EXPECT_EQ(again.score, second.score);
}

TEST_F(Game2048Session, TheSameSessionPlaysInARealWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    Run("wait 0.3\nquit\n", true);
    const Saved first = Stored();
    ASSERT_EQ(first.state, 1);
    const auto start = Board2048::FromSlots(first.slots);
    ASSERT_TRUE(start) << first.slots;
    EXPECT_EQ(start->EmptyCells().size(), 14u);

    const fs::path shot = dir_ / "window.png";
    const std::string log =
        Run("wait 0.2\nkey Left\nwait 0.5\nkey Up\nwait 0.5\nscreenshot " + shot.string() + "\nquit\n", true);
    EXPECT_NE(log.find("Game 2048 Recalled"), std::string::npos) << log;
    auto picture = orchard::sdl::LoadPng(shot.string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 720);
    EXPECT_EQ(picture->height, 1280);
    // The board is drawn: the middle of the screen is not one flat colour.
    int differing = 0;
    const std::uint32_t corner = picture->At(2, 2);
    for (int y = 400; y < 1000; y += 10)
        for (int x = 100; x < 620; x += 10) differing += picture->At(x, y) != corner;
    EXPECT_GT(differing, 500);
    const Saved after = Stored();
    EXPECT_EQ(after.state, 1);
    EXPECT_NE(after.slots, first.slots);
}

// Script time is game time: one seeded script gives the same game headless and in a window,
// run after run.
TEST_F(Game2048Session, OneSeededScriptReplaysTheSameHeadlessAndInAWindow) {
    const bool window = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    const std::string script =
        "wait 0.3\nkey Left\nwait 0.35\nswipe 0 -3 0 3 0.2\nwait 0.4\nkey Right\nwait 0.25\n"
        "swipe 3 0 -3 0 0.15\nwait 0.5\nkey Down\nwait 0.3\nquit\n";
    auto session = [&](bool inWindow) {
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        Run(script, inWindow);
        return Stored();
    };
    const Saved headless = session(false);
    ASSERT_EQ(headless.state, 1);
    ASSERT_GT(headless.score, -1);
    for (int run = 0; run < (window ? 3 : 1); ++run) {
        const Saved again = session(window);
        EXPECT_EQ(again.slots, headless.slots) << "run " << run;
        EXPECT_EQ(again.score, headless.score) << "run " << run;
    }
}
