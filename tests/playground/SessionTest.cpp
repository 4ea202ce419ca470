// The real program played from outside: a bot of ours reads the board through the script's
// "board" command on standard output and taps the pairs it finds through standard input, as
// any outside player would. It knows only the printed board, the level text and the screen's
// geometry, never the game's code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/SqlitePrefs.h"
#include "support/Process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadAll;

// A child process with its standard input and output on pipes.
class Child {
public:
    // Two pipes join the processes. In the child, dup2 puts them on descriptors 0 and 1 before
    // execv; argv points into args, which lives until the program is replaced. execv returns only
    // when it fails, and _exit then ends the copy at once with 127, without running the parent's
    // cleanup code.
    explicit Child(std::vector<std::string> args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            // Each side closes the far ends of the pipes. If the child kept in[1], it would never
            // see its input end; if the parent kept out[1], a read would block for ever after the
            // game has gone.
            close(in[1]);
            close(out[0]);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~Child() {
        if (to_ >= 0) close(to_);
        if (from_ >= 0) close(from_);
        // Reached without Finish() when an ASSERT leaves the test early. The process is then
        // killed and reaped. After Finish() it must not be signalled, since its number may belong
        // to another process by then.
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Send(const std::string& line) {
        const std::string text = line + "\n";
        return write(to_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    // The next line of its output; none once it has closed its end.
    std::optional<std::string> ReadLine() {
        for (;;) {
            // One read can bring several lines or part of one, so the buffer is searched before
            // more is read, and what follows the line break stays for the next call. Text without
            // a final line break is not returned.
            if (const auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            char chunk[4096];
            const ssize_t n = read(from_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // Closing the input first tells the game that no more commands come, so that waiting for it
    // can end. The result is the exit code, 127 if the program could not be started, or -1 if a
    // signal ended it. Setting to_ to -1 keeps the destructor from closing it again.
    int Finish() {
        close(to_);
        to_ = -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    std::string buffer_;
    bool waited_ = false;
};

// What "board" printed: the cells (row 0 the lowest) and the state line's values.
struct Seen {
    std::vector<std::vector<std::string>> rows;
    std::map<std::string, std::string> state;
    int X() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int Y() const { return static_cast<int>(rows.size()); }
    const std::string& At(int x, int y) const { return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; }
    bool Free(int x, int y) const { return x < 0 || y < 0 || x >= X() || y >= Y() || At(x, y) == "."; }
};

// Takes one whole report and stops after its state line, so each board command needs one call;
// otherwise the next call would read an older report. If the output ends before that line, state
// stays empty.
Seen ReadBoard(Child& game) {
    Seen seen;
    std::vector<std::vector<std::string>> top;
    while (auto line = game.ReadLine()) {
        if (line->rfind("State=", 0) == 0) {
            std::istringstream words(*line);
            for (std::string w; words >> w;) seen.state[w.substr(0, w.find('='))] = w.substr(w.find('=') + 1);
            break;
        }
        if (line->rfind("waiting:", 0) == 0) continue;
        std::istringstream words(*line);
        std::vector<std::string> row;
        for (std::string w; words >> w;) row.push_back(w);
        top.push_back(row);
    }
    seen.rows.assign(top.rbegin(), top.rend());
    return seen;
}

// Our own search: two equal fruits joined by at most three straight segments through free
// positions, the ring round the board included.
bool Joined(const Seen& b, int x1, int y1, int x2, int y2) {
    constexpr int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
    struct Step {
        int x, y, dir, turns;
    };
    std::deque<Step> queue;
    // Fewest turns used so far to leave a position in a direction. A plain visited mark would not
    // do: the queue goes by steps, so a short way with two turns can arrive before a longer one
    // with fewer, which may still reach the target.
    std::map<std::tuple<int, int, int>, int> best;
    for (int d = 0; d < 4; ++d) queue.push_back({x1, y1, d, 0});
    while (!queue.empty()) {
        const Step s = queue.front();
        queue.pop_front();
        const int nx = s.x + dx[s.dir], ny = s.y + dy[s.dir];
        // Allows -1 and X() or Y(), the ring just outside. On a board four high, (0, 3) and (2, 3)
        // with a fruit between them join through (0, 4) and (2, 4): up, across and down, with two
        // turns.
        if (nx < -1 || ny < -1 || nx > b.X() || ny > b.Y()) continue;
        // Tested before Free(), since the target holds a fruit and would count as blocked.
        if (nx == x2 && ny == y2) return true;
        if (!b.Free(nx, ny)) continue;
        for (int d = 0; d < 4; ++d) {
            const int turns = s.turns + (d != s.dir);
            if (turns > 2) continue;
            auto key = std::make_tuple(nx, ny, d);
            if (auto it = best.find(key); it != best.end() && it->second <= turns) continue;
            best[key] = turns;
            queue.push_back({nx, ny, d, turns});
        }
    }
    return false;
}

// Tries the cells row by row from the bottom and returns the first pair that joins. An empty cell,
// S and a text ending in i cannot be linked; the leading digits alone give the kind, so marks
// after them do not stop two equal fruits from matching.
std::optional<std::pair<std::pair<int, int>, std::pair<int, int>>> FindPair(const Seen& b) {
    auto linkable = [](const std::string& t) { return t != "." && t != "S" && t.back() != 'i'; };
    auto kind = [](const std::string& t) { return t.substr(0, t.find_first_not_of("0123456789")); };
    for (int y1 = 0; y1 < b.Y(); ++y1)
        for (int x1 = 0; x1 < b.X(); ++x1)
            for (int y2 = 0; y2 < b.Y(); ++y2)
                for (int x2 = 0; x2 < b.X(); ++x2) {
                    if (x1 == x2 && y1 == y2) continue;
                    const std::string& a = b.At(x1, y1);
                    const std::string& c = b.At(x2, y2);
                    if (!linkable(a) || !linkable(c) || kind(a) != kind(c)) continue;
                    if (Joined(b, x1, y1, x2, y2))
                        return std::make_pair(std::make_pair(x1, y1), std::make_pair(x2, y2));
                }
    return std::nullopt;
}

// Where a cell lies on a phone screen: the level's pitch FS, the grid centred across and lifted
// 0.4 units, in world units (the screen is 20 units high).
struct Geometry {
    float fs = 0, xOffset = 0, yOffset = 0;
    std::string At(int x, int y) const {
        char text[64];
        std::snprintf(text, sizeof text, "%.4f %.4f", (xOffset + fs * static_cast<float>(x)) / 100,
                      (yOffset + fs * static_cast<float>(y)) / 100);
        return text;
    }
};

Geometry PhoneGeometry(const std::string& levelText, int level, int X, int Y) {
    std::istringstream lines(levelText);
    bool inBlock = false;
    Geometry g;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Level ", 0) == 0)
            inBlock = line.substr(6, line.find_first_of(" \r", 6) - 6) == std::to_string(level);
        else if (inBlock && line.rfind("FS", 0) == 0)
            g.fs = std::stof(line.substr(2));
    }
    g.xOffset = g.fs * 0.5f - g.fs * (static_cast<float>(X) * 0.5f);
    g.yOffset = g.fs * 0.5f - g.fs * (static_cast<float>(Y) * 0.5f) + 40;
    return g;
}

class OutsidePlayer : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::ScratchDir("orchard-outside"); }
    void TearDown() override { fs::remove_all(dir_); }

    // The argument at index 9 is the scene, which a test below replaces, so its place must hold
    // when options are added. Runs within a test share the data directory, and the seed fixes the
    // deal.
    std::vector<std::string> Game(const std::string& seed) const {
        return {ORCHARD_BINARY,           "--headless", "--lang",     "en",       "--seed", seed, "--data-dir",
                (dir_ / "data").string(), "--scene",    "Playground", "--script", "-"};
    }
    // Opens the data the game has written, so it is called after Finish(). The log is kept in the
    // fixture because the returned store is handed it and must not outlive it.
    std::unique_ptr<engine::Prefs> Store() {
        store_ = std::make_unique<engine::Log>();
        return engine::SqlitePrefs::Open(dir_ / "data", *store_);
    }

    fs::path dir_;
    std::unique_ptr<engine::Log> store_;
};

TEST_F(OutsidePlayer, ClearsEasyOneThroughTheScriptAndTheGameStoresTheWin) {
    const std::string assets = ORCHARD_SOURCE_ASSETS;
    const std::string levelText = ReadAll(assets + "/Maps/Easy1.txt");
    Child game(Game("11"));
    ASSERT_TRUE(game.Send("wait 1.2"));
    ASSERT_TRUE(game.Send("board"));
    Seen seen = ReadBoard(game);
    ASSERT_EQ(seen.state["State"], "Playing");
    const int fruits = std::stoi(seen.state["remainingBlocks"]);
    const Geometry g = PhoneGeometry(levelText, 1, seen.X(), seen.Y());
    ASSERT_GT(g.fs, 0);

    // The first board is the one the level tool deals with the same seed.
    {
        const std::string out = (dir_ / "tool.txt").string();
        const std::string command = testsupport::Quoted(ORCHARD_LEVELS_BINARY) + " board " +
                                    testsupport::Quoted(assets + "/Maps/Easy1.txt") + " 1 --seed 11 >" +
                                    testsupport::Quoted(out);
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::istringstream printed(ReadAll(out));
        std::vector<std::vector<std::string>> top;
        for (std::string line; std::getline(printed, line) && line.rfind("waiting:", 0) != 0;) {
            std::istringstream words(line);
            std::vector<std::string> row;
            for (std::string w; words >> w;) row.push_back(w);
            top.push_back(row);
        }
        EXPECT_EQ(std::vector<std::vector<std::string>>(top.rbegin(), top.rend()), seen.rows);
    }

    int links = 0;
    while (seen.state["State"] == "Playing" && std::stoi(seen.state["remainingBlocks"]) > 0 && links < 100) {
        const auto pair = FindPair(seen);
        ASSERT_TRUE(pair.has_value()) << "no pair on the printed board";
        ASSERT_TRUE(game.Send("tap " + g.At(pair->first.first, pair->first.second)));
        ASSERT_TRUE(game.Send("tap " + g.At(pair->second.first, pair->second.second)));
        ASSERT_TRUE(game.Send("wait 0.5"));
        ASSERT_TRUE(game.Send("board"));
        // Read before seen is replaced. Exactly two fruits must go each time, so a tap that lands
        // on the wrong cell is noticed at once; a level where waiting fruits come in would not fit
        // this check.
        const int before = std::stoi(seen.state["remainingBlocks"]);
        seen = ReadBoard(game);
        ASSERT_EQ(std::stoi(seen.state["remainingBlocks"]), before - 2) << "the pair did not go";
        ++links;
    }
    EXPECT_EQ(links, fruits / 2);
    EXPECT_EQ(seen.state["State"], "GameOver");
    EXPECT_GT(std::stoi(seen.state["MyCoin"]), 0);  // the chain of quick links paid
    // The win panel's next button is there to be tapped (a missing one stops the script).
    ASSERT_TRUE(game.Send("wait 1.2"));
    ASSERT_TRUE(game.Send("tap btnNext"));
    ASSERT_TRUE(game.Send("wait 1.2"));
    ASSERT_TRUE(game.Send("board"));
    seen = ReadBoard(game);
    EXPECT_EQ(seen.state["State"], "Playing");
    ASSERT_TRUE(game.Send("quit"));
    EXPECT_EQ(game.Finish(), 0);

    auto store = Store();
    const std::string records = store->GetString("RecordMode1");
    EXPECT_GT(std::stoi(records.substr(0, records.find(';'))), 3000000);
    EXPECT_EQ(store->GetInt("MaxLevelMode1"), 2);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 2);
    EXPECT_EQ(store->GetInt("EnterFirstLevel"), 1);
}

TEST_F(OutsidePlayer, ASessionLostByTheClockThenPausedAndLeftStoresNoWin) {
    // Easy 1 played before (the first play's clock waits for a link), paused a while, then
    // left until its clock runs out.
    {
        // Both runs use the same data directory, so the second no longer counts as a first play.
        // The first has ended before the second opens the store.
        Child first(Game("4"));
        ASSERT_TRUE(first.Send("wait 1.5"));
        ASSERT_TRUE(first.Send("quit"));
        ASSERT_EQ(first.Finish(), 0);
    }
    Child game(Game("4"));
    ASSERT_TRUE(game.Send("wait 1.2"));
    ASSERT_TRUE(game.Send("board"));
    Seen seen = ReadBoard(game);
    const float limit = std::stof(seen.state["TimeLeft"]);
    // Paused, the clock stands.
    ASSERT_TRUE(game.Send("tap btnPause"));
    ASSERT_TRUE(game.Send("wait 5"));
    ASSERT_TRUE(game.Send("board"));
    seen = ReadBoard(game);
    EXPECT_EQ(seen.state["State"], "Paused");
    const float paused = std::stof(seen.state["TimeLeft"]);
    EXPECT_NEAR(paused, limit, 0.2);
    ASSERT_TRUE(game.Send("tap btnContinue"));
    // The wait covers what the paused clock still had and one second more, so the time must be
    // used up, down to 0.00.
    ASSERT_TRUE(game.Send("wait " + std::to_string(paused + 1)));
    ASSERT_TRUE(game.Send("board"));
    seen = ReadBoard(game);
    EXPECT_EQ(seen.state["State"], "GameOver");
    EXPECT_EQ(seen.state["TimeLeft"], "0.00");
    // Retry deals a fresh attempt; then back to the chooser, which does not exist yet.
    ASSERT_TRUE(game.Send("tap btnRetry"));
    ASSERT_TRUE(game.Send("wait 1.5"));
    ASSERT_TRUE(game.Send("board"));
    seen = ReadBoard(game);
    EXPECT_EQ(seen.state["State"], "Playing");
    EXPECT_GT(std::stof(seen.state["TimeLeft"]), limit - 1);
    // The first Escape pauses and the second continues, so the state read afterwards is Playing.
    ASSERT_TRUE(game.Send("key Escape"));
    ASSERT_TRUE(game.Send("wait 0.7"));
    ASSERT_TRUE(game.Send("key Escape"));
    ASSERT_TRUE(game.Send("wait 0.7"));
    ASSERT_TRUE(game.Send("board"));
    seen = ReadBoard(game);
    EXPECT_EQ(seen.state["State"], "Playing");
    ASSERT_TRUE(game.Send("quit"));
    EXPECT_EQ(game.Finish(), 0);

    auto store = Store();
    EXPECT_EQ(store->GetString("RecordMode1").substr(0, 2), "0;");
    EXPECT_EQ(store->GetInt("MaxLevelMode1"), 1);
    EXPECT_EQ(store->GetInt("MyCoin"), 0);
}

TEST_F(OutsidePlayer, AScriptOfUnknownWordsOrABoardOutsidePlayStopsWithTwo) {
    {
        Child game(Game("1"));
        ASSERT_TRUE(game.Send("boards"));
        EXPECT_EQ(game.Finish(), 2);
    }
    {
        std::vector<std::string> args = Game("1");
        // Another scene has no playground to print, so even the known command board ends the run
        // with 2.
        args[9] = "Game2048/Scenes/Game2048";
        Child game(args);
        ASSERT_TRUE(game.Send("board"));
        EXPECT_EQ(game.Finish(), 2);
    }
}

}  // namespace
