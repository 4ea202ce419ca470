/*
 * Runs the levels program as a process of its own and judges it by exit status, output and error
 * text. Each test gets a scratch folder with a small file of four levels; the command goes through
 * the shell with both streams sent to files in that folder, which are then read back.
 */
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

class BoardPlayTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testsupport::ScratchDir("orchard-board-tool");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a command reads it.
        std::ofstream(dir_ / "levels.txt", std::ios::binary) << kLevels;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // args reaches the shell as it is, so that it can hold several words; a path inside it has to
    // be quoted first, as File does.
    ToolRun Levels(const std::string& args) {
        const std::string command = Quoted(ORCHARD_LEVELS_BINARY) + " " + args + " >" + Quoted((dir_ / "out").string()) +
                                    " 2>" + Quoted((dir_ / "err").string());
        ToolRun run;
        const int raw = std::system(command.c_str());
        // system returns a wait status and not the exit code, which can be taken out only after a
        // normal exit; otherwise -1 is kept, which no test expects.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadAll(dir_ / "out");
        run.err = ReadAll(dir_ / "err");
        return run;
    }
    std::string File() const { return Quoted((dir_ / "levels.txt").string()); }

    // Levels 1 and 3 can be run. Level 2 is there for play to refuse because of RollIn, level 4
    // for board to refuse because of its ice.
    static constexpr const char* kLevels =
        "Level 1\nFS 150\nMOVE Down\nSTAR1 90\nSTAR2 60\nSTAR3 30\nSIZE 4X2\n1 1 1 1\n1 1 0 0\n"
        "Level 2\nFS 150\nMOVE RollIn\nSTAR1 90\nSIZE 7X7\n"
        "Level 3\nFS 150\nMOVE DownAdd\nADD 4\nICE 2\nHIDE 1\nSTAR1 200\nSIZE 6X6\n"
        "Level 4\nFS 150\nICE 9\nSTAR1 90\nSIZE 3X3\n";
    fs::path dir_;
};

TEST_F(BoardPlayTool, BoardPrintsTheDealTopRowFirstWithTheWaitingFruitsLast) {
    const ToolRun run = Levels("board " + File() + " 1 --seed 5");
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string top, bottom, waiting;
    std::getline(lines, top);
    std::getline(lines, bottom);
    std::getline(lines, waiting);
    // Rows stand in the file from the bottom up, so its second row, 1 1 0 0, is printed first and
    // ends in an empty cell.
    EXPECT_EQ(top.back(), '.');  // the top row's last cell has code 0
    EXPECT_EQ(waiting, "waiting: none");
    EXPECT_NE(run.out.find('g'), std::string::npos);  // two grass cells at least
    EXPECT_EQ(Levels("board " + File() + " 1 --seed 5").out, run.out);  // same seed, same deal
}

TEST_F(BoardPlayTool, PlayClearsALevelDeterministically) {
    const ToolRun run = Levels("play " + File() + " 3 --seed 2 --think 1");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"cleared\": true"), std::string::npos) << run.out;
    // 36 cells + 4 waiting: 20 links of 1 s and 19 shifts of 0.4 s.
    EXPECT_NE(run.out.find("\"links\": 20"), std::string::npos) << run.out;
    // 40 fruits go two to a link, and there is one shift fewer than links: 20 x 1 + 19 x 0.4 =
    // 27.6.
    EXPECT_NE(run.out.find("\"seconds\": 27.6"), std::string::npos) << run.out;
    EXPECT_EQ(Levels("play " + File() + " 3 --seed 2 --think 1").out, run.out);
}

TEST_F(BoardPlayTool, UnsafeLevelsAndBadArgumentsAreRefused) {
    ToolRun run = Levels("play " + File() + " 2");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("RollIn"), std::string::npos) << run.err;
    run = Levels("board " + File() + " 4");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("ice"), std::string::npos) << run.err;
    EXPECT_EQ(Levels("play " + File() + " 1 --think soon").status, 2);
    // The level number is left out here.
    EXPECT_EQ(Levels("board " + File()).status, 2);
    EXPECT_EQ(Levels("board " + File() + " 1 --help").status, 0);
}

}  // namespace
