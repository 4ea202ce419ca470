/*
 * Tests a key-value store kept in SQLite, its fallback to memory and the choice of the data
 * folder, against real files. Each PrefsTest case has its own temporary folder: it opens a store
 * there, writes through the Prefs interface, and looks at the outcome through the store, a second
 * SQLite connection or the file system. A cast to the concrete class tells whether the disk or the
 * memory store was returned, and a log sink records what was reported. Resetting the pointer
 * closes the store before its file is reopened or replaced.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SqlitePrefs.h"

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::MemoryPrefs;
using engine::Prefs;
using engine::SqlitePrefs;

namespace {

// A direct connection to the store's file, to see what was really written.
class Peek {
public:
    // Opened without the create flag, so peeking can't bring a missing file into being.
    explicit Peek(const fs::path& file) { sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
    ~Peek() { sqlite3_close(db_); }
    // A copy would close the same connection a second time.
    Peek(const Peek&) = delete;
    Peek& operator=(const Peek&) = delete;

    std::string Text(const std::string& sql, const std::string& parameter = "") {
        sqlite3_stmt* statement = nullptr;
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            if (sql.find('?') != std::string::npos)
                sqlite3_bind_text(statement, 1, parameter.data(), static_cast<int>(parameter.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                // The text belongs to the statement, so it is copied before sqlite3_finalize frees
                // it.
                out = text ? text : "<null>";
            } else if (rc == SQLITE_DONE) {
                out = "<none>";
            }
        }
        // Also reached when preparing failed, as finalizing a null statement does nothing.
        sqlite3_finalize(statement);
        return out;
    }
    bool Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string ReadFile(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // A missing file gives a marker instead of an exception, so a comparison fails with a readable
    // message.
    if (ec) return "<missing>";
    std::string bytes(size, '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        std::string name = "orchard-prefs-" + std::to_string(getpid()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = fs::temp_directory_path() / name;
        fs::remove_all(dir_);
        // The sink keeps the level next to a copy of the text, so a test can tell a warning from
        // an error.
        log_.AddSink([this](LogLevel level, std::string_view line) { levels_.emplace_back(level, std::string(line)); });
    }
    void TearDown() override {
        std::error_code ec;
        // One test takes away the right to write to the folder, and without it the files inside
        // couldn't be removed. The error code absorbs the case where the folder doesn't exist.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    std::unique_ptr<Prefs> Open() { return SqlitePrefs::Open(dir_, log_); }
    fs::path File() const { return dir_ / SqlitePrefs::kFileName; }
    // Level and fragment must match on the same line.
    bool Logged(LogLevel level, std::string_view fragment) const {
        for (const auto& [lineLevel, line] : levels_)
            if (lineLevel == level && line.find(fragment) != std::string::npos) return true;
        return false;
    }

    fs::path dir_;
    engine::Log log_;
    std::vector<std::pair<LogLevel, std::string>> levels_;
};

TEST_F(PrefsTest, RoundTripsIntsAndTextsUnderAwkwardKeys) {
    auto prefs = Open();
    // Opening falls back to memory when the disk can't be used, so without this check the test
    // could pass without touching SQLite.
    ASSERT_NE(dynamic_cast<SqlitePrefs*>(prefs.get()), nullptr);

    // Besides the limits of int, these cover the empty key and keys that would break or change a
    // statement if they were pasted into its SQL.
    const std::vector<std::pair<std::string, int>> ints = {
        {"MyCoin", 1150}, {"neg", -7}, {"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}, {"", 42},
        {"it's", 3},      {"a;b", 4},  {"x'); DROP TABLE prefs; --", 5},
    };
    // The last pair holds zero bytes, so its lengths are given: 7 for the key and 3 for the value.
    // Without them the strings would end at the first zero.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"empty", ""},
        {"unicode", "果园 🍎 Ünïcödé"},
        {"quote\"d", "value with ' and \" and ;"},
        {"RecordMode1", "1;2;3"},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
    };
    for (const auto& [key, value] : ints) prefs->SetInt(key, value);
    for (const auto& [key, value] : texts) prefs->SetString(key, value);
    // A default view has a null data pointer. It must be stored as empty text and not as an SQL
    // NULL, so the read below gives "" and not the fallback.
    prefs->SetString("nullview", std::string_view{});

    for (const auto& [key, value] : ints) {
        EXPECT_TRUE(prefs->HasKey(key)) << key;
        EXPECT_EQ(prefs->GetInt(key, 99), value) << key;
    }
    for (const auto& [key, value] : texts) EXPECT_EQ(prefs->GetString(key, "fallback"), value) << key;
    EXPECT_TRUE(prefs->HasKey("nullview"));
    EXPECT_EQ(prefs->GetString("nullview", "fallback"), "");

    EXPECT_FALSE(prefs->HasKey("missing"));
    EXPECT_EQ(prefs->GetInt("missing", 17), 17);
    EXPECT_EQ(prefs->GetString("missing", "fb"), "fb");
    EXPECT_FALSE(prefs->HasKey("a"));  // keys match exactly, not by prefix or pattern
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PrefsTest, EntriesKeepTheirTypeAndTheOtherTypeReadsAsFallback) {
    auto prefs = Open();
    prefs->SetInt("n", 5);
    prefs->SetString("s", "5");
    prefs->SetString("t", "text");
    prefs->SetInt("t", 8);  // a set replaces the entry with the new type

    Peek peek(File());
    EXPECT_EQ(peek.Text("SELECT typeof(value) FROM prefs WHERE key = ?", "n"), "integer");
    EXPECT_EQ(peek.Text("SELECT typeof(value) FROM prefs WHERE key = ?", "s"), "text");
    EXPECT_EQ(peek.Text("SELECT typeof(value) FROM prefs WHERE key = ?", "t"), "integer");
    // Four sets leave three rows, because the second set of "t" replaced the first.
    EXPECT_EQ(peek.Text("SELECT count(*) FROM prefs"), "3");
    EXPECT_EQ(peek.Text("PRAGMA journal_mode"), "wal");

    EXPECT_EQ(prefs->GetString("n", "fb"), "fb");
    EXPECT_EQ(prefs->GetInt("s", -1), -1);
    EXPECT_EQ(prefs->GetInt("t", -1), 8);

    // Values put there by another hand that fit neither type read as the fallback too.
    ASSERT_TRUE(peek.Exec("INSERT INTO prefs VALUES ('real', 1.5), ('big', 4294967296), ('blob', x'00')"));
    // SQLite's own conversion would turn 1.5 into 1, so the stored type has to be looked at before
    // the value is used.
    EXPECT_EQ(prefs->GetInt("real", -1), -1);
    // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would read as 0, which looks like
    // a real value.
    EXPECT_EQ(prefs->GetInt("big", -1), -1);
    EXPECT_EQ(prefs->GetString("blob", "fb"), "fb");
}

TEST_F(PrefsTest, EverySetIsCommittedAtOnceAndSurvivesReopening) {
    auto prefs = Open();
    prefs->SetInt("MyCoin", 300);
    prefs->SetString("RecordMode1", "3051217;0");
    {
        // Another connection sees the values while the store is still open: nothing is pending.
        Peek peek(File());
        EXPECT_EQ(peek.Text("SELECT value FROM prefs WHERE key = ?", "MyCoin"), "300");
    }
    prefs.reset();

    prefs = Open();
    ASSERT_NE(dynamic_cast<SqlitePrefs*>(prefs.get()), nullptr);
    EXPECT_EQ(prefs->GetInt("MyCoin"), 300);
    EXPECT_EQ(prefs->GetString("RecordMode1"), "3051217;0");
    // A healthy store must not be mistaken for a damaged one when it is opened again.
    EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite3.corrupt-1"));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PrefsTest, DeletesOneKeyOrAll) {
    auto prefs = Open();
    prefs->SetInt("a", 1);
    prefs->SetString("b", "two");
    prefs->DeleteKey("a");
    // Deleting a key that doesn't exist is allowed and leaves the other entries alone.
    prefs->DeleteKey("never there");
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_EQ(prefs->GetInt("a", -1), -1);
    EXPECT_EQ(prefs->GetString("b"), "two");

    prefs->DeleteAll();
    EXPECT_FALSE(prefs->HasKey("b"));
    prefs->SetInt("a", 3);  // still usable afterwards
    prefs.reset();
    EXPECT_EQ(Open()->GetInt("a"), 3);
}

TEST_F(PrefsTest, GarbageFileIsMovedAsideWithItsCompanionsAndAFreshStoreStarts) {
    fs::create_directories(dir_);
    const std::string garbage(4096, '\x5a');
    WriteFile(File(), garbage);
    // The companions have to move together with the main file, or SQLite could pair old ones with
    // the new database.
    WriteFile(dir_ / "prefs.sqlite3-wal", "stale wal");
    WriteFile(dir_ / "prefs.sqlite3-shm", "stale shm");

    auto prefs = Open();
    ASSERT_NE(dynamic_cast<SqlitePrefs*>(prefs.get()), nullptr);
    EXPECT_EQ(ReadFile(dir_ / "prefs.sqlite3.corrupt-1"), garbage);
    EXPECT_EQ(ReadFile(dir_ / "prefs.sqlite3.corrupt-1-wal"), "stale wal");
    EXPECT_TRUE(fs::exists(dir_ / "prefs.sqlite3.corrupt-1-shm"));  // an index SQLite may rebuild
    EXPECT_TRUE(Logged(LogLevel::Warning, "prefs.sqlite3.corrupt-1"));
    // The fresh store starts empty and has to be usable at once.
    EXPECT_FALSE(prefs->HasKey("MyCoin"));
    prefs->SetInt("MyCoin", 9);
    prefs.reset();

    // A second bad file does not overwrite the first copy.
    WriteFile(File(), "also not a database, but longer than a header would be.............................."
                      "..............................................................................");
    prefs = Open();
    EXPECT_EQ(ReadFile(dir_ / "prefs.sqlite3.corrupt-1"), garbage);
    // The number goes up until a free name is found: corrupt-1 is taken, so this file becomes
    // corrupt-2.
    EXPECT_TRUE(fs::exists(dir_ / "prefs.sqlite3.corrupt-2"));
    prefs->SetInt("MyCoin", 10);
    prefs.reset();
    EXPECT_EQ(Open()->GetInt("MyCoin"), 10);
}

TEST_F(PrefsTest, DatabaseOfAnotherShapeIsMovedAside) {
    // These are valid databases that don't fit the store: no prefs table, a wrong key column, no
    // value column, one column too many, and a view in place of the table.
    const std::vector<std::string> foreign = {
        "CREATE TABLE scores(name TEXT, points INTEGER)",
        "CREATE TABLE prefs(name TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL)",
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, extra)",
        "CREATE VIEW prefs AS SELECT 'k' AS key, 1 AS value",
    };
    for (const auto& schema : foreign) {
        SCOPED_TRACE(schema);
        // Clears the previous round's folder, so the copy is named corrupt-1 in each round.
        TearDown();
        fs::create_directories(dir_);
        {
            sqlite3* db = nullptr;
            sqlite3_open(File().c_str(), &db);
            ASSERT_EQ(sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        // The sink from SetUp keeps collecting across rounds, and an earlier warning would satisfy
        // the check below.
        levels_.clear();
        auto prefs = Open();
        ASSERT_NE(dynamic_cast<SqlitePrefs*>(prefs.get()), nullptr);
        EXPECT_TRUE(fs::exists(dir_ / "prefs.sqlite3.corrupt-1"));
        EXPECT_TRUE(Logged(LogLevel::Warning, "moved it to prefs.sqlite3.corrupt-1"));
        prefs->SetInt("k", 2);
        EXPECT_EQ(prefs->GetInt("k"), 2);
    }
}

TEST_F(PrefsTest, EmptyFileBecomesTheStoreInPlace) {
    fs::create_directories(dir_);
    // SQLite takes a file of zero bytes as a new, empty database, so there is nothing to move
    // aside and nothing to report.
    WriteFile(File(), "");
    auto prefs = Open();
    prefs->SetInt("k", 1);
    EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite3.corrupt-1"));
    EXPECT_TRUE(levels_.empty());
}

TEST_F(PrefsTest, FolderThatCannotBeMadeFallsBackToMemory) {
    fs::create_directories(dir_);
    // A plain file in the middle of the path stops the folder from being made even for root, so
    // this test needs no skip.
    WriteFile(dir_ / "plain-file", "x");
    auto prefs = SqlitePrefs::Open(dir_ / "plain-file" / "orchard", log_);
    ASSERT_NE(dynamic_cast<MemoryPrefs*>(prefs.get()), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "plain-file"));
    prefs->SetInt("MyCoin", 4);
    EXPECT_EQ(prefs->GetInt("MyCoin"), 4);
}

TEST_F(PrefsTest, UnwritableFolderFallsBackToMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "root can write into any folder";
    fs::create_directories(dir_);
    // The folder can still be entered and listed, but no file can be created in it.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    auto prefs = Open();
    ASSERT_NE(dynamic_cast<MemoryPrefs*>(prefs.get()), nullptr);
    EXPECT_TRUE(Logged(LogLevel::Error, "prefs:"));
    prefs->SetString("k", "v");
    EXPECT_EQ(prefs->GetString("k"), "v");
}

TEST_F(PrefsTest, UnreadableStoreIsLeftAloneNotMovedAside) {
    if (geteuid() == 0) GTEST_SKIP() << "root can read any file";
    {
        // The inner scope closes the store, so the value is on disk before the file's permissions
        // change.
        auto prefs = Open();
        prefs->SetInt("MyCoin", 77);
    }
    // A file that can't be opened is no proof of damage. Moving it aside would cost the player the
    // saved values over a passing problem.
    fs::permissions(File(), fs::perms::none);
    auto prefs = Open();
    EXPECT_NE(dynamic_cast<MemoryPrefs*>(prefs.get()), nullptr);
    EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite3.corrupt-1"));
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    // With the permissions back, the value written at the start is still there.
    EXPECT_EQ(Open()->GetInt("MyCoin"), 77);
}

TEST_F(PrefsTest, FailingWritesAreLoggedOnceWithoutTheKeyAndKeptUntilTheyCanBeSaved) {
    auto prefs = Open();
    prefs->SetInt("Gift-SECRETCODE_1", 1);
    prefs->SetInt("Other", 5);
    Peek peek(File());
    // The triggers make inserts and deletes fail with a chosen message while reads go on working,
    // which imitates a full disk without filling one.
    ASSERT_TRUE(peek.Exec("CREATE TRIGGER no_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
                          "CREATE TRIGGER no_delete BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    levels_.clear();

    EXPECT_NO_THROW(prefs->SetInt("Gift-SECRETCODE_1", 2));
    // Turns false with the first write that can't be saved, and true again once the kept writes
    // have reached the disk.
    EXPECT_FALSE(prefs->Lasting());
    EXPECT_NO_THROW(prefs->SetString("Gift-SECRETCODE_2", "x"));
    EXPECT_EQ(prefs->GetInt("Gift-SECRETCODE_1"), 2);  // the game reads what it wrote
    EXPECT_EQ(prefs->GetString("Gift-SECRETCODE_2"), "x");
    EXPECT_NO_THROW(prefs->DeleteKey("Gift-SECRETCODE_1"));
    // The old row is still in the file, but the kept deletion hides it from the reader.
    EXPECT_FALSE(prefs->HasKey("Gift-SECRETCODE_1"));
    EXPECT_NO_THROW(prefs->DeleteAll());
    EXPECT_FALSE(prefs->HasKey("Other"));
    prefs->SetInt("After", 7);
    EXPECT_EQ(prefs->GetInt("After"), 7);
    EXPECT_EQ(peek.Text("SELECT value FROM prefs WHERE key = ?", "Other"), "5");  // the disk is untouched meanwhile

    // Five writes failed by now, and the log has a single line for them.
    ASSERT_EQ(levels_.size(), 1u);  // one line for the whole run of failures
    EXPECT_TRUE(Logged(LogLevel::Error, "disk full"));
    // Keys may hold codes, so the error names the cause and leaves the key out.
    EXPECT_FALSE(log_.Contains("SECRETCODE"));

    ASSERT_TRUE(peek.Exec("DROP TRIGGER no_insert; DROP TRIGGER no_delete"));
    // The order matters: the kept DeleteAll removes "Other" and the second gift key, and "After"
    // and this value are written after it. Replayed in another order, the deletion could take the
    // newer entries too.
    prefs->SetInt("Gift-SECRETCODE_1", 3);  // the next write saves everything kept, in order
    EXPECT_TRUE(prefs->Lasting());
    EXPECT_EQ(levels_.size(), 2u);
    EXPECT_TRUE(Logged(LogLevel::Info, "saving works again"));
    prefs.reset();
    // Reading through a new store shows that the values came from the file and not from the kept
    // writes.
    prefs = Open();
    EXPECT_EQ(prefs->GetInt("Gift-SECRETCODE_1"), 3);
    EXPECT_EQ(prefs->GetInt("After"), 7);
    EXPECT_FALSE(prefs->HasKey("Gift-SECRETCODE_2"));
    EXPECT_FALSE(prefs->HasKey("Other"));
}

// Changes environment variables that the whole process shares, so it notes them before a test and
// puts them back afterwards.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to empty text, because
            // restoring them takes different calls.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) Set(name, value);
    }
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DataFolderTest, ChoosesFlagThenXdgThenHomeThenTemp) {
    struct Case {
        std::optional<std::string> flag, xdg, home;
        std::string expected;
    };
    // The last resort carries the effective user id, so users who share a temporary folder don't
    // share data.
    const std::string temp = (fs::temp_directory_path() / ("orchard-" + std::to_string(geteuid()))).string();
    // A flag wins as it stands, even a relative one, but an empty flag counts as not given.
    // XDG_DATA_HOME counts only if it is an absolute path: "xdg/relative" and "" both pass on to
    // HOME. An empty HOME is treated like an unset one and leads to the temporary folder.
    const std::vector<Case> cases = {
        {"/games/data", "/xdg", "/home/p", "/games/data"},
        {"relative/dir", "/xdg", "/home/p", "relative/dir"},
        {"", "/xdg", "/home/p", "/xdg/orchard"},
        {std::nullopt, "/xdg", "/home/p", "/xdg/orchard"},
        {std::nullopt, "", "/home/p", "/home/p/.local/share/orchard"},
        {std::nullopt, "xdg/relative", "/home/p", "/home/p/.local/share/orchard"},
        {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/orchard"},
        {std::nullopt, std::nullopt, std::nullopt, temp},
        {std::nullopt, std::nullopt, "", temp},
    };
    for (const auto& c : cases) {
        // Both variables are set or removed for each case, so nothing carries over from the one
        // before.
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        EXPECT_EQ(engine::DataFolder(c.flag).string(), c.expected)
            << "flag=" << c.flag.value_or("-") << " xdg=" << c.xdg.value_or("-") << " home=" << c.home.value_or("-");
    }
}

}  // namespace
