#include <gtest/gtest.h>

#include "support/Process.h"
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using testsupport::ToolRun;
using testsupport::Quoted;
using testsupport::ReadAll;

namespace fs = std::filesystem;

const fs::path kAssets = ORCHARD_SOURCE_ASSETS;

class LevelCheckTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::ScratchDir("orchard-level-check");
    }
    void TearDown() override { fs::remove_all(dir_); }

    ToolRun Levels(const std::string& args) {
        const std::string command = Quoted(ORCHARD_LEVELS_BINARY) + " " + args + " >" +
                                    Quoted((dir_ / "out").string()) + " 2>" + Quoted((dir_ / "err").string());
        ToolRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadAll(dir_ / "out");
        run.err = ReadAll(dir_ / "err");
        return run;
    }

    // A copy of the shipped level texts whose Easy level 1 (phone set) is `block`.
    fs::path LevelsWithEasyOne(const std::string& block) {
        const fs::path root = dir_ / "assets";
        fs::create_directories(root);
        for (const char* set : {"Maps", "MapsHD"}) fs::copy(kAssets / set, root / set, fs::copy_options::recursive);
        const fs::path easy1 = root / "Maps" / "Easy1.txt";
        std::string text = ReadAll(easy1);
        const std::size_t from = text.find("Level 1\n");
        const std::size_t to = text.find("Level 2\n");
        text.replace(from, to - from, block);
        std::ofstream(easy1, std::ios::binary | std::ios::trunc) << text;
        return root;
    }

    fs::path dir_;
};

TEST_F(LevelCheckTool, TheShippedTextsAreWhatTheCurveWrites) {
    const fs::path out = dir_ / "generated";
    const fs::path curve = kAssets.parent_path() / "tools" / "levelgen" / "curve.txt";
    const ToolRun run = Levels("generate " + Quoted(curve.string()) + " " + Quoted(out.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    int texts = 0;
    for (const char* set : {"Maps", "MapsHD"})
        for (const char* mode : {"Easy", "Classic", "Challenge"})
            for (int file = 1; file <= 10; ++file) {
                const std::string name = std::string(set) + "/" + mode + std::to_string(file) + ".txt";
                ASSERT_TRUE(fs::exists(kAssets / name)) << name;
                EXPECT_EQ(ReadAll(out / name), ReadAll(kAssets / name))
                    << name << " differs from what tools/levelgen/curve.txt writes: run \"orchard-levels generate\"";
                ++texts;
            }
    EXPECT_EQ(texts, 60);
}

// Each broken level 1 must be named with its reason; the rest of the shipped levels still pass.
TEST_F(LevelCheckTool, NamesEveryBrokenLevelWithTheReason) {
    const std::string good = "Level 1\nMode 1\nFS 190\nFN 4\nMOVE Down\nSTAR1 40\nSTAR2 26\nSTAR3 14\nSIZE 4X4\n";
    const struct {
        const char* what;
        std::string block;
        const char* reason;
    } cases[] = {
        {"missing STAR2", "Level 1\nFS 190\nFN 4\nMOVE Down\nSTAR1 40\nSTAR3 14\nSIZE 4X4\n", "lacks STAR2"},
        {"odd kinds", "Level 1\nFS 190\nFN 4\nMOVE Down\nSTAR1 40\nSTAR2 26\nSTAR3 14\nSIZE 3X3\n", "odd number"},
        {"odd FN", "Level 1\nFS 190\nFN 3\nMOVE Down\nSTAR1 40\nSTAR2 26\nSTAR3 14\nSIZE 4X3\n", "odd number"},
        {"too many kinds", "Level 1\nFS 100\nFN 2\nMOVE Down\nSTAR1 400\nSTAR2 300\nSTAR3 100\nSIZE 10X8\n",
         "fruit pictures"},
        {"too wide", "Level 1\nFS 190\nFN 4\nMOVE Down\nSTAR1 90\nSTAR2 60\nSTAR3 30\nSIZE 6X4\n", "world units"},
        {"stars out of order", "Level 1\nFS 190\nFN 4\nMOVE Down\nSTAR1 40\nSTAR2 14\nSTAR3 26\nSIZE 4X4\n",
         "star times"},
        {"too tight for the bot", "Level 1\nFS 190\nFN 4\nMOVE Down\nSTAR1 40\nSTAR2 12\nSTAR3 10\nSIZE 4X4\n",
         "more than STAR2"},
        {"a spiral off its sizes", "Level 1\nFS 150\nFN 4\nMOVE RollIn\nSTAR1 90\nSTAR2 60\nSTAR3 30\nSIZE 6X5\n",
         "RollIn"},
        {"waiting fruits that never enter",
         "Level 1\nFS 190\nFN 4\nMOVE Down\nADD 4\nSTAR1 60\nSTAR2 40\nSTAR3 20\nSIZE 4X4\n", "never adds"},
        {"stakes in Easy", "Level 1\nFS 190\nFN 4\nMOVE Down\nSTAKE 2\nSTAR1 40\nSTAR2 26\nSTAR3 14\nSIZE 4X4\n",
         "Easy levels"},
        {"a cell code 2", "Level 1\nFS 190\nFN 4\nMOVE Down\nSTAR1 40\nSTAR2 26\nSTAR3 14\nSIZE 4X4\n2 1 1 1\n",
         "codes other than 0 and 1"},
        {"a header of another level", "Level 10\n" + good.substr(8), "opened by the header \"Level 10\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "assets");
        const fs::path root = LevelsWithEasyOne(c.block);
        const ToolRun run = Levels("check " + Quoted(root.string()) + " --seeds 1 --play-every 100");
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.err.find(std::string("Maps/Easy1 level 1: ")), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("level 2:"), std::string::npos) << run.err;
    }
    fs::remove_all(dir_ / "assets");
    const ToolRun fine = Levels("check " + Quoted(LevelsWithEasyOne(good).string()) + " --seeds 1 --play-every 100");
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_NE(fine.out.find("Maps/ Challenge"), std::string::npos);
}

TEST_F(LevelCheckTool, AMissingTextFailsItsTenLevelsAndBadArgumentsAreRefused) {
    const fs::path root = dir_ / "assets";
    fs::create_directories(root);
    for (const char* set : {"Maps", "MapsHD"}) fs::copy(kAssets / set, root / set, fs::copy_options::recursive);
    fs::remove(root / "MapsHD" / "Classic4.txt");
    const ToolRun run = Levels("check " + Quoted(root.string()) + " --seeds 1 --play-every 100");
    EXPECT_EQ(run.status, 1);
    for (int level = 31; level <= 40; ++level)
        EXPECT_NE(run.err.find("MapsHD/Classic4 level " + std::to_string(level) + ": cannot read"), std::string::npos)
            << run.err;
    EXPECT_EQ(run.err.find("MapsHD/Classic5"), std::string::npos) << run.err;
    EXPECT_EQ(Levels("check " + Quoted((dir_ / "nowhere").string())).status, 2);
    EXPECT_EQ(Levels("check " + Quoted(root.string()) + " --seeds none").status, 2);
    EXPECT_EQ(Levels("check --help").status, 0);
}

}  // namespace
