#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Log;

// The preference store on disk: one SQLite file in the data folder, one row per key, every set
// committed at once. Failures never reach the game; they are logged and the value is not kept.
class SqlitePrefs : public Prefs {
public:
    static constexpr std::string_view kFileName = "prefs.sqlite3";

    // Opens (or starts) the store in `dataDir`. A file that is not a store of ours is moved
    // aside and a fresh one started; when no file can be used at all, the values live in
    // memory for this session. `log` must outlive the store.
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& dataDir, Log& log);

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

private:
    SqlitePrefs(sqlite3* db, Log& log);
    bool Prepare();
    bool BindKey(sqlite3_stmt* statement, std::string_view key) const;
    // Steps a write statement to its end and resets it; a failure is logged.
    void RunWrite(sqlite3_stmt* statement, std::string_view what);
    void Report(std::string_view what) const;

    sqlite3* db_;
    Log& log_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
