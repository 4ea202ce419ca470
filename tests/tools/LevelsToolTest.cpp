/*
 * Runs "orchard-levels show" on small hand-written level texts and checks the JSON record it
 * prints, the screen options that change it, and how errors differ from warnings. The fixture
 * writes the text into a directory of its own, runs the binary with both streams sent to files
 * there, and hands back status, stdout and stderr for the tests to compare. The record goes to
 * stdout, complaints and warnings to stderr.
 */
#include <gtest/gtest.h>

#include "support/Process.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace {

using testsupport::ToolRun;
using testsupport::Quoted;
using testsupport::ReadAll;

namespace fs = std::filesystem;

class LevelsTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the test, so different tests running side by side keep apart; clearing it
        // first drops what a killed run left behind.
        dir_ = fs::temp_directory_path() /
               ("orchard-levels-tool-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Fixture(const std::string& text) {
        fs::path file = dir_ / "Easy1.txt";
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    // Each argument is quoted by itself and reaches the tool as one word; an empty list runs the
    // tool bare.
    ToolRun Levels(std::initializer_list<std::string> args) {
        std::string command = Quoted(ORCHARD_LEVELS_BINARY);
        for (const auto& arg : args) command += " " + Quoted(arg);
        command += " >" + Quoted((dir_ / "out").string()) + " 2>" + Quoted((dir_ / "err").string());
        ToolRun run;
        int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadAll(dir_ / "out");
        run.err = ReadAll(dir_ / "err");
        return run;
    }

    fs::path dir_;
};

// Level 1 spells out its cells and level 2 has SQ instead, so Sequence is null for the first and
// MapData for the second. The cell "2:7" becomes 2 in MapType and 7 in MapData, at index 3 because
// the rows of three are joined in text order.
constexpr const char* kLevel =
    "Level 1\n"
    "FS 100\n"
    "FN 2\n"
    "MOVE zigzag\n"
    "STAR1 90\n"
    "STAR2 60\n"
    "STAR3 30\n"
    "SIZE 3X2\n"
    "1 0 1\n"
    "2:7 1 1\n"
    "Level 2\n"
    "Mode 1\n"
    "FS 101\n"
    "MOVE SequenceAdd\n"
    "SIZE 3X1\n"
    "SQ 0 1\n";

TEST_F(LevelsTool, ShowPrintsTheRecordAsJson) {
    std::string file = Fixture(kLevel);
    ToolRun run = Levels({"show", file, "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.front(), '{');
    EXPECT_EQ(run.out.substr(run.out.size() - 2), "}\n");
    // The closing comma or newline is part of each search, so that 3 cannot pass for 30; IsPad is
    // the last field and has no comma.
    for (const char* field : {
             "\"XMax\": 3,", "\"YMax\": 2,", "\"MapType\": [1, 0, 1, 2, 1, 1],", "\"MapData\": [0, 0, 0, 7, 0, 0],",
             "\"Sequence\": null,", "\"SequenceLength\": 0,", "\"MoveType\": \"Zigzag\",", "\"XOffset\": -100,",
             "\"YOffset\": -10,", "\"FruitSize\": 100,", "\"RepeatNumber\": 2,", "\"AddNumber\": 0,",
             "\"StakeNumber\": 0,", "\"IceNumber\": 0,", "\"HideNumber\": 0,", "\"Time1\": 90,", "\"Time2\": 60,",
             "\"Time3\": 30,", "\"CurrentLevel\": 1,", "\"GameMode\": \"Normal\",", "\"IsPad\": false\n"})
        EXPECT_NE(run.out.find(field), std::string::npos) << field << "\n" << run.out;
}

TEST_F(LevelsTool, ShowScreenAndFractions) {
    std::string file = Fixture(kLevel);
    ToolRun pad = Levels({"show", file, "1", "--pad"});
    ASSERT_EQ(pad.status, 0) << pad.err;
    EXPECT_NE(pad.out.find("\"IsPad\": true"), std::string::npos) << pad.out;
    EXPECT_NE(pad.out.find("\"YOffset\": 10,"), std::string::npos) << pad.out;

    // FS 101 comes out as 80.8 with --long, a factor of 0.8, and FS 100 as 85 with --full. Options
    // may stand before or after the file and level.
    ToolRun longScreen = Levels({"show", "--mode", "2", file, "2", "--long"});
    ASSERT_EQ(longScreen.status, 0) << longScreen.err;
    EXPECT_NE(longScreen.out.find("\"FruitSize\": 80.8,"), std::string::npos) << longScreen.out;
    EXPECT_NE(longScreen.out.find("\"Sequence\": [1, 0, 0],"), std::string::npos) << longScreen.out;
    EXPECT_NE(longScreen.out.find("\"MoveType\": \"SequenceAdd\","), std::string::npos) << longScreen.out;
    EXPECT_NE(longScreen.out.find("\"GameMode\": \"easy\","), std::string::npos) << longScreen.out;
    EXPECT_NE(longScreen.out.find("\"MapData\": null,"), std::string::npos) << longScreen.out;

    ToolRun full = Levels({"show", file, "1", "--full"});
    ASSERT_EQ(full.status, 0) << full.err;
    EXPECT_NE(full.out.find("\"FruitSize\": 85,"), std::string::npos) << full.out;
}

TEST_F(LevelsTool, ShowRefusesABadLevelText) {
    std::string file = Fixture("Level 1\nFS 100\nSIZE 3x2\n");
    ToolRun run = Levels({"show", file, "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(file + ":3: expected \"SIZE <columns>X<rows>\""), std::string::npos) << run.err;

    ToolRun missing = Levels({"show", (dir_ / "none.txt").string(), "1"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

TEST_F(LevelsTool, ShowWarnsWhenTheLevelIsAbsent) {
    std::string file = Fixture(kLevel);
    ToolRun run = Levels({"show", file, "3"});
    // A level the text lacks is only a warning and leaves the status at 0, whereas an unreadable
    // or malformed text gives 2.
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("no line begins with \"Level 3\""), std::string::npos) << run.err;
}

TEST_F(LevelsTool, UsageErrors) {
    std::string file = Fixture(kLevel);
    // Besides missing and surplus words, the rows cover a level and a mode that are no numbers, an
    // option without its value, and --pad with --long, which exclude each other.
    const std::initializer_list<std::string> cases[] = {
        {},
        {"bogus"},
        {"show"},
        {"show", file},
        {"show", file, "one"},
        {"show", file, "1", "2"},
        {"show", file, "1", "--bogus"},
        {"show", file, "1", "--mode"},
        {"show", file, "1", "--mode", "z"},
        {"show", file, "1", "--pad", "--long"},
    };
    for (const auto& args : cases) {
        ToolRun run = Levels(args);
        std::string line;
        for (const auto& arg : args) line += arg + " ";
        EXPECT_EQ(run.status, 2) << line;
        EXPECT_NE(run.err.find("usage: orchard-levels"), std::string::npos) << line << "\n" << run.err;
        EXPECT_EQ(run.out, "") << line;
    }
    // Help that was asked for goes to stdout with status 0, whereas after an error the usage goes
    // to stderr. The first list names its type because the loop deduces the element type from it;
    // the bare inner braces have none.
    for (const auto& args : {std::initializer_list<std::string>{"--help"}, {"show", "--help"}}) {
        ToolRun run = Levels(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("usage: orchard-levels"), std::string::npos) << run.out;
    }
}

}  // namespace
