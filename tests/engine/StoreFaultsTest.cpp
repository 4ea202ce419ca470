// The preference store when things go wrong around it: saves of several keys, two copies of the
// game starting together, a folder it may not write, a table of another declaration, a full disk.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SqlitePrefs.h"
#include "support/Process.h"

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::MemoryPrefs;
using engine::Prefs;
using engine::PrefsBatch;
using engine::SqlitePrefs;
using engine::StoreAccess;

namespace {

// A second connection to the store's file: what another process (or the next start) would see.
class Peek {
public:
    // SQLITE_OPEN_CREATE lets a test lay down its own table before the store has opened the file.
    // SQLite makes the file but not its folder, so the folder must exist first.
    explicit Peek(const fs::path& file) {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~Peek() { sqlite3_close(db_); }
    Peek(const Peek&) = delete;
    Peek& operator=(const Peek&) = delete;

    // The first column of the first row, "<none>" without a row.
    std::string Text(const std::string& sql) {
        // The answer starts as "<error>" and keeps that value when the statement does not compile
        // or the step ends in anything but a row or the end, so a failed look cannot pass for a
        // missing key.
        sqlite3_stmt* statement = nullptr;
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                // SQLite turns an integer column into text here, which is why the tests compare
                // stored ints with strings: SetInt("Score", 1) reads as "1". The pointer dies with
                // the statement, so the text is copied before the finalize.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                out = text ? text : "<null>";
            } else if (rc == SQLITE_DONE) {
                out = "<none>";
            }
        }
        sqlite3_finalize(statement);
        return out;
    }
    // The key goes into the SQL as it stands and must hold no single quote.
    std::string Value(const std::string& key) { return Text("SELECT value FROM prefs WHERE key = '" + key + "'"); }
    bool Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs `body` in a forked child and gives its exit status and what it wrote to `out`.
struct ChildRun {
    // Stays -1 when no pipe could be made, and is -1 again for a child ended by a signal, so
    // neither can be taken for exit code 0.
    int status = -1;
    std::string out;
};
// The child works on a copy of the test's memory: `body` may use the fixture, but what it changes
// there is lost. Only `out`, the exit code and files on disk come back, and a gtest check inside
// `body` would not reach the parent's result.
ChildRun RunInChild(const std::function<int(std::string& out)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string out;
        const int code = body(out);
        // Code 120 marks a failed report and differs from the codes the bodies return. _exit skips
        // the exit handlers and static destructors copied from the parent; the locals of `body`
        // were already destroyed when it returned.
        if (!out.empty() && write(fds[1], out.data(), out.size()) < 0) _exit(120);
        _exit(code);
    }
    // The parent's own write end must go before the loop, or read would never see the end of the
    // pipe and the test would hang.
    close(fds[1]);
    ChildRun run;
    char buffer[512];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    // Waiting comes after the pipe is drained. The other way round, a child with more output than
    // the pipe holds would block in write while the parent waits for it to exit.
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class StoreTest : public ::testing::Test {
protected:
    // The folder name carries the process id and the test name, so suites and tests running side
    // by side do not meet. The folder is removed but not made: creating it is left to the store,
    // which the first-start tests depend on.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("orchard-store-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        // The sink writes to the lines_ of the process it runs in. In a forked child that is the
        // child's copy, so the parent sees none of those lines.
        log_.AddSink([this](LogLevel level, std::string_view line) { lines_.emplace_back(level, std::string(line)); });
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have taken away the write permission on the folder, without which its entries
        // cannot be deleted. The error code swallows the case where the folder does not exist.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // The result may be a SqlitePrefs or, where there is no store to use, a MemoryPrefs; tests
    // that care tell them apart with dynamic_cast.
    std::unique_ptr<Prefs> Open(StoreAccess access = StoreAccess::ReadWrite) {
        return SqlitePrefs::Open(dir_, log_, access);
    }
    fs::path File() const { return dir_ / SqlitePrefs::kFileName; }
    // Counts lines, not hits: a line holding the fragment twice counts once, and the level must
    // match exactly.
    int Count(LogLevel level, std::string_view fragment) const {
        int count = 0;
        for (const auto& [lineLevel, line] : lines_)
            if (lineLevel == level && line.find(fragment) != std::string::npos) ++count;
        return count;
    }
    // A store as a previous session left it.
    void SaveProgress() {
        auto prefs = Open();
        prefs->SetInt("MyCoin", 300);
        prefs->SetString("RecordMode1", "3051217;0");
        // The store is closed before the lines are cleared, so that whatever closing logs is
        // dropped too and the next Open finds no other holder.
        prefs.reset();
        lines_.clear();
    }

    fs::path dir_;
    engine::Log log_;
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

using StoreBatchTest = StoreTest;

TEST_F(StoreBatchTest, WritesOfABatchReachTheDiskTogetherAtTheOutermostEnd) {
    auto prefs = Open();
    prefs->SetInt("Score", 1);
    // A separate connection sees committed data only, so it can tell what is on disk from what the
    // store merely remembers.
    Peek peek(File());
    {
        PrefsBatch outer(*prefs);
        prefs->SetInt("Score", 2);
        prefs->SetString("Board", "2;4;0;0");
        {
            PrefsBatch inner(*prefs);
            // Deleting and then setting one key in the same batch checks that the order of writes
            // is kept: the other order would leave "Saved" missing at the end.
            prefs->DeleteKey("Saved");
            prefs->SetInt("Saved", 1);
            inner.Commit();
        }
        EXPECT_EQ(prefs->GetInt("Score"), 2);  // the game reads its own batch at once
        EXPECT_EQ(prefs->GetString("Board"), "2;4;0;0");
        EXPECT_EQ(peek.Value("Score"), "1");  // an inner end commits nothing
        EXPECT_EQ(peek.Value("Board"), "<none>");
        EXPECT_EQ(peek.Value("Saved"), "<none>");
        EXPECT_TRUE(outer.Commit());
        EXPECT_TRUE(outer.Commit());  // a second commit repeats the answer
    }
    // These reads come after the batch object is gone, so they also show that its destructor
    // undoes nothing that was committed.
    EXPECT_EQ(peek.Value("Score"), "2");
    EXPECT_EQ(peek.Value("Board"), "2;4;0;0");
    EXPECT_EQ(peek.Value("Saved"), "1");
    EXPECT_TRUE(prefs->Lasting());
    EXPECT_TRUE(lines_.empty());
}

TEST_F(StoreBatchTest, BatchThatFailsHalfwayLeavesNothingOnDiskAndIsWrittenWholeLater) {
    auto prefs = Open();
    prefs->SetInt("Score", 1);
    Peek peek(File());
    // The trigger is part of the database file and therefore acts on the store's connection too.
    // ABORT undoes only the failing insert and leaves the transaction open, so Score = 2, written
    // before it, stays off the disk only if the whole batch is rolled back.
    ASSERT_TRUE(peek.Exec("CREATE TRIGGER full BEFORE INSERT ON prefs WHEN NEW.key = 'Tiles' "
                          "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    {
        PrefsBatch batch(*prefs);
        prefs->SetInt("Score", 2);
        prefs->SetString("Tiles", "2;2;4");  // fails
        prefs->SetInt("Moves", 9);
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_FALSE(prefs->Lasting());
    EXPECT_EQ(prefs->GetInt("Score"), 2);
    // The game goes on with the values it set, the refused one included; only the disk stays at
    // the state before the batch.
    EXPECT_EQ(prefs->GetString("Tiles"), "2;2;4");
    EXPECT_EQ(prefs->GetInt("Moves"), 9);
    EXPECT_EQ(peek.Value("Score"), "1");  // never half a save
    EXPECT_EQ(peek.Value("Moves"), "<none>");
    EXPECT_EQ(Count(LogLevel::Error, "prefs:"), 1);

    ASSERT_TRUE(peek.Exec("DROP TRIGGER full"));
    {
        PrefsBatch batch(*prefs);
        // This batch names Moves alone. Score and Tiles reach the disk because the store kept the
        // failed writes, and Moves ends at 10, the later value, not at the 9 of the failed batch.
        prefs->SetInt("Moves", 10);
        EXPECT_TRUE(batch.Commit());
    }
    EXPECT_TRUE(prefs->Lasting());
    EXPECT_EQ(peek.Value("Score"), "2");
    EXPECT_EQ(peek.Value("Tiles"), "2;2;4");
    EXPECT_EQ(peek.Value("Moves"), "10");
}

// A real full disk shows at the commit, when SQLite appends the batch to its WAL: a child that
// may not grow its files makes one.
TEST_F(StoreBatchTest, CommitThatFailsRollsBackAndKeepsTheBatchInMemory) {
    auto setUp = Open();
    setUp->SetInt("Score", 1);
    // Closed before the fork, since an open SQLite connection must not be carried into a child
    // process.
    setUp.reset();

    const ChildRun run = RunInChild([this](std::string& out) {
        engine::Log log;
        auto prefs = Open();
        prefs->SetInt("Score", 1);  // the WAL now exists, at the size the cap allows
        // By default SIGXFSZ ends a process that writes past its file size limit. Ignored, the
        // write fails with an error instead, which SQLite can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit wasLimit = limit;
        // The cap is the WAL's present size, so appending to it fails. Only the soft limit moves,
        // which lets the child raise it again further down.
        limit.rlim_cur = static_cast<rlim_t>(fs::file_size(dir_ / "prefs.sqlite3-wal"));
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        std::ostringstream said;
        {
            PrefsBatch batch(*prefs);
            prefs->SetInt("Score", 2);
            prefs->SetString("Board", std::string(20000, '4'));
            // Streams print a bool as 0 or 1, hence kept=0 in the expected text for a commit that
            // failed.
            said << "kept=" << batch.Commit();
        }
        said << " lasting=" << prefs->Lasting() << " score=" << prefs->GetInt("Score")
             << " board=" << prefs->GetString("Board").size();
        {
            // The second look is taken while the cap still holds and must find the old Score and
            // no Board.
            Peek peek(File());
            said << " disk=" << peek.Value("Score") << "," << peek.Value("Board");
        }
        said << " errors=" << Count(LogLevel::Error, "prefs:");
        setrlimit(RLIMIT_FSIZE, &wasLimit);
        // One small write after the cap is lifted is enough to bring the kept batch along: the
        // parent later reads Score 2, the 20000 characters and Moves 1 from the file.
        prefs->SetInt("Moves", 1);
        said << " then lasting=" << prefs->Lasting();
        out = said.str();
        return 0;
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "kept=0 lasting=0 score=2 board=20000 disk=1,<none> errors=1 then lasting=1");
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("Score"), 2);
    EXPECT_EQ(prefs->GetString("Board").size(), 20000u);
    EXPECT_EQ(prefs->GetInt("Moves"), 1);
}

using StoreStartTest = StoreTest;

// Two copies started at once on a new folder: each either is the folder's one writer and keeps
// what it saves, or says plainly that another copy is running and saves nothing.
TEST_F(StoreStartTest, TwoFirstStartsOnANewFolderHaveOneWriterAtATime) {
    // One round could pass by lucky timing, so the race is run many times and the bad rounds are
    // counted.
    constexpr int kRounds = 30;
    int failedRounds = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // With the folder gone, making the folder, the file and the table is part of the race in
        // each round.
        fs::remove_all(dir_);
        // Both copies wait at the gate and start the moment it is closed.
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> children;
        for (int copy = 0; copy < 2; ++copy) {
            const pid_t pid = fork();
            if (pid == 0) {
                // A child holding its own copy of the write end would wait at the gate forever.
                // Once the parent has closed its copy as well, read returns 0, which is not an
                // error, and both children go on.
                close(gate[1]);
                char byte;
                if (read(gate[0], &byte, 1) < 0) _exit(10);
                engine::Log log;
                auto prefs = SqlitePrefs::Open(dir_, log);
                const bool onDisk = dynamic_cast<SqlitePrefs*>(prefs.get()) != nullptr;
                prefs->SetInt("copy" + std::to_string(copy), round);
                // Code 0 is the writer, which must have logged nothing; code 3 is the copy that
                // was turned away. _exit skips the destructor of prefs, so what a writer saved
                // must already be committed by then.
                if (onDisk && prefs->Lasting() && log.Lines().empty()) _exit(0);
                if (!prefs->Lasting() && log.Contains("Orchard is already running with the data folder")) _exit(3);
                // Say why, for the failure message.
                std::ofstream out(dir_.string() + ".copy" + std::to_string(copy));
                for (const auto& line : log.Lines()) out << line << "\n";
                out.close();
                _exit(onDisk ? 2 : 1);
            }
            children.push_back(pid);
        }
        close(gate[0]);
        close(gate[1]);
        bool sound = true;
        int writers = 0;
        // Holds each copy's own claim, to be compared with the disk below.
        std::vector<bool> wrote(2, false);
        for (int copy = 0; copy < 2; ++copy) {
            int status = 0;
            waitpid(children[copy], &status, 0);
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            const std::string why = dir_.string() + ".copy" + std::to_string(copy);
            if (code != 0 && code != 3) ADD_FAILURE() << "copy " << copy << " status " << status << ": " << testsupport::ReadAll(why);
            fs::remove(why);
            sound = sound && (code == 0 || code == 3);
            wrote[copy] = code == 0;
            writers += code == 0;
        }
        auto prefs = Open();
        // A copy's key must hold this round's number exactly when that copy claimed to have
        // written. In round 4 a copy 1 that ended with 3 reads as -1: -1 == 4 is false, wrote[1]
        // is false, and the two agree. The default -1 keeps a missing key apart from round 0.
        for (int copy = 0; copy < 2; ++copy)
            sound = sound && (prefs->GetInt("copy" + std::to_string(copy), -1) == round) == wrote[copy];
        // Two writers are fine, as the second may start after the first has ended; a round where
        // neither could write is not.
        if (!sound || writers == 0) ++failedRounds;
    }
    EXPECT_EQ(failedRounds, 0) << "of " << kRounds << " rounds";
}

TEST_F(StoreStartTest, TableOfOurColumnsWithOtherTypesOrConstraintsIsKept) {
    struct Case {
        const char* schema;
        bool intsKeepTheirType;  // a column declared TEXT turned the ints it was given into texts
    };
    const std::vector<Case> cases = {
        {"CREATE TABLE prefs(key TEXT, value TEXT)", false},
        {"CREATE TABLE prefs(key TEXT PRIMARY KEY, value)", true},
        {"CREATE TABLE prefs(key VARCHAR(64) NOT NULL UNIQUE, value BLOB)", true},
        {"CREATE TABLE prefs(value NOT NULL, KEY TEXT NOT NULL)", true},
        {"CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK(value <> ''))",
         true},
        {"CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schema);
        // TearDown is called by hand to empty the folder for the next schema. SetUp is not
        // repeated, as it would add a second sink and each line would be counted twice.
        TearDown();
        fs::create_directories(dir_);
        {
            Peek peek(File());
            ASSERT_TRUE(peek.Exec(c.schema));
            // The columns are named because one schema declares value first. SQLite ignores case
            // in column names, so the one spelled KEY matches as well.
            ASSERT_TRUE(peek.Exec("INSERT INTO prefs(key, value) VALUES ('MyCoin', 300), ('RecordMode1', '1;2')"));
        }
        lines_.clear();
        auto prefs = Open();
        ASSERT_NE(dynamic_cast<SqlitePrefs*>(prefs.get()), nullptr);
        // Being kept means three things here: the file was not renamed, no warning speaks of a
        // move, and the old text is still readable.
        EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite3.corrupt-1"));
        EXPECT_EQ(Count(LogLevel::Warning, "moved"), 0);
        EXPECT_EQ(prefs->GetString("RecordMode1"), "1;2");
        if (c.intsKeepTheirType) {
            EXPECT_EQ(prefs->GetInt("MyCoin"), 300);
        }
        prefs->SetInt("MyCoin", 301);
        prefs->SetString("Name", "pear");
        EXPECT_TRUE(prefs->Lasting());
        prefs.reset();

        prefs = Open();
        // Checked for the TEXT column too: an int saved by this store must come back as an int in
        // the next session, whatever the column's declared type.
        EXPECT_EQ(prefs->GetInt("MyCoin"), 301);
        EXPECT_EQ(prefs->GetString("Name"), "pear");
        EXPECT_EQ(prefs->GetString("RecordMode1"), "1;2");
        EXPECT_EQ(Count(LogLevel::Error, "prefs:"), 0);
    }
}

using StoreReadOnlyTest = StoreTest;

TEST_F(StoreReadOnlyTest, ReadOnlyStoreShowsTheSavedProgressAndKeepsNewProgressForTheSessionOnly) {
    SaveProgress();
    // The bytes of the whole file are compared, not just the values, so even a touched header
    // would show.
    const std::string before = ReadFile(File());

    auto prefs = Open(StoreAccess::ReadOnly);
    ASSERT_NE(dynamic_cast<SqlitePrefs*>(prefs.get()), nullptr);
    EXPECT_FALSE(prefs->Lasting());
    EXPECT_EQ(prefs->GetInt("MyCoin"), 300);
    EXPECT_EQ(prefs->GetString("RecordMode1"), "3051217;0");
    // A single write, a delete and a batch each take their own way into the session's memory; the
    // delete has to hide a value that is still on disk.
    prefs->SetInt("MyCoin", 450);
    prefs->DeleteKey("RecordMode1");
    {
        PrefsBatch batch(*prefs);
        prefs->SetString("Board", "2;4");
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(prefs->GetInt("MyCoin"), 450);
    EXPECT_FALSE(prefs->HasKey("RecordMode1"));
    EXPECT_EQ(prefs->GetString("Board"), "2;4");
    ASSERT_EQ(lines_.size(), 1u);  // said once, not once per write
    EXPECT_EQ(Count(LogLevel::Error, "progress cannot be kept"), 1);
    prefs.reset();

    EXPECT_EQ(ReadFile(File()), before);
    // A later writable start sees the old progress, so nothing of the session was held back to be
    // written now.
    prefs = Open();
    EXPECT_EQ(prefs->GetInt("MyCoin"), 300);
    EXPECT_EQ(prefs->GetString("RecordMode1"), "3051217;0");
    EXPECT_FALSE(prefs->HasKey("Board"));
}

TEST_F(StoreReadOnlyTest, ReadOnlyWithoutAStoreLastsForTheSession) {
    auto prefs = Open(StoreAccess::ReadOnly);
    // Without a file there is nothing to show, and making one would be a write, so the session
    // runs in memory.
    EXPECT_NE(dynamic_cast<MemoryPrefs*>(prefs.get()), nullptr);
    EXPECT_FALSE(prefs->Lasting());
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(Count(LogLevel::Error, "prefs:"), 1);
}

// A real folder the player may not write: root writes anywhere, so the store is opened by a
// child that gives up root first.
TEST_F(StoreReadOnlyTest, FolderThatCannotBeWrittenShowsTheSavedProgress) {
    SaveProgress();
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    // Run without root, the child is the owner, so the owner loses the write permission on the
    // folder. The file itself stays writable, but SQLite keeps its journal or WAL files beside it
    // and cannot create them there.
    if (geteuid() != 0) fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);

    const ChildRun run = RunInChild([this](std::string& out) {
        // The group is given up first: after setuid the process no longer has the right to change
        // it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 3;
        if (access(File().c_str(), R_OK) != 0) return 4;  // the temporary folder is closed to others
        engine::Log log;
        auto prefs = SqlitePrefs::Open(dir_, log);
        prefs->SetInt("MyCoin", 999);
        // 999 comes from memory and the record from disk; lines=1 says the player is told once, at
        // the opening or the first write, and not for both.
        out = std::string(dynamic_cast<SqlitePrefs*>(prefs.get()) ? "sqlite" : "memory") + " lasting=" +
              std::to_string(prefs->Lasting()) + " coins=" + std::to_string(prefs->GetInt("MyCoin")) +
              " record=" + prefs->GetString("RecordMode1") + " lines=" + std::to_string(log.Lines().size()) +
              " said=" + std::to_string(log.Contains("progress cannot be kept"));
        return 0;
    });
    if (run.status == 4) GTEST_SKIP() << "the temporary folder cannot be read by another user";
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "sqlite lasting=0 coins=999 record=3051217;0 lines=1 said=1");

    // The permission comes back so that this Open is an ordinary one; 300 shows that the child's
    // 999 went no further than its session.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(Open()->GetInt("MyCoin"), 300);
}

using StoreFullDiskTest = StoreTest;

TEST_F(StoreFullDiskTest, FullDiskIsOneEpisodeAndTheKeptWritesAreSavedWhenSpaceReturns) {
    auto prefs = Open();
    auto* store = dynamic_cast<SqlitePrefs*>(prefs.get());
    ASSERT_NE(store, nullptr);
    prefs->SetInt("MyCoin", 5);
    store->CapPages(1);  // no room to grow beyond what it holds now
    Peek peek(File());

    // Twenty texts of 6000 bytes make 120000 bytes, far more than the capped file can take in.
    const std::string board(6000, '2');
    for (int i = 0; i < 20; ++i) prefs->SetString("Board" + std::to_string(i), board);
    prefs->SetInt("MyCoin", 6);  // would fit, but must not overtake the writes before it
    {
        // A batch is refused for as long as older writes are waiting, even though its two ints are
        // small.
        PrefsBatch batch(*prefs);
        prefs->SetInt("Score", 128);
        prefs->SetInt("Saved", 1);
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_FALSE(prefs->Lasting());
    EXPECT_EQ(prefs->GetString("Board7"), board);
    EXPECT_EQ(prefs->GetInt("MyCoin"), 6);
    EXPECT_EQ(prefs->GetInt("Score"), 128);
    EXPECT_EQ(peek.Value("MyCoin"), "5");
    // The 23 writes made since the cap leave a single line in the log.
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(Count(LogLevel::Error, "full"), 1);

    store->CapPages(1 << 20);
    // The next write carries the waiting ones with it, oldest first; the peeks below check values
    // from the start, middle and end of that queue.
    prefs->SetInt("Moves", 1);
    EXPECT_TRUE(prefs->Lasting());
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(Count(LogLevel::Info, "saving works again"), 1);
    EXPECT_EQ(peek.Value("MyCoin"), "6");
    EXPECT_EQ(peek.Value("Board19"), board);
    EXPECT_EQ(peek.Value("Saved"), "1");
    EXPECT_EQ(peek.Value("Moves"), "1");

    // A second episode is logged again.
    store->CapPages(1);
    prefs->SetString("Board20", board);
    // The second refused write belongs to the same episode, so the count goes from 1 to 2 and not
    // to 3.
    prefs->SetString("Board21", board);
    EXPECT_EQ(Count(LogLevel::Error, "full"), 2);
}

}  // namespace

using StoreWriterTest = StoreTest;

// Copy A holds the folder while copy B starts: B says plainly that Orchard is running with
// it, shows A's progress and saves nothing, so what A saves afterwards is never undone by B.
TEST_F(StoreWriterTest, ASecondCopyOnTheFolderShowsTheProgressAndNeverWritesOverTheFirst) {
    SaveProgress();
    // Each side blocks on the other's byte, which fixes the order: A opens, B opens and reads 300,
    // A saves 600, B tries 800, B closes, A ends.
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t a = fork();
    if (a == 0) {
        // Each process drops the ends it does not use. A takes the closing of toChild as the sign
        // that B has gone, and the parent's read returns 0 instead of hanging if A dies early.
        close(toChild[1]);
        close(toParent[0]);
        engine::Log log;
        auto prefs = SqlitePrefs::Open(dir_, log);
        char byte = 'r';
        if (write(toParent[1], &byte, 1) != 1) _exit(10);
        if (read(toChild[0], &byte, 1) != 1) _exit(11);
        prefs->SetInt("MyCoin", prefs->GetInt("MyCoin") + 300);  // A's check-in, after B started
        prefs->SetString("RecordMode1", "3051217;2000000");
        if (write(toParent[1], &byte, 1) != 1) _exit(12);
        if (read(toChild[0], &byte, 1) != 0) _exit(13);  // until B has gone
        _exit(prefs->Lasting() ? 0 : 14);
    }
    close(toChild[0]);
    close(toParent[1]);
    char byte = 0;
    ASSERT_EQ(read(toParent[0], &byte, 1), 1);
    {
        auto b = Open();
        EXPECT_EQ(Count(LogLevel::Error, "Orchard is already running with the data folder " + dir_.string()), 1);
        EXPECT_FALSE(b->Lasting());
        EXPECT_EQ(b->GetInt("MyCoin"), 300);  // the saved progress shows
        ASSERT_EQ(write(toChild[1], &byte, 1), 1);
        ASSERT_EQ(read(toParent[0], &byte, 1), 1);
        b->SetInt("MyCoin", b->GetInt("MyCoin") + 500);  // B's gift, on what it read before
        b->SetString("RecordMode1", "3051217;0");
    }
    // Closed after the scope of `b` has ended, so A still holds the folder through all of B's
    // writes and B's destructor.
    close(toChild[1]);
    close(toParent[0]);
    int status = 0;
    waitpid(a, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    auto after = Open();
    EXPECT_TRUE(after->Lasting()) << "the lock went with its holder";
    // 300 + 300 = 600 is A's sum; 800 would mean that B had written its 300 + 500 over it.
    EXPECT_EQ(after->GetInt("MyCoin"), 600);
    EXPECT_EQ(after->GetString("RecordMode1"), "3051217;2000000");
}

// A lock held by a process that was killed is no lock: the next start writes.
TEST_F(StoreWriterTest, AKilledWritersLockGoesWithIt) {
    const pid_t a = fork();
    if (a == 0) {
        engine::Log log;
        auto prefs = SqlitePrefs::Open(dir_, log);
        prefs->SetInt("MyCoin", 7);
        // SIGKILL cannot be caught, so no destructor closes the store, and the 7 has to be found
        // in the files as they were left.
        raise(SIGKILL);
    }
    int status = 0;
    // Waiting makes sure the process is gone, and its locks with it, before the store is opened
    // again.
    waitpid(a, &status, 0);
    auto prefs = Open();
    EXPECT_TRUE(prefs->Lasting());
    EXPECT_EQ(prefs->GetInt("MyCoin"), 7);
    EXPECT_EQ(Count(LogLevel::Error, "already running"), 0);
}

// A WAL from another database beside the store: the store opens without it (the WAL kept
// aside), its progress intact, rather than the whole store being moved aside.
TEST_F(StoreWriterTest, AStrayWalIsSetAsideAndTheStoreKept) {
    SaveProgress();
    // Another database's WAL, left by a writer killed before its checkpoint.
    const fs::path other = dir_ / "other.sqlite3";
    // The writer has to die in a process of its own: closing the last connection normally would
    // checkpoint the WAL and delete it.
    const pid_t w = fork();
    if (w == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(other.c_str(), &db) != SQLITE_OK) _exit(10);
        // Without a BEGIN each statement commits by itself, so the WAL holds several complete
        // transactions that SQLite could try to replay.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA page_size=1024; CREATE TABLE t(x); "
                         "INSERT INTO t VALUES(randomblob(5000)); INSERT INTO t VALUES(randomblob(5000));",
                     nullptr, nullptr, nullptr);
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(w, &status, 0);
    ASSERT_TRUE(fs::exists(fs::path(other.string() + "-wal")));
    fs::copy_file(other.string() + "-wal", File().string() + "-wal", fs::copy_options::overwrite_existing);
    // The -shm file is the index of the WAL it was built for, so it must not stay beside a
    // different one.
    fs::remove(File().string() + "-shm");

    auto prefs = Open();
    ASSERT_NE(dynamic_cast<SqlitePrefs*>(prefs.get()), nullptr);
    EXPECT_EQ(prefs->GetInt("MyCoin"), 300);
    EXPECT_EQ(prefs->GetString("RecordMode1"), "3051217;0");
    EXPECT_FALSE(fs::exists(File().string() + ".corrupt-1"));
    EXPECT_TRUE(fs::exists(File().string() + "-wal.set-aside-1"));
    EXPECT_EQ(Count(LogLevel::Warning, "WAL"), 1);
    EXPECT_FALSE(prefs->HasKey(SqlitePrefs::kMovedAsideKey)) << "nothing of the player's was moved";
}

// A store that is damaged itself is moved aside, and the fresh one notes where for the player.
TEST_F(StoreWriterTest, AStoreMovedAsideLeavesANoteOfWhereItLies) {
    fs::create_directories(dir_);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before Open. They lack the header a SQLite file begins with, so the file cannot be read as a
    // database.
    std::ofstream(File()) << std::string(4096, 'Z');
    auto prefs = Open();
    EXPECT_EQ(prefs->GetString(SqlitePrefs::kMovedAsideKey), File().string() + ".corrupt-1");
}
