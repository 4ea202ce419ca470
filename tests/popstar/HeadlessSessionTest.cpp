#include <gtest/gtest.h>

#include "support/Process.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Log.h"
#include "engine/SqlitePrefs.h"
#include "popstar/BoardPicture.h"
#include "popstar/PopStarRules.h"

using namespace orchard::popstar;
namespace fs = std::filesystem;

namespace {

// The phone's board: slot (x, y) as a world point for a script's tap.
std::string TapOn(int x, int y) {
    std::ostringstream out;
    out << "tap " << -4.86 + 1.08 * x << ' ' << 2.5 - 1.08 * y << '\n';
    return out.str();
}

// The game as a player runs it: the real program, headless, one script per start of the app,
// all starts sharing one data folder.
class PopStarSession : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::ScratchDir("orchard-popstar");
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Run(const std::string& script) {
        const fs::path scriptFile = dir_ / "session.txt", logFile = dir_ / "log.txt";
        std::ofstream(scriptFile, std::ios::binary) << script;
        fs::remove(logFile);
        using testsupport::Quoted;
        const std::string command = Quoted(ORCHARD_BINARY) + " --headless --seed 5 --lang en --scene PopStar --script " +
                                    Quoted(scriptFile.string()) + " --data-dir " + Quoted((dir_ / "data").string()) + " --log " +
                                    Quoted(logFile.string()) + " 2>" + Quoted((dir_ / "err.txt").string());
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << testsupport::ReadAll(dir_ / "err.txt");
        return testsupport::ReadAll(logFile);
    }
    std::unique_ptr<engine::Prefs> Store() { return engine::SqlitePrefs::Open(dir_ / "data", log_); }

    fs::path dir_;
    engine::Log log_;
};

}  // namespace

TEST_F(PopStarSession, ACraftedSavedGameIsPlayedSavedAtItsTargetAndRestoredExactly) {
    {
        auto store = Store();
        store->SetInt("PopStarGameState", 1);
        store->SetInt("PopStarLevel", 1);
        store->SetInt("PopStarScore", 900);
        store->SetString("PopStarSlots", ToSlots(BoardOf(kCrafted)));
    }
    // Preview and pop the five 1s (125 points reach the target of 1000), then quit.
    std::string log = Run("wait 2.5\n" + TapOn(1, 8) + TapOn(3, 9) + "wait 2\nquit\n");
    EXPECT_NE(log.find("PopStar State Recalled"), std::string::npos) << log;
    EXPECT_NE(log.find("PopStar State Saved"), std::string::npos) << log;
    {
        auto store = Store();
        EXPECT_EQ(store->GetInt("PopStarGameState"), 1);
        EXPECT_EQ(store->GetInt("PopStarLevel"), 1);
        EXPECT_EQ(store->GetInt("PopStarScore"), 1025);
        EXPECT_EQ(PictureOf(*FromSlots(store->GetString("PopStarSlots"))), PictureOf(BoardOf(kAfterTheOnes)));
    }

    // The next start has that game: its last pair ends the level with seven stars left.
    log = Run("wait 2.5\n" + TapOn(0, 5) + TapOn(0, 5) + "wait 7\nquit\n");
    EXPECT_NE(log.find("PopStar State Recalled"), std::string::npos) << log;
    EXPECT_NE(log.find("Game Ended， Remaining Star = 7"), std::string::npos) << log;
    // 2065 is short of level 2's 3000: no saved game, but the best record.
    auto store = Store();
    EXPECT_EQ(store->GetInt("PopStarGameState"), 0);
    EXPECT_EQ(store->GetInt("PopStarBestRecord"), 2065);
}
