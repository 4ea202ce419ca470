#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Process.h"

namespace {

namespace fs = std::filesystem;

// A script counts game time, so it plays the same in a window, which repaints only what
// changed and sleeps while nothing does, as headless: the same boards, the same last picture.
TEST(WindowReplay, AScriptPlaysTheSameInAWindowAsHeadless) {
    const fs::path dir = testsupport::ScratchDir("orchard-replay");
    // Two links on the first deal of seed 5 (rows from the top): the 2s of the second row, then its 1s.
    std::ofstream(dir / "play.txt") << "wait 1\n"
                                       "tap -0.95 1.36\ntap 0.95 1.36\nwait 1\nboard\n"
                                       "tap -2.85 1.36\ntap 2.85 1.36\nwait 1\nboard\n"
                                       "screenshot " + (dir / "last.png").string() + "\n";
    auto play = [&](const std::string& how, const std::string& env) {
        fs::remove_all(dir / "data");
        const std::string cmd = env + " ORCHARD_CACHE_DIR=" + testsupport::Quoted((dir / "cache").string()) + " " + ORCHARD_BINARY +
                                " " + how + " --seed 5 --scene Playground --data-dir " + testsupport::Quoted((dir / "data").string()) +
                                " --log " + testsupport::Quoted((dir / (how.empty() ? "window" : "headless")).string() + ".log") +
                                " --script " + testsupport::Quoted((dir / "play.txt").string()) + " >" +
                                testsupport::Quoted((dir / "out.txt").string()) + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << testsupport::ReadAll(dir / "out.txt");
        fs::rename(dir / "last.png", dir / (how.empty() ? "window.png" : "headless.png"));
        return testsupport::ReadAll(dir / "out.txt");
    };
    const std::string headless = play("--headless", "");
    // SDL's own window driver without a display; the window's leaks are SDL's, kept to the end.
    const std::string window = play("", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0");
    ASSERT_NE(testsupport::ReadAll(dir / "window.log").find("renderer "), std::string::npos) << "it ran in a window";
    EXPECT_NE(headless.find("remainingBlocks=12"), std::string::npos) << headless;
    EXPECT_EQ(window, headless);
    EXPECT_EQ(testsupport::ReadAll(dir / "window.png"), testsupport::ReadAll(dir / "headless.png"));
}

}  // namespace
