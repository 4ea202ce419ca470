#pragma once

// Kills a game session mid-move: a forked child plays on the real store and reports each
// completed move down a pipe; the parent kills it with SIGKILL at a random moment and then
// checks what the next start restores against what the child last reported.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Prefs.h"
#include "engine/Random.h"
#include "support/Process.h"

namespace killtest {

// Writes one line down the pipe at once, so that what the parent reads is what happened.
inline void Report(int fd, const std::string& line) {
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// The child's store: tells the pipe what a batch is about to commit ("P" and the values
// `describe` makes of the store) and when the saved game is about to be cleared ("X").
class ReportingPrefs : public engine::Prefs {
public:
    ReportingPrefs(std::unique_ptr<engine::Prefs> to, int fd, std::string stateKey, std::function<std::string(const engine::Prefs&)> describe)
        : to_(std::move(to)), fd_(fd), stateKey_(std::move(stateKey)), describe_(std::move(describe)) {}
    bool HasKey(std::string_view key) const override { return to_->HasKey(key); }
    int GetInt(std::string_view key, int fallback) const override { return to_->GetInt(key, fallback); }
    std::string GetString(std::string_view key, std::string_view fallback) const override { return to_->GetString(key, fallback); }
    void SetInt(std::string_view key, int value) override {
        if (key == stateKey_ && value == 0) Report(fd_, "X");
        to_->SetInt(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override { to_->SetString(key, value); }
    void DeleteKey(std::string_view key) override { to_->DeleteKey(key); }
    void DeleteAll() override { to_->DeleteAll(); }
    void BeginBatch() override {
        ++depth_;
        to_->BeginBatch();
    }
    bool EndBatch() override {
        // Reads see a batch's writes at once, so the values it commits can be told beforehand.
        if (depth_ == 1 && to_->GetInt(stateKey_, 0) == 1) Report(fd_, "P " + describe_(*to_));
        --depth_;
        return to_->EndBatch();
    }
    bool Lasting() const override { return to_->Lasting(); }

private:
    std::unique_ptr<engine::Prefs> to_;
    int fd_;
    std::string stateKey_;
    std::function<std::string(const engine::Prefs&)> describe_;
    int depth_ = 0;
};

struct Killed {
    std::vector<std::string> lines;  // complete lines only
    bool killed = false;             // false: the child ended before the kill
    int status = 0;
};

// Forks; the child runs `play(fd)` and ends; the parent waits for the child's first completed
// move ("G ...", or "X" for a game that ended), then `delayMicros` more, and kills it.
inline Killed RunAndKill(const std::function<void(int)>& play, long delayMicros) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        play(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    Killed result;
    std::string text;
    char buffer[4096];
    // Until its first completed move the child is starting; the kill falls among its moves.
    const auto started = [&text] {
        for (const char* line : {"G ", "X\n"})
            if (text.rfind(line, 0) == 0 || text.find("\n" + std::string(line)) != std::string::npos) return true;
        return false;
    };
    while (!started()) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    timespec pause{delayMicros / 1000000, (delayMicros % 1000000) * 1000};
    ::nanosleep(&pause, nullptr);
    result.killed = ::kill(child, SIGKILL) == 0;
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    ::waitpid(child, &result.status, 0);
    if (WIFEXITED(result.status)) result.killed = false;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        result.lines.push_back(text.substr(start, end - start));
    return result;
}

// What the next start may restore after the kill: the last completed move ("G ..."), the save
// a batch was committing after it ("P ..."), or nothing when the game had ended ("X").
struct Expected {
    std::string last;
    std::optional<std::string> pending;
    bool mayBeCleared = false;
    bool ok = true;
    std::string why;
};

inline Expected Expect(const std::vector<std::string>& lines) {
    Expected e;
    std::optional<std::string> pending;
    for (const std::string& line : lines) {
        if (line.rfind("G ", 0) == 0) {
            const std::string game = line.substr(2);
            // Every save the child committed before reporting a move holds that very move.
            if (pending && *pending != game) {
                e.ok = false;
                e.why = "saved \"" + *pending + "\" but the move ended as \"" + game + "\"";
            }
            e.last = game;
            pending.reset();
            e.mayBeCleared = false;
        } else if (line.rfind("P ", 0) == 0) {
            pending = line.substr(2);
        } else if (line == "X") {
            e.mayBeCleared = true;
        }
    }
    e.pending = pending;
    return e;
}

// How many kills a test runs: `fallback`, or ORCHARD_KILLS for a longer run.
inline int KillCount(int fallback) {
    const char* asked = std::getenv("ORCHARD_KILLS");
    const int n = asked ? std::atoi(asked) : 0;
    return n > 0 ? n : fallback;
}

// The rounds of a kill test, each on a folder of its own: a child runs `play(data, seed, fd)`
// and is killed at a seeded moment up to `maxDelayMicros` after its first move; then
// `restore(data, expected)` checks the next start against what the child reported and tells
// whether it brought back a save. The seed is printed with the figures.
template <class Play, class Restore>
void KillRounds(const std::string& name, std::uint64_t seed, int kills, long maxDelayMicros, Play play, Restore restore) {
    const std::filesystem::path dir = testsupport::ScratchDir(name);
    std::printf("kill seed %llu, %d kills\n", static_cast<unsigned long long>(seed), kills);
    engine::Random when(seed);
    int restored = 0, killedMidGame = 0, movesSeen = 0;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        const std::filesystem::path data = dir / std::to_string(k);
        std::filesystem::create_directories(data);
        const long delay = when.RangeInclusive(0, static_cast<int>(maxDelayMicros));
        const std::uint64_t childSeed = seed + static_cast<std::uint64_t>(k);
        const Killed run = RunAndKill([&](int fd) { play(data, childSeed, fd); }, delay);
        ASSERT_FALSE(run.lines.empty()) << "the child never completed a move";
        const Expected expected = Expect(run.lines);
        ASSERT_TRUE(expected.ok) << expected.why;
        killedMidGame += run.killed;
        for (const std::string& line : run.lines) movesSeen += line.rfind("G ", 0) == 0;
        restored += restore(data, expected);
    }
    std::printf("%d kills mid-game after %d completed moves in all, %d restored a save\n", killedMidGame, movesSeen,
                restored);
    std::filesystem::remove_all(dir);
}

}  // namespace killtest
