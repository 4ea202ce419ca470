// The store when the game is killed mid-write: a child process writes as fast as it can and
// tells over a pipe each write it saw committed; the test kills it with SIGKILL at random
// moments and checks what the reopened store holds.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/SqlitePrefs.h"

namespace fs = std::filesystem;
using engine::PrefsBatch;
using engine::SqlitePrefs;

namespace {

constexpr int kValuesPerRound = 1'000'000;
constexpr int kSingleKeys = 7;
constexpr int kBatchKeys = 5;

std::string SingleKey(int n) { return "single" + std::to_string(n); }
std::string BatchKey(int n) { return "batch" + std::to_string(n); }

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) _exit(5);
        done += static_cast<std::size_t>(wrote);
    }
}

// The child: every value it writes is larger than any before it, so the test can tell a
// committed write from an older one. Every third save is a batch of several keys and a text.
[[noreturn]] void WriteUntilKilled(int fd, int round, const fs::path& dir) {
    engine::Log log;
    auto prefs = SqlitePrefs::Open(dir, log);
    if (!prefs->Lasting()) {
        WriteAll(fd, "X " + (log.Lines().empty() ? std::string("?") : log.Lines().front()) + "\n");
        _exit(3);
    }
    for (int i = 1; i < kValuesPerRound; ++i) {
        const int value = round * kValuesPerRound + i;
        if (i % 3 == 0) {
            PrefsBatch batch(*prefs);
            for (int k = 0; k < kBatchKeys; ++k) prefs->SetInt(BatchKey(k), value);
            prefs->SetString("batchText", std::to_string(value));
            if (batch.Commit()) WriteAll(fd, "B " + std::to_string(value) + "\n");
        } else {
            const int key = i % kSingleKeys;
            prefs->SetInt(SingleKey(key), value);
            if (prefs->Lasting()) WriteAll(fd, "S " + std::to_string(key) + " " + std::to_string(value) + "\n");
        }
    }
    _exit(4);
}

struct Child {
    pid_t pid = -1;
    int reports = -1;  // read end of the pipe
};

// A forked copy of this process, so that nothing but the store's own work stands between
// two kills; the store is opened only in the child.
Child StartChild(int round, const fs::path& dir) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        WriteUntilKilled(fds[1], round, dir);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// Reads whole lines from the child; false at the end of the pipe.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    bool Next(std::string& line) {
        for (;;) {
            const auto end = buffer_.find('\n');
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return true;
            }
            char chunk[4096];
            const ssize_t got = read(fd_, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;  // a line cut by the kill was never a report
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }

private:
    int fd_;
    std::string buffer_;
};

// What the child said it committed in one round.
struct Seen {
    std::map<int, int> singles;  // key number -> last value
    int batch = 0;
    long writes = 0;
    std::string failure;
    void Take(const std::string& line) {
        std::istringstream in(line);
        char kind = 0;
        in >> kind;
        if (kind == 'S') {
            int key = 0, value = 0;
            in >> key >> value;
            singles[key] = value;
        } else if (kind == 'B') {
            in >> batch;
        } else {
            failure = line;
            return;
        }
        ++writes;
    }
};

std::string IntegrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string answer = "<cannot open>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        answer = "<no answer>";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

TEST(StoreKillTest, KilledAtRandomMomentsTheStoreKeepsEveryCommittedWriteAndNoHalfBatch) {
    constexpr int kKills = 200;
    // Named for this process: other copies of the suite may run at the same time.
    const fs::path dir = fs::temp_directory_path() / ("orchard-store-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    constexpr std::uint64_t kSeed = 20261224;
    engine::Random random(kSeed);
    long writesChecked = 0;
    int killedBeforeAnyReport = 0;

    for (int round = 1; round <= kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Child child = StartChild(round, dir);
        ASSERT_GT(child.pid, 0);
        // Kill after a random number of reports and a random slice of a write more.
        const int reportsFirst = random.RangeInclusive(0, 24);
        const int microsMore = random.RangeInclusive(0, 1500);
        LineReader reader(child.reports);
        Seen seen;
        std::string line;
        while (seen.writes < reportsFirst && seen.failure.empty() && reader.Next(line)) seen.Take(line);
        if (microsMore > 0) usleep(static_cast<useconds_t>(microsMore));
        kill(child.pid, SIGKILL);
        int status = 0;
        waitpid(child.pid, &status, 0);
        while (reader.Next(line)) seen.Take(line);
        close(child.reports);
        ASSERT_TRUE(seen.failure.empty()) << seen.failure;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
        if (seen.writes == 0) ++killedBeforeAnyReport;

        ASSERT_EQ(IntegrityCheck(dir / SqlitePrefs::kFileName), "ok");
        engine::Log log;
        auto prefs = SqlitePrefs::Open(dir, log);
        ASSERT_NE(dynamic_cast<SqlitePrefs*>(prefs.get()), nullptr);
        ASSERT_TRUE(log.Lines().empty()) << log.Lines().front();
        const int roundEnd = (round + 1) * kValuesPerRound;
        for (const auto& [key, value] : seen.singles) {
            const int stored = prefs->GetInt(SingleKey(key), -1);
            EXPECT_GE(stored, value) << SingleKey(key);  // a write after the last report may be there too
            EXPECT_LT(stored, roundEnd) << SingleKey(key);
        }
        const int first = prefs->GetInt(BatchKey(0), -1);
        for (int k = 1; k < kBatchKeys; ++k) EXPECT_EQ(prefs->GetInt(BatchKey(k), -1), first) << BatchKey(k);
        EXPECT_EQ(prefs->GetString("batchText", "-1"), std::to_string(first));
        if (seen.batch) {
            EXPECT_GE(first, seen.batch);
            EXPECT_LT(first, roundEnd);
        }
        writesChecked += seen.writes;
        if (HasFailure()) break;
    }
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3.corrupt-1"));
    std::cout << "[ figures  ] seed=" << kSeed << " kills=" << kKills << " committed writes checked=" << writesChecked
              << " kills before the first report=" << killedBeforeAnyReport << "\n";
    RecordProperty("kills", kKills);
    RecordProperty("writesChecked", static_cast<int>(writesChecked));
    fs::remove_all(dir);
}

}  // namespace
