#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;
class DataFolderLock;

enum class StoreAccess { ReadWrite, ReadOnly };

// The preference store on disk: one SQLite file in the data folder, one row per key, every set
// committed at once (or with its batch). Failures never reach the game: a write that cannot be
// saved is kept in memory, so reads still see it, and saved with the next write that succeeds;
// each run of failures is logged once.
class SqlitePrefs : public Prefs {
public:
    static constexpr std::string_view kFileName = "prefs.sqlite3";
    // Set when the open had to move something aside: where it lies, for the game to tell the
    // player once (it deletes the key when it has).
    static constexpr std::string_view kMovedAsideKey = "StoreMovedAside";
    // Set, in memory only, when another running copy holds the folder: the folder, for the game
    // to tell the player once that this copy saves nothing.
    static constexpr std::string_view kHeldElsewhereKey = "StoreHeldElsewhere";

    // Opens (or starts) the store in `dataDir`. A file that is not a store of ours is moved
    // aside and a fresh one started. A store in a folder or file that cannot be written (or
    // opened with StoreAccess::ReadOnly) is read but not written: the saved progress shows and
    // writes last for this session. When no file can be used at all, the values live in memory
    // for this session. `log` must outlive the store.
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& dataDir, Log& log,
                                       StoreAccess access = StoreAccess::ReadWrite);

    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = "") const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    void BeginBatch() override;
    bool EndBatch() override;
    bool Lasting() const override;

    // Caps the file at `pages` pages (never below its present size), as a full disk would stop
    // it growing; tests use it.
    void CapPages(long long pages);

private:
    // What a key holds: nothing (missing, or deleted), an int, a text, or something of neither
    // type put there by another hand.
    struct Missing {};
    struct Other {};
    using Value = std::variant<Missing, int, std::string, Other>;

    // Writes not yet on disk. `entries` has each key's newest value (Missing: deleted);
    // `clearAll` says every key that came before them was deleted.
    struct Changes {
        bool clearAll = false;
        std::map<std::string, Value, std::less<>> entries;
        bool Empty() const { return !clearAll && entries.empty(); }
        void Record(std::string_view key, const Value& value, bool all);
    };

    SqlitePrefs(sqlite3* db, Log& log, bool readOnly);
    bool Prepare();
    bool BindKey(sqlite3_stmt* statement, std::string_view key) const;
    // The stored value of `key`, pending writes first.
    Value Lookup(std::string_view key) const;
    // Every write goes through here (Missing deletes the key); `all` deletes every key.
    void Write(std::string_view key, const Value& value, bool all);
    bool WriteToDisk(std::string_view key, const Value& value, bool all);
    // Steps a write statement to its end and resets it; a failure's reason goes to failure_.
    bool RunWrite(sqlite3_stmt* statement);
    bool Exec(const char* sql);
    void RollBack();
    // Writes every pending change in one transaction; true when none is left.
    bool Flush();
    // The first failure of a run is logged; the rest of the run is quiet.
    void Failed(std::string_view what);

    std::unique_ptr<DataFolderLock> lock_;  // held while the store is open
    sqlite3* db_;
    Log& log_;
    const bool readOnly_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    Changes pending_;
    Changes batch_;              // the open batch's writes, to keep if its transaction fails
    int batchDepth_ = 0;
    bool batchInMemory_ = false;  // the open batch has no transaction: its writes are pending
    bool failing_ = false;        // a run of failed saves is going on (and was logged)
    std::string failure_;
};

}  // namespace engine
