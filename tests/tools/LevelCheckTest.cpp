/*
 * Runs the orchard-levels binary as a child process and judges its "generate" and "check" commands
 * by exit status and captured output. Apart from the "generate" test, the tests copy the shipped
 * level texts into a scratch directory, alter that copy and look for the exact complaint on
 * stderr. The fixture owns the directory, which also receives the captured streams, so the copy
 * must be made before the tool is called on it. Exit status 1 stands for levels that break a rule,
 * 2 for a command that is refused.
 */
#include <gtest/gtest.h>

#include "support/Process.h"
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::ToolRun;
using testsupport::Quoted;
using testsupport::ReadAll;

namespace fs = std::filesystem;

// The directory must hold Maps and MapsHD, and its parent tools/levelgen. The tests only read here
// and alter copies.
const fs::path kAssets = ORCHARD_SOURCE_ASSETS;

class LevelCheckTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::ScratchDir("orchard-level-check");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // `args` goes to the shell as it stands, so one string can carry several options, but a path
    // in it must already be wrapped in Quoted. The next call overwrites both stream files, so
    // their text is read into the result before returning.
    ToolRun Levels(const std::string& args) {
        const std::string command = Quoted(ORCHARD_LEVELS_BINARY) + " " + args + " >" +
                                    Quoted((dir_ / "out").string()) + " 2>" + Quoted((dir_ / "err").string());
        ToolRun run;
        const int raw = std::system(command.c_str());
        // The raw value is a wait status, not an exit code. If the shell did not exit normally the
        // result is -1, which no test expects.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadAll(dir_ / "out");
        run.err = ReadAll(dir_ / "err");
        return run;
    }

    // A copy of the shipped level texts whose Easy level 1 (phone set) is `block`.
    fs::path LevelsWithEasyOne(const std::string& block) {
        const fs::path root = dir_ / "assets";
        fs::create_directories(root);
        // Without an overwrite option fs::copy throws on a file that is already there, so `assets`
        // must not exist yet: a caller that comes here twice in one test removes it in between.
        for (const char* set : {"Maps", "MapsHD"}) fs::copy(kAssets / set, root / set, fs::copy_options::recursive);
        const fs::path easy1 = root / "Maps" / "Easy1.txt";
        std::string text = ReadAll(easy1);
        // The newline belongs to the search, or "Level 1" could also match the header of level 10.
        // The cut ends just before the header of level 2, so `block` must bring its own header and
        // end in a newline.
        const std::size_t from = text.find("Level 1\n");
        const std::size_t to = text.find("Level 2\n");
        text.replace(from, to - from, block);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the text before the tool opens it.
        std::ofstream(easy1, std::ios::binary | std::ios::trunc) << text;
        return root;
    }

    // A copy of the shipped level texts whose phone Easy levels are `block(level)`.
    fs::path LevelsWithEasy(const std::function<std::string(int)>& block) {
        const fs::path root = dir_ / "assets";
        fs::remove_all(root);
        fs::create_directories(root);
        for (const char* set : {"Maps", "MapsHD"}) fs::copy(kAssets / set, root / set, fs::copy_options::recursive);
        for (int file = 1; file <= 10; ++file) {
            std::string text;
            // Ten levels to a text: file 1 gets levels 1 to 10, file 10 gets 91 to 100.
            for (int level = file * 10 - 9; level <= file * 10; ++level) text += block(level);
            std::ofstream(root / "Maps" / ("Easy" + std::to_string(file) + ".txt"), std::ios::binary | std::ios::trunc)
                << text;
        }
        return root;
    }

    fs::path dir_;
};

// An Easy block on a board of `size` ("4X4"), FS 150 so that boards up to 7 columns fit.
std::string EasyBlock(int level, const std::string& size, const std::string& move,
                      const std::string& stars = "STAR1 60\nSTAR2 40\nSTAR3 30\n") {
    return "Level " + std::to_string(level) + "\nMode 1\nFS 150\nFN 4\nMOVE " + move + "\n" + stars + "SIZE " + size +
           "\n";
}

// The lines of `text` that hold `part`.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
}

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
    const std::string good = "Level 1\nMode 1\nFS 190\nFN 4\nMOVE None\nSTAR1 40\nSTAR2 26\nSTAR3 14\nSIZE 4X4\n";
    // `reason` is a piece of the message the broken rule prints. 3X3 has 9 cells, while 4X3 has
    // 12, which FN 3 divides, so that case turns on FN itself. 10X8 over FN 2 comes to 80 / 2 = 40
    // kinds. Six columns at FS 190 span 1140, where the four of `good` span 760. Dropping 8
    // characters from `good` removes "Level 1" and its newline, which puts another header over a
    // valid body.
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
         "not less than STAR2"},
        {"a spiral off its sizes", "Level 1\nFS 190\nFN 4\nMOVE RollIn\nSTAR1 90\nSTAR2 60\nSTAR3 30\nSIZE 5X4\n",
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
        // Other levels are named only by the rules between levels, and then for level 1.
        for (const std::string& line : LinesWith(run.err, "level 2:"))
            EXPECT_NE(line.find("at level 1,"), std::string::npos) << line;
    }
    // The control run: the same splice with a sound block has to pass, which shows that the
    // failures above come from the blocks and not from copying and rewriting the texts.
    fs::remove_all(dir_ / "assets");
    const ToolRun fine = Levels("check " + Quoted(LevelsWithEasyOne(good).string()) + " --seeds 1 --play-every 100");
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_NE(fine.out.find("Maps/ Challenge"), std::string::npos);
}

// The rules between the levels of a mode name the level where each breaks and the rule.
TEST_F(LevelCheckTool, NamesTheLevelsThatBreakTheCurve) {
    // A quiet stretch is reported at its eighth level: levels 2 to 9 are eight without a new idea,
    // so level 9 is named although the stretch runs on for 99 levels. Going from 36 cells to 16
    // loses 20 / 36, a little over 55 %, which is printed as 55.
    const struct {
        const char* what;
        std::function<std::string(int)> easy;
        std::vector<std::string> named;
    } cases[] = {
        {"one level a hundred times",
         [](int level) { return EasyBlock(level, "4X4", "None"); },
         {"Maps/Easy1 level 2: the same board, pattern and fruits as level 1",
          "Maps/Easy10 level 100: the same board, pattern and fruits as level 1",
          "Maps/Easy1 level 9: nothing new in levels 2 to 100 (99 levels"}},
        {"three new patterns in a row",
         [](int level) {
             // Levels 2, 3 and 4 each bring a new pattern and level 6 the first 4X6 board: four
             // ideas within five levels, where two are allowed. Level 5 falls back to 4X4 and
             // None, so it adds nothing.
             static const char* moves[] = {"None", "Down", "Left", "Right"};
             return EasyBlock(level, level <= 4 ? "4X4" : "4X" + std::to_string(level % 2 ? 4 : 6),
                              level <= 4 ? moves[level - 1] : "None");
         },
         {"Maps/Easy1 level 6: 4 new ideas in levels 2 to 6, at most 2: pattern Down (2), pattern Left (3), "
          "pattern Right (4), board 4x6 (6)"}},
        {"a board that shrinks by more than a third",
         [](int level) { return level == 1 ? EasyBlock(1, "6X6", "None") : EasyBlock(level, "4X4", "None"); },
         {"Maps/Easy1 level 2: 16 cells after 36 at level 1, a fall of 55 % (at most a third)"}},
        {"ideas eight levels apart, and the last one late enough",
         [](int level) {
             // A new board every eighth level: levels 2 to 8 quiet, then 9; nothing after 97.
             const int rows = 2 + (level - 1) / 8;
             // Levels 1 to 8 get 2 rows, level 9 gets 3 and levels 97 to 100 get 14. Seven quiet
             // levels lie between one new board and the next, one short of the eight that are
             // reported.
             return EasyBlock(level, "2X" + std::to_string(rows), "None");
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = Levels("check " + Quoted(LevelsWithEasy(c.easy).string()) + " --seeds 1 --play-every 1000");
        // The case with nothing named also expects 1: its boards repeat within each run of eight
        // levels, which the rule against equal levels reports. Only the two rules about new ideas
        // must stay silent there.
        EXPECT_EQ(run.status, 1) << run.out;
        for (const std::string& named : c.named) EXPECT_NE(run.err.find(named), std::string::npos) << named << "\n" << run.err;
        if (c.named.empty()) {
            EXPECT_TRUE(LinesWith(run.err, "nothing new").empty()) << run.err;
            EXPECT_TRUE(LinesWith(run.err, "new ideas in").empty()) << run.err;
        }
    }
}

// Each pace of the bot is held to its star time: three stars at 1.0 s a link, two at 1.5 s,
// and a clear within the limit at 2.5 s (Challenge 2.0 s).
TEST_F(LevelCheckTool, HoldsEachPaceToItsStarTime) {
    // 8 links: 10.8 s at 1.0 s a link, 14.8 s at 1.5 s, 22.8 s at 2.5 s and 18.8 s at 2.0 s.
    const struct {
        const char* what;
        // Each row puts one star time out of the bot's reach and leaves the other two within it.
        // In the second, 10.8 is under STAR3 12 and 22.8 under STAR1 40, but 14.8 is not under
        // STAR2 14, so exactly one pace may be reported.
        const char* stars;
        const char* named;
    } cases[] = {
        {"three stars out of reach", "STAR1 40\nSTAR2 26\nSTAR3 10\n",
         "Maps/Easy1 level 1: seed 1 at 1.0 s a link: the bot needed 10.8 s, not less than STAR3 10 (three stars)"},
        {"two stars out of reach", "STAR1 40\nSTAR2 14\nSTAR3 12\n",
         "Maps/Easy1 level 1: seed 1 at 1.5 s a link: the bot needed 14.8 s, not less than STAR2 14 (two stars)"},
        {"lost by the slow player", "STAR1 22\nSTAR2 20\nSTAR3 14\n",
         "Maps/Easy1 level 1: seed 1 at 2.5 s a link: the bot needed 22.8 s, not less than STAR1 22 (the time limit)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "assets");
        const fs::path root = LevelsWithEasyOne(EasyBlock(1, "4X4", "None", c.stars));
        const ToolRun run = Levels("check " + Quoted(root.string()) + " --seeds 1 --play-every 100");
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
        EXPECT_EQ(LinesWith(run.err, " s a link: ").size(), 1u) << run.err;
    }

    // The Challenge time limit is for 2.0 s a link: 9 links take 21.2 s.
    const fs::path root = dir_ / "assets";
    // The last case left its copy behind, and fs::copy would throw on it.
    fs::remove_all(root);
    fs::create_directories(root);
    for (const char* set : {"Maps", "MapsHD"}) fs::copy(kAssets / set, root / set, fs::copy_options::recursive);
    const fs::path challenge1 = root / "Maps" / "Challenge1.txt";
    std::string text = ReadAll(challenge1);
    // The new level misses its limit by 0.2 s: 21.2 against STAR1 21. The searches all run before
    // the text changes, so position and length fit the old text.
    text.replace(text.find("Level 1\n"), text.find("Level 2\n") - text.find("Level 1\n"),
                 "Level 1\nMode 2\nFS 150\nFN 4\nMOVE None\nSTAKE 2\nICE 2\nSTAR1 21\nSTAR2 18\nSTAR3 14\nSIZE 4X5\n");
    std::ofstream(challenge1, std::ios::binary | std::ios::trunc) << text;
    const ToolRun run = Levels("check " + Quoted(root.string()) + " --seeds 1 --play-every 100");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.err.find("Maps/Challenge1 level 1: seed 1 at 2.0 s a link: the bot needed 21.2 s, not less than "
                           "STAR1 21 (the time limit)"),
              std::string::npos)
        << run.err;
}

// The bot's games are shared out among worker processes; every result must come back to its level.
TEST_F(LevelCheckTool, WorkersReportWhatOneProcessFinds) {
    // STAR2 14 is below the 14.8 s the bot needs at 1.5 s a link, so there is at least one
    // complaint to compare between the runs.
    const fs::path root = LevelsWithEasyOne(EasyBlock(1, "4X4", "None", "STAR1 40\nSTAR2 14\nSTAR3 12\n"));
    const ToolRun alone = Levels("check " + Quoted(root.string()) + " --seeds 2 --play-every 7 --jobs 1");
    const ToolRun shared = Levels("check " + Quoted(root.string()) + " --seeds 2 --play-every 7 --jobs 5");
    EXPECT_EQ(alone.status, 1);
    EXPECT_EQ(shared.status, 1);
    // Equal text means that the order of the report does not depend on which worker finishes
    // first. The two searches below rule out that both runs match merely by printing nothing.
    EXPECT_EQ(shared.out, alone.out);
    EXPECT_EQ(shared.err, alone.err);
    EXPECT_NE(alone.err.find("Maps/Easy1 level 1: seed 1 at 1.5 s a link"), std::string::npos) << alone.err;
    EXPECT_NE(alone.out.find("played by the bot under 2 seeds"), std::string::npos) << alone.out;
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
    // A text missing from an existing root is a finding about its levels, status 1. A root that
    // does not exist, or a seed count that is no number, is a refused command, status 2.
    EXPECT_EQ(Levels("check " + Quoted((dir_ / "nowhere").string())).status, 2);
    EXPECT_EQ(Levels("check " + Quoted(root.string()) + " --seeds none").status, 2);
    EXPECT_EQ(Levels("check --help").status, 0);
}

}  // namespace
