#include <gtest/gtest.h>

#include "blocks1010/GridPicture.h"
#include "blocks1010/SceneFixture.h"
#include "support/Process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "blocks1010/SavedGame1010.h"
#include "engine/Log.h"
#include "engine/SqlitePrefs.h"

using namespace orchard::blocks1010;
namespace fs = std::filesystem;

namespace {

using testsupport::Quoted;
using testsupport::ReadAll;

struct Stored {
    std::optional<std::string> grid, slots, counts;
    int best = -1;
};

// The block game as a player runs it: the real program, headless, one script per start of
// the app, every start sharing one data folder.
class Blocks1010Session : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("orchard-1010-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the scene with `script` (none: a second of play and a look at the screen); returns
    // the log, and what was printed in `screen`.
    std::string Run(const std::string& script, std::string* screen = nullptr) {
        const fs::path scriptFile = dir_ / "session.txt";
        const fs::path logFile = dir_ / "log.txt";
        std::ofstream(scriptFile, std::ios::binary) << script;
        fs::remove(logFile);
        const std::string command = Quoted(ORCHARD_BINARY) + " --headless --seed 5 --lang en --scene 1010game" +
                                    (script.empty() ? "" : " --script " + Quoted(scriptFile.string())) +
                                    " --data-dir " + Quoted((dir_ / "data").string()) + " --log " + Quoted(logFile.string()) +
                                    " >" + Quoted((dir_ / "out.txt").string()) + " 2>" + Quoted((dir_ / "err.txt").string());
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadAll(dir_ / "err.txt");
        if (screen) *screen = ReadAll(dir_ / "out.txt");
        return ReadAll(logFile);
    }

    Stored Read() {
        engine::Log log;
        auto prefs = engine::SqlitePrefs::Open(dir_ / "data", log);
        Stored s;
        for (auto [key, into] : {std::pair{kGridKey, &s.grid}, std::pair{kSlotsKey, &s.slots}, std::pair{kCountsKey, &s.counts}})
            if (prefs->HasKey(key)) *into = prefs->GetString(key);
        s.best = prefs->GetInt(kBestKey, -1);
        return s;
    }
    // A game left in the store, as an earlier start of the app would have left it.
    void Leave(const Grid1010& grid, const std::string& slots, const std::string& counts, int best) {
        engine::Log log;
        auto prefs = engine::SqlitePrefs::Open(dir_ / "data", log);
        prefs->SetString(kGridKey, GridToText(grid));
        prefs->SetString(kSlotsKey, slots);
        prefs->SetString(kCountsKey, counts);
        prefs->SetInt(kBestKey, best);
    }

    // The script lines that drag the piece of `shape` in `slot` until its anchor lies over
    // `anchor`; the point is worked out on the same scene in this process.
    static std::string DragLines(int slot, std::string_view shape, CellPos anchor) {
        Blocks1010SceneFixture scene;
        scene.MakeEngine();
        scene.StartScene();
        scene.Deal(slot, shape, BoxType::TYPE1);
        const engine::Vec2 start = scene.PickUp(slot);
        const engine::Vec2 to = scene.PointerFor(slot, start, anchor);
        return "press AddRegion" + std::to_string(slot + 1) + "\nmove " + std::to_string(to.x) + " " + std::to_string(to.y) +
               "\nwait 0.4\nrelease\nwait 0.2\n";
    }

    fs::path dir_;
};

const int kPair = Blocks1010SceneFixture::TemplateIndex("prefab1_0");
const int kBar = Blocks1010SceneFixture::TemplateIndex("prefab5_1");

}  // namespace

TEST_F(Blocks1010Session, DragsClearARowAndAColumnAtOnceLeaveComeBackAndLose) {
    // Row 4 and column 7 wait for their crossing cell.
    Leave(kCross,
          "@0&3@" + std::to_string(kPair) + "&1@" + std::to_string(kBar) + "&6", "1@2@2@2@0", 0);

    // First start: the pair and the bar go onto the grid, the single block into the crossing;
    // then pause, back to the menu, and the app closes.
    const std::string play = "wait 0.3\n" + DragLines(1, "prefab1_0", {0, 0}) + DragLines(2, "prefab5_1", {6, 0}) +
                             DragLines(0, "prefab0", {4, 7}) + "wait 1.5\nkey Escape\nkey Escape\nwait 1\nquit\n";
    const std::string first = Run(play);
    EXPECT_NE(first.find("1010: the saved game is restored"), std::string::npos) << first;
    EXPECT_NE(first.find("scene \"MainMenu\" loaded"), std::string::npos);
    const Stored left = Read();
    ASSERT_TRUE(left.grid && left.slots && left.counts);
    EXPECT_EQ(*left.counts, "1@2@2@2@20");  // 10 a line, the crossing counted in both
    EXPECT_EQ(left.best, 20);
    const auto grid = GridFromText(*left.grid);
    ASSERT_TRUE(grid) << grid.error;
    EXPECT_EQ(*grid.value, GridOf(R"(
        11........
        ..........
        ..........
        ..........
        ..........
        ..........
        6.........
        6.........
        6.........
        ..........)"));
    // All three pieces were used, so three new ones were dealt.
    const auto slots = SlotsFromText(*left.slots, 19);
    ASSERT_TRUE(slots) << slots.error;
    for (const SlotSave& s : *slots.value) EXPECT_FALSE(s.used());

    // Second start: the same board, pieces, counts and score come back.
    std::string screen;
    const std::string second = Run("", &screen);
    EXPECT_NE(second.find("1010: the saved game is restored"), std::string::npos) << second;
    EXPECT_NE(screen.find("LabelScore: 20"), std::string::npos) << screen;
    EXPECT_NE(screen.find("LabelHighScore: 20"), std::string::npos) << screen;
    const Stored again = Read();
    EXPECT_EQ(again.grid, left.grid);
    EXPECT_EQ(again.slots, left.slots);
    EXPECT_EQ(again.counts, left.counts);

    // Third start, from a nearly full grid where only single blocks fit: one drop, and the
    // game is lost with 250 points, which become the best.
    Leave(GridOf(R"(
        .1111.1111
        1.1111.111
        11.1111.11
        111.1111.1
        1111.1111.
        .1111.1111
        1.1111.111
        11.1111.11
        111.1111.1
        1111.1111.)"),
          "@0&3@" + std::to_string(kPair) + "&1@7&6", "1@2@2@2@250", 20);
    std::string lost;
    Run("wait 0.3\n" + DragLines(0, "prefab0", {0, 0}) + "wait 0.5\nquit\n");
    const Stored after = Read();
    EXPECT_EQ(after.best, 250);
    EXPECT_FALSE(after.grid);  // a lost game is nothing to come back to
    EXPECT_FALSE(after.slots);
    EXPECT_FALSE(after.counts);

    Run("", &lost);
    EXPECT_NE(lost.find("LabelScore: 0"), std::string::npos) << lost;
    EXPECT_NE(lost.find("LabelHighScore: 250"), std::string::npos) << lost;
}
