#include "engine/SqlitePrefs.h"

#include <sqlite3.h>

#include <climits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {

// Another process (a second copy of the game) may briefly hold the write lock.
constexpr int kBusyTimeoutMs = 2000;
constexpr int kMaxMovedAsideCopies = 1000;

enum class OpenFailure { None, Corrupt, Unusable };

struct OpenResult {
    sqlite3* db = nullptr;
    OpenFailure failure = OpenFailure::None;
    std::string reason;
    std::string journalMode;
};

struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

// Resets a cached statement whatever way its use ends, so it never holds a read lock.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    const char* message = db ? sqlite3_errmsg(db) : nullptr;
    if (message && text != message) text += std::string(": ") + message;
    return text;
}

// A file whose content is not a store of ours is set aside; any other trouble (permissions,
// locks, I/O) leaves the file alone, since it may hold the player's progress intact.
OpenFailure Classify(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenFailure::Corrupt : OpenFailure::Unusable;
}

// Runs constant SQL and collects the first column of every row as text.
int QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    Statement statement;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement.handle, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, 0));
        rows.emplace_back(text ? text : "");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

// The table must be exactly prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL).
std::optional<std::string> CheckPrefsShape(sqlite3* db, int& rc) {
    Statement statement;
    rc = sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", -1,
                            &statement.handle, nullptr);
    if (rc != SQLITE_OK) return std::nullopt;
    int column = 0;
    bool matches = true;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, 1));
        const int notNull = sqlite3_column_int(statement.handle, 2);
        const int pk = sqlite3_column_int(statement.handle, 3);
        std::string_view nameText = name ? name : "";
        std::string_view typeText = type ? type : "";
        if (column == 0)
            matches = matches && nameText == "key" && EqualsNoCase(typeText, "TEXT") && notNull == 1 && pk == 1;
        else if (column == 1)
            matches = matches && nameText == "value" && typeText.empty() && notNull == 1 && pk == 0;
        else
            matches = false;
        ++column;
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    rc = SQLITE_OK;
    if (!matches || column != 2) return std::string("its prefs table has another shape");
    return std::string();
}

// Makes sure the open file is a sound store of ours, creating the table in an empty one.
OpenFailure CheckAndSetUp(sqlite3* db, std::string& reason, std::string& journalMode) {
    std::vector<std::string> rows;
    int rc = QueryColumn(db, "PRAGMA quick_check", rows);
    if (rc != SQLITE_OK) {
        reason = Describe(db, rc);
        return Classify(rc);
    }
    if (rows.size() != 1 || rows.front() != "ok") {
        reason = "integrity check failed: " + (rows.empty() ? std::string("no answer") : rows.front());
        return OpenFailure::Corrupt;
    }

    rows.clear();
    rc = QueryColumn(db,
                     "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                     "AND NOT (type = 'table' AND name = 'prefs')",
                     rows);
    std::vector<std::string> prefsTable;
    if (rc == SQLITE_OK)
        rc = QueryColumn(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", prefsTable);
    if (rc != SQLITE_OK) {
        reason = Describe(db, rc);
        return Classify(rc);
    }

    if (prefsTable.empty()) {
        // An empty database becomes our store; one that holds something else is not ours.
        if (!rows.empty()) {
            reason = "it holds other tables";
            return OpenFailure::Corrupt;
        }
        rc = sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)", nullptr, nullptr,
                          nullptr);
        if (rc != SQLITE_OK) {
            reason = Describe(db, rc);
            return Classify(rc);
        }
    } else {
        auto shape = CheckPrefsShape(db, rc);
        if (!shape) {
            reason = Describe(db, rc);
            return Classify(rc);
        }
        if (!shape->empty()) {
            reason = *shape;
            return OpenFailure::Corrupt;
        }
    }

    rows.clear();
    rc = QueryColumn(db, "PRAGMA journal_mode=WAL", rows);
    if (rc != SQLITE_OK) {
        reason = Describe(db, rc);
        return Classify(rc);
    }
    journalMode = rows.empty() ? std::string() : rows.front();
    return OpenFailure::None;
}

OpenResult TryOpen(const std::filesystem::path& file) {
    OpenResult result;
    int rc = sqlite3_open_v2(file.c_str(), &result.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(result.db, 1);
        sqlite3_busy_timeout(result.db, kBusyTimeoutMs);
        result.failure = CheckAndSetUp(result.db, result.reason, result.journalMode);
    } else {
        result.reason = Describe(result.db, rc);
        result.failure = Classify(rc);
    }
    if (result.failure != OpenFailure::None) {
        // Leave a file we could not use exactly as it was, WAL included, for whoever looks at it.
        if (result.db) sqlite3_db_config(result.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(result.db);
        result.db = nullptr;
    }
    return result;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += std::string(suffix);
    return out;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// Renames the store and its WAL and shared-memory files to "<file>.corrupt-<n>" (and its -wal,
// -shm), so that the copy can still be opened for a look. Gives the new name, or nothing.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& reason) {
    for (int n = 1; n <= kMaxMovedAsideCopies; ++n) {
        const auto target = WithSuffix(file, ".corrupt-" + std::to_string(n));
        if (Exists(target) || Exists(WithSuffix(target, "-wal")) || Exists(WithSuffix(target, "-shm"))) continue;
        std::error_code ec;
        std::filesystem::rename(file, target, ec);
        // A leftover WAL must not be replayed into the fresh store, so it moves with its file.
        for (std::string_view companion : {"-wal", "-shm"}) {
            const auto from = WithSuffix(file, companion);
            if (!ec && Exists(from)) std::filesystem::rename(from, WithSuffix(target, companion), ec);
        }
        if (ec) {
            reason = ec.message();
            return std::nullopt;
        }
        return target;
    }
    reason = "too many set-aside copies";
    return std::nullopt;
}

}  // namespace

std::unique_ptr<Prefs> SqlitePrefs::Open(const std::filesystem::path& dataDir, Log& log) {
    auto fallBack = [&](const std::string& reason) -> std::unique_ptr<Prefs> {
        log.Error("prefs: cannot keep settings in " + dataDir.string() + " (" + reason +
                  "); they last for this session only");
        return std::make_unique<MemoryPrefs>(false);
    };

    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) return fallBack(ec.message());

    const auto file = dataDir / kFileName;
    OpenResult opened = TryOpen(file);
    if (opened.failure == OpenFailure::Corrupt) {
        std::string moveReason;
        auto movedTo = MoveAside(file, moveReason);
        if (!movedTo) return fallBack(opened.reason + "; could not move it aside: " + moveReason);
        log.Warning("prefs: " + file.string() + " is not a usable store (" + opened.reason + "); moved it to " +
                    movedTo->filename().string() + " and started a fresh one");
        opened = TryOpen(file);
    }
    if (opened.failure != OpenFailure::None) return fallBack(opened.reason);
    // Some file systems cannot share the WAL index; the store still works, only less well.
    if (!EqualsNoCase(opened.journalMode, "wal"))
        log.Warning("prefs: journal mode is " + opened.journalMode + ", not WAL");

    std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(opened.db, log));
    if (!prefs->Prepare()) return fallBack(Describe(opened.db, sqlite3_errcode(opened.db)));
    return prefs;
}

SqlitePrefs::SqlitePrefs(sqlite3* db, Log& log) : db_(db), log_(log) {}

SqlitePrefs::~SqlitePrefs() {
    for (sqlite3_stmt* statement : {select_, upsert_, delete_, deleteAll_}) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

bool SqlitePrefs::Prepare() {
    auto prepare = [this](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    return prepare("SELECT value FROM prefs WHERE key = ?1", &select_) &&
           prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   &upsert_) &&
           prepare("DELETE FROM prefs WHERE key = ?1", &delete_) && prepare("DELETE FROM prefs", &deleteAll_);
}

void SqlitePrefs::Report(std::string_view what) const {
    // Keys are left out: some of them carry codes the player typed in.
    log_.Error("prefs: " + std::string(what) + " failed: " + Describe(db_, sqlite3_extended_errcode(db_)));
}

bool SqlitePrefs::BindKey(sqlite3_stmt* statement, std::string_view key) const {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) return false;
    // A null pointer would bind SQL NULL; an empty key is still a key.
    const char* data = key.data() ? key.data() : "";
    return sqlite3_bind_text(statement, 1, data, static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqlitePrefs::HasKey(std::string_view key) const {
    ResetOnExit reset{select_};
    if (!BindKey(select_, key)) return false;
    const int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Report("reading a setting");
    return rc == SQLITE_ROW;
}

int SqlitePrefs::GetInt(std::string_view key, int fallback) const {
    ResetOnExit reset{select_};
    if (!BindKey(select_, key)) return fallback;
    const int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) Report("reading a setting");
        return fallback;
    }
    if (sqlite3_column_type(select_, 0) != SQLITE_INTEGER) return fallback;
    const sqlite3_int64 value = sqlite3_column_int64(select_, 0);
    if (value < INT_MIN || value > INT_MAX) return fallback;
    return static_cast<int>(value);
}

std::string SqlitePrefs::GetString(std::string_view key, std::string_view fallback) const {
    ResetOnExit reset{select_};
    if (!BindKey(select_, key)) return std::string(fallback);
    const int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) Report("reading a setting");
        return std::string(fallback);
    }
    if (sqlite3_column_type(select_, 0) != SQLITE_TEXT) return std::string(fallback);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
    const int bytes = sqlite3_column_bytes(select_, 0);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

void SqlitePrefs::RunWrite(sqlite3_stmt* statement, std::string_view what) {
    ResetOnExit reset{statement};
    if (sqlite3_step(statement) != SQLITE_DONE) Report(what);
}

void SqlitePrefs::SetInt(std::string_view key, int value) {
    if (!BindKey(upsert_, key) || sqlite3_bind_int(upsert_, 2, value) != SQLITE_OK) {
        sqlite3_clear_bindings(upsert_);
        Report("saving a setting");
        return;
    }
    RunWrite(upsert_, "saving a setting");
}

void SqlitePrefs::SetString(std::string_view key, std::string_view value) {
    const bool fits = value.size() <= static_cast<std::size_t>(INT_MAX);
    const char* data = value.data() ? value.data() : "";
    if (!fits || !BindKey(upsert_, key) ||
        sqlite3_bind_text(upsert_, 2, data, static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
        sqlite3_clear_bindings(upsert_);
        Report("saving a setting");
        return;
    }
    RunWrite(upsert_, "saving a setting");
}

void SqlitePrefs::DeleteKey(std::string_view key) {
    if (!BindKey(delete_, key)) {
        sqlite3_clear_bindings(delete_);
        Report("deleting a setting");
        return;
    }
    RunWrite(delete_, "deleting a setting");
}

void SqlitePrefs::DeleteAll() { RunWrite(deleteAll_, "deleting all settings"); }

}  // namespace engine
