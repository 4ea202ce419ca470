#include "engine/SqlitePrefs.h"

#include "engine/DataFolder.h"

#include <sqlite3.h>
#include <unistd.h>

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

enum class Shape { Ours, SameColumns, Foreign };

// Ours is exactly prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL). A table with just the
// columns key and value but other types or constraints holds the same data (an older or other
// build may have declared it so) and is used; anything else is not a store of ours.
std::optional<Shape> PrefsShape(sqlite3* db, int& rc) {
    Statement statement;
    rc = sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", -1,
                            &statement.handle, nullptr);
    if (rc != SQLITE_OK) return std::nullopt;
    int column = 0;
    bool hasKey = false;
    bool hasValue = false;
    bool exact = true;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, 1));
        const int notNull = sqlite3_column_int(statement.handle, 2);
        const int pk = sqlite3_column_int(statement.handle, 3);
        std::string_view nameText = name ? name : "";
        std::string_view typeText = type ? type : "";
        hasKey = hasKey || EqualsNoCase(nameText, "key");
        hasValue = hasValue || EqualsNoCase(nameText, "value");
        if (column == 0)
            exact = exact && nameText == "key" && EqualsNoCase(typeText, "TEXT") && notNull == 1 && pk == 1;
        else if (column == 1)
            exact = exact && nameText == "value" && typeText.empty() && notNull == 1 && pk == 0;
        ++column;
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    rc = SQLITE_OK;
    if (!hasKey || !hasValue || column != 2) return Shape::Foreign;
    return exact ? Shape::Ours : Shape::SameColumns;
}

struct SetUpResult {
    OpenFailure failure = OpenFailure::None;
    std::string reason;
    bool reshaped = false;
    int code = SQLITE_OK;
};

SetUpResult Fail(sqlite3* db, int rc) { return {Classify(rc), Describe(db, rc), false, rc}; }

// Copies the rows of a table of the same columns into one of our exact shape, so that every
// value keeps its type and the writes' statements apply. Runs inside the caller's transaction.
int Reshape(sqlite3* db) {
    return sqlite3_exec(db,
                        "CREATE TABLE prefs_reshaped(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                        "INSERT OR REPLACE INTO prefs_reshaped(key, value) SELECT CAST(key AS TEXT), value FROM prefs "
                        "WHERE key IS NOT NULL AND value IS NOT NULL;"
                        "DROP TABLE prefs;"
                        "ALTER TABLE prefs_reshaped RENAME TO prefs",
                        nullptr, nullptr, nullptr);
}

// Makes sure the open file is a sound store of ours: creates the table in an empty one and
// brings a table of the same columns to our shape (not when `readOnly`). Two copies of the game
// may start on a new folder together, so the look and the change are one transaction.
SetUpResult CheckAndSetUp(sqlite3* db, bool readOnly) {
    std::vector<std::string> rows;
    int rc = QueryColumn(db, "PRAGMA quick_check", rows);
    if (rc != SQLITE_OK) return Fail(db, rc);
    if (rows.size() != 1 || rows.front() != "ok")
        return {OpenFailure::Corrupt,
                "integrity check failed: " + (rows.empty() ? std::string("no answer") : rows.front()), false};

    if (!readOnly) {
        rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(db, rc);
    }
    // Ends the transaction on every way out; only a finished set-up commits.
    auto finish = [&](SetUpResult result) {
        if (readOnly) return result;
        if (result.failure != OpenFailure::None) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return result;
        }
        const int commit = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (commit != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return Fail(db, commit);
        }
        return result;
    };

    rows.clear();
    rc = QueryColumn(db,
                     "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                     "AND NOT (type = 'table' AND name = 'prefs')",
                     rows);
    std::vector<std::string> prefsTable;
    if (rc == SQLITE_OK)
        rc = QueryColumn(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", prefsTable);
    if (rc != SQLITE_OK) return finish(Fail(db, rc));

    SetUpResult result;
    if (prefsTable.empty()) {
        // An empty database becomes our store; one that holds something else is not ours.
        if (!rows.empty()) return finish({OpenFailure::Corrupt, "it holds other tables", false});
        if (readOnly) return {OpenFailure::Unusable, "it holds no settings", false};
        rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return finish(Fail(db, rc));
    } else {
        auto shape = PrefsShape(db, rc);
        if (!shape) return finish(Fail(db, rc));
        if (*shape == Shape::Foreign) return finish({OpenFailure::Corrupt, "its prefs table has other columns", false});
        if (*shape == Shape::SameColumns && !readOnly) {
            rc = Reshape(db);
            if (rc != SQLITE_OK) return finish(Fail(db, rc));
            result.reshaped = true;
        }
    }
    return finish(result);
}

// Opens `file` for reading and writing, or only reading. Gives the connection, or why not.
struct Opened {
    sqlite3* db = nullptr;
    OpenFailure failure = OpenFailure::None;
    std::string reason;
    bool reshaped = false;
    int code = SQLITE_OK;
};

void CloseUntouched(sqlite3* db) {
    // Leave a file we could not use exactly as it was, WAL included, for whoever looks at it.
    if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

Opened TryOpen(const std::string& name, int flags, bool readOnly) {
    Opened result;
    int rc = sqlite3_open_v2(name.c_str(), &result.db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(result.db, 1);
        sqlite3_busy_timeout(result.db, kBusyTimeoutMs);
        SetUpResult setUp = CheckAndSetUp(result.db, readOnly);
        result.failure = setUp.failure;
        result.reason = std::move(setUp.reason);
        result.reshaped = setUp.reshaped;
        result.code = setUp.code;
        if (result.failure == OpenFailure::None && !readOnly) {
            std::vector<std::string> rows;
            rc = QueryColumn(result.db, "PRAGMA journal_mode=WAL", rows);
            if (rc != SQLITE_OK) {
                result.failure = Classify(rc);
                result.reason = Describe(result.db, rc);
                result.code = rc;
            } else if (rows.empty() || !EqualsNoCase(rows.front(), "wal")) {
                // Some file systems cannot share the WAL index; the store still works, only less well.
                result.reason = "journal mode is " + (rows.empty() ? std::string("unknown") : rows.front());
            }
        }
    } else {
        result.reason = Describe(result.db, rc);
        result.failure = Classify(rc);
        result.code = rc;
    }
    if (result.failure != OpenFailure::None) {
        CloseUntouched(result.db);
        result.db = nullptr;
    }
    return result;
}

Opened TryOpenReadWrite(const std::filesystem::path& file) {
    // SQLite answers "locked" at once, without waiting, where waiting could deadlock: when the
    // other copy is switching the new file to WAL or recovering it. Starting the open again
    // after a moment gets through, as the busy timeout would have.
    constexpr int kPauseMs = 5;
    Opened opened = TryOpen(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false);
    for (int waited = 0; (opened.code & 0xff) == SQLITE_BUSY && waited < kBusyTimeoutMs; waited += kPauseMs) {
        sqlite3_sleep(kPauseMs);
        opened = TryOpen(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false);
    }
    return opened;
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

// Sets the WAL beside `file` aside, with its index; the path the WAL went to, or nothing when
// there was none or it could not be moved.
std::optional<std::filesystem::path> SetWalAside(const std::filesystem::path& file) {
    const auto wal = WithSuffix(file, "-wal");
    if (!Exists(wal)) return std::nullopt;
    for (int n = 1; n <= kMaxMovedAsideCopies; ++n) {
        const std::string suffix = ".set-aside-" + std::to_string(n);
        const auto target = WithSuffix(wal, suffix);
        const auto shm = WithSuffix(file, "-shm");
        if (Exists(target) || Exists(WithSuffix(shm, suffix))) continue;
        std::error_code ec;
        std::filesystem::rename(wal, target, ec);
        if (ec) return std::nullopt;
        if (Exists(shm)) std::filesystem::rename(shm, WithSuffix(shm, suffix), ec);
        return target;
    }
    return std::nullopt;
}

// Undoes SetWalAside: a store damaged on its own moves aside with its companions.
void PutWalBack(const std::filesystem::path& file, const std::filesystem::path& walAside) {
    std::error_code ec;
    const std::string suffix = walAside.string().substr(WithSuffix(file, "-wal").string().size());
    std::filesystem::rename(walAside, WithSuffix(file, "-wal"), ec);
    const auto shmAside = WithSuffix(WithSuffix(file, "-shm"), suffix);
    if (Exists(shmAside)) std::filesystem::rename(shmAside, WithSuffix(file, "-shm"), ec);
}

// A URI naming `file`, with every byte outside the plain ones escaped.
std::string FileUri(const std::filesystem::path& file, std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

bool NonEmptyFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return !ec && size > 0;
}

Opened TryOpenReadOnly(const std::filesystem::path& file) {
    Opened opened = TryOpen(FileUri(file, "mode=ro"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, true);
    // Without a writable folder SQLite cannot make the WAL index it reads through. When no WAL
    // holds changes beyond the file, the file alone is the store and can be read as it stands.
    if (opened.failure == OpenFailure::Unusable && !NonEmptyFile(WithSuffix(file, "-wal")))
        opened = TryOpen(FileUri(file, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, true);
    return opened;
}

bool Writable(const std::filesystem::path& path) { return access(path.c_str(), W_OK) == 0; }

// Failures that say the file may be read but not written. Others (a lock held too long, I/O)
// are not taken for a read-only store, which would keep the player from saving all session.
bool WriteRefused(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

}  // namespace

std::unique_ptr<Prefs> SqlitePrefs::Open(const std::filesystem::path& dataDir, Log& log, StoreAccess access) {
    auto memoryOnly = [&](const std::string& reason) -> std::unique_ptr<Prefs> {
        log.Error("prefs: cannot keep settings in " + dataDir.string() + " (" + reason +
                  "); they last for this session only");
        return std::make_unique<MemoryPrefs>(false);
    };
    const auto file = dataDir / kFileName;

    std::string whyReadOnly;
    std::unique_ptr<DataFolderLock> lock;
    bool heldElsewhere = false;
    if (access == StoreAccess::ReadOnly) {
        whyReadOnly = "opened read-only";
    } else {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        if (ec) return memoryOnly(ec.message());
        // One writer per folder: two copies that each write back what they hold would undo
        // each other's progress.
        lock = std::make_unique<DataFolderLock>(dataDir);
        if (lock->takenByAnother()) {
            lock.reset();
            log.Error("Orchard is already running with the data folder " + dataDir.string() +
                      "; this copy shows the saved progress and saves nothing");
            access = StoreAccess::ReadOnly;
            heldElsewhere = true;
            whyReadOnly = "another copy of Orchard is using it";
        }
    }
    if (access == StoreAccess::ReadWrite) {
        // SQLite writes beside the file (its WAL), so the folder must be writable as well.
        if (!Writable(dataDir))
            whyReadOnly = "the folder is not writable";
        else if (Exists(file) && !Writable(file))
            whyReadOnly = "the file is not writable";
    }

    if (whyReadOnly.empty()) {
        Opened opened = TryOpenReadWrite(file);
        std::string movedNote;
        // A WAL from another database makes a sound store look damaged: the store is tried
        // again without it, the WAL kept aside, before the store itself is moved aside.
        if (opened.failure == OpenFailure::Corrupt && Exists(file))
            if (const auto walAside = SetWalAside(file)) {
                opened = TryOpenReadWrite(file);
                if (opened.failure == OpenFailure::None)
                    log.Warning("prefs: the store opened only without the WAL beside it, which belongs to no store of "
                                "ours; the WAL is kept as " + walAside->filename().string());
                else
                    PutWalBack(file, *walAside);
            }
        if (opened.failure == OpenFailure::Corrupt) {
            std::string moveReason;
            auto movedTo = MoveAside(file, moveReason);
            if (!movedTo) return memoryOnly(opened.reason + "; could not move it aside: " + moveReason);
            log.Warning("prefs: " + file.string() + " is not a usable store (" + opened.reason + "); moved it to " +
                        movedTo->filename().string() + " and started a fresh one");
            opened = TryOpenReadWrite(file);
            movedNote = movedTo->string();
        }
        if (opened.failure == OpenFailure::None) {
            if (opened.reshaped) log.Info("prefs: kept the settings of an older table layout in the current one");
            if (!opened.reason.empty()) log.Warning("prefs: " + opened.reason + ", not WAL");
            std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(opened.db, log, false));
            if (!prefs->Prepare()) return memoryOnly(Describe(opened.db, sqlite3_errcode(opened.db)));
            prefs->lock_ = std::move(lock);
            // Kept in the store until the game has told the player (so a kill first loses nothing).
            if (!movedNote.empty()) prefs->SetString(kMovedAsideKey, movedNote);
            return prefs;
        }
        // The file may still be read and its progress shown.
        if (!Exists(file) || !WriteRefused(opened.code)) return memoryOnly(opened.reason);
        whyReadOnly = opened.reason;
    }

    auto noted = [&](std::unique_ptr<Prefs> prefs) {
        // Writes to a read-only store stay in memory: the note never reaches the other copy's file.
        if (heldElsewhere) prefs->SetString(kHeldElsewhereKey, dataDir.string());
        return prefs;
    };
    Opened opened = TryOpenReadOnly(file);
    if (opened.failure != OpenFailure::None) return noted(memoryOnly(whyReadOnly + "; reading it: " + opened.reason));
    std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(opened.db, log, true));
    if (!prefs->Prepare()) return noted(memoryOnly(Describe(opened.db, sqlite3_errcode(opened.db))));
    log.Error("prefs: cannot save in " + dataDir.string() + " (" + whyReadOnly +
              "); the saved progress is shown but new progress cannot be kept");
    return noted(std::move(prefs));
}

SqlitePrefs::SqlitePrefs(sqlite3* db, Log& log, bool readOnly) : db_(db), log_(log), readOnly_(readOnly) {}

SqlitePrefs::~SqlitePrefs() {
    // A batch still open ends here as it would at the end of its writer's scope.
    while (batchDepth_ > 0) EndBatch();
    if (!readOnly_ && !pending_.Empty() && !Flush())
        log_.Error("prefs: " + std::to_string(pending_.entries.size()) + " settings could not be saved");
    for (sqlite3_stmt* statement : {select_, upsert_, delete_, deleteAll_}) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

bool SqlitePrefs::Prepare() {
    auto prepare = [this](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    if (!prepare("SELECT value FROM prefs WHERE key = ?1 LIMIT 1", &select_)) return false;
    if (readOnly_) return true;
    return prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                   &upsert_) &&
           prepare("DELETE FROM prefs WHERE key = ?1", &delete_) && prepare("DELETE FROM prefs", &deleteAll_);
}

void SqlitePrefs::CapPages(long long pages) {
    const std::string sql = "PRAGMA max_page_count = " + std::to_string(pages);
    sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

bool SqlitePrefs::BindKey(sqlite3_stmt* statement, std::string_view key) const {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) return false;
    // A null pointer would bind SQL NULL; an empty key is still a key.
    const char* data = key.data() ? key.data() : "";
    return sqlite3_bind_text(statement, 1, data, static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

SqlitePrefs::Value SqlitePrefs::Lookup(std::string_view key) const {
    if (auto it = pending_.entries.find(key); it != pending_.entries.end()) return it->second;
    if (pending_.clearAll) return Missing{};

    ResetOnExit reset{select_};
    if (!BindKey(select_, key)) return Missing{};
    const int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW) {
        // Keys are left out: some of them carry codes the player typed in.
        if (rc != SQLITE_DONE)
            log_.Error("prefs: reading a setting failed: " + Describe(db_, sqlite3_extended_errcode(db_)));
        return Missing{};
    }
    switch (sqlite3_column_type(select_, 0)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(select_, 0);
            if (value < INT_MIN || value > INT_MAX) return Other{};
            return static_cast<int>(value);
        }
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
            const int bytes = sqlite3_column_bytes(select_, 0);
            return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
        }
        default:
            return Other{};
    }
}

bool SqlitePrefs::HasKey(std::string_view key) const { return !std::holds_alternative<Missing>(Lookup(key)); }

int SqlitePrefs::GetInt(std::string_view key, int fallback) const {
    const Value value = Lookup(key);
    const int* number = std::get_if<int>(&value);
    return number ? *number : fallback;
}

std::string SqlitePrefs::GetString(std::string_view key, std::string_view fallback) const {
    Value value = Lookup(key);
    std::string* text = std::get_if<std::string>(&value);
    return text ? std::move(*text) : std::string(fallback);
}

void SqlitePrefs::SetInt(std::string_view key, int value) { Write(key, Value(std::in_place_type<int>, value), false); }

void SqlitePrefs::SetString(std::string_view key, std::string_view value) {
    if (value.size() > static_cast<std::size_t>(INT_MAX)) {
        log_.Error("prefs: saving a setting failed: the text is too long");
        return;
    }
    Write(key, Value(std::in_place_type<std::string>, value), false);
}

void SqlitePrefs::DeleteKey(std::string_view key) { Write(key, Missing{}, false); }

void SqlitePrefs::DeleteAll() { Write({}, Missing{}, true); }

void SqlitePrefs::Changes::Record(std::string_view key, const Value& value, bool all) {
    if (all) {
        entries.clear();
        clearAll = true;
        return;
    }
    entries.insert_or_assign(std::string(key), value);
}

void SqlitePrefs::Write(std::string_view key, const Value& value, bool all) {
    if (key.size() > static_cast<std::size_t>(INT_MAX)) return;
    if (batchDepth_ > 0 && !batchInMemory_) batch_.Record(key, value, all);
    if (readOnly_) {
        pending_.Record(key, value, all);
        return;
    }
    // Once a write is pending, later ones queue behind it: the disk never gets a newer value
    // that an older pending one would then overwrite.
    if (!pending_.Empty() || batchInMemory_) {
        pending_.Record(key, value, all);
        if (batchDepth_ == 0) Flush();
        return;
    }
    if (WriteToDisk(key, value, all)) return;

    if (batchDepth_ > 0) {
        // The batch's transaction may be gone with the failure: the whole batch is kept in
        // memory, to be written together later.
        RollBack();
        pending_ = std::move(batch_);
        batch_ = {};
        batchInMemory_ = true;
    } else {
        pending_.Record(key, value, all);
    }
    Failed("saving a setting");
}

bool SqlitePrefs::WriteToDisk(std::string_view key, const Value& value, bool all) {
    if (all) return RunWrite(deleteAll_);
    const bool deleting = std::holds_alternative<Missing>(value);
    sqlite3_stmt* statement = deleting ? delete_ : upsert_;
    bool bound = BindKey(statement, key);
    if (bound && !deleting) {
        if (const int* number = std::get_if<int>(&value)) {
            bound = sqlite3_bind_int(statement, 2, *number) == SQLITE_OK;
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            bound = sqlite3_bind_text(statement, 2, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT) ==
                    SQLITE_OK;
        } else {
            bound = false;  // the game only writes ints and texts
        }
    }
    if (!bound) {
        failure_ = Describe(db_, sqlite3_extended_errcode(db_));
        sqlite3_clear_bindings(statement);
        return false;
    }
    return RunWrite(statement);
}

bool SqlitePrefs::RunWrite(sqlite3_stmt* statement) {
    ResetOnExit reset{statement};
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return true;
    failure_ = Describe(db_, rc);
    return false;
}

bool SqlitePrefs::Exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    failure_ = Describe(db_, rc);
    return false;
}

void SqlitePrefs::RollBack() {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqlitePrefs::Flush() {
    if (readOnly_) return false;
    if (pending_.Empty()) return true;
    if (batchDepth_ > 0) return false;  // a batch in memory is written whole when it ends
    bool ok = Exec("BEGIN IMMEDIATE");
    if (ok && pending_.clearAll) ok = WriteToDisk({}, Missing{}, true);
    for (auto it = pending_.entries.begin(); ok && it != pending_.entries.end(); ++it)
        ok = WriteToDisk(it->first, it->second, false);
    if (ok) ok = Exec("COMMIT");
    if (!ok) {
        RollBack();
        Failed("saving a setting");
        return false;
    }
    const std::size_t written = pending_.entries.size();
    pending_ = {};
    if (failing_) {
        failing_ = false;
        log_.Info("prefs: saving works again; wrote the " + std::to_string(written) + " settings kept in memory");
    }
    return true;
}

void SqlitePrefs::Failed(std::string_view what) {
    if (failing_) return;
    failing_ = true;
    // Keys are left out: some of them carry codes the player typed in.
    log_.Error("prefs: " + std::string(what) + " failed: " + failure_ +
               "; settings are kept in memory until they can be saved");
}

void SqlitePrefs::BeginBatch() {
    if (batchDepth_ > 0) {
        ++batchDepth_;
        return;
    }
    // Writes kept from before go first, so that the batch can have a transaction of its own.
    const bool flushed = Flush();
    batchDepth_ = 1;
    batch_ = {};
    batchInMemory_ = false;
    if (readOnly_) return;
    if (!flushed) {
        batchInMemory_ = true;
        return;
    }
    if (!Exec("BEGIN IMMEDIATE")) {
        RollBack();
        batchInMemory_ = true;
        Failed("starting a save");
    }
}

bool SqlitePrefs::EndBatch() {
    if (batchDepth_ == 0) return Lasting();
    if (--batchDepth_ > 0) return Lasting();
    Changes batch = std::move(batch_);
    batch_ = {};
    if (readOnly_) return false;
    if (batchInMemory_) {
        batchInMemory_ = false;
        return Flush();
    }
    if (Exec("COMMIT")) return true;
    // A commit that fails leaves nothing of the batch on disk; it waits in memory, whole.
    RollBack();
    pending_ = std::move(batch);
    Failed("saving a setting");
    return false;
}

bool SqlitePrefs::Lasting() const { return !readOnly_ && pending_.Empty() && !batchInMemory_; }

}  // namespace engine
