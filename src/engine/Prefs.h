#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Log;

// The persistent key-value store of integers and texts. Every set is persisted at once.
// Reading an entry of the other type gives the fallback, as a missing key does.
class Prefs {
public:
    virtual ~Prefs() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = "") const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Writes between BeginBatch and the matching EndBatch persist together or not at all, so a
    // kill never leaves half a save. Batches nest; the outermost EndBatch commits. Reads see the
    // writes at once. EndBatch tells whether the writes reached lasting storage.
    virtual void BeginBatch() {}
    virtual bool EndBatch() { return Lasting(); }
    // Whether writes reach lasting storage now (false for a store that keeps them in memory
    // only: one that could not be opened, a read-only one, a full disk).
    virtual bool Lasting() const { return true; }
};

// Holds a batch open for its scope: `PrefsBatch batch(prefs); ...; bool kept = batch.Commit();`
class PrefsBatch {
public:
    explicit PrefsBatch(Prefs& prefs) : prefs_(&prefs) { prefs_->BeginBatch(); }
    ~PrefsBatch() { Commit(); }
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;
    // Ends the batch once; later calls give the first answer.
    bool Commit() {
        if (prefs_) {
            kept_ = prefs_->EndBatch();
            prefs_ = nullptr;
        }
        return kept_;
    }

private:
    Prefs* prefs_;
    bool kept_ = false;
};

// A store that lives only as long as the process: for tests and for a store that cannot be opened.
class MemoryPrefs : public Prefs {
public:
    // `lasting` says what Lasting() reports: tests let a memory store stand in for the disk;
    // the fallback for a store that cannot be opened says false.
    explicit MemoryPrefs(bool lasting = true) : lasting_(lasting) {}
    bool Lasting() const override { return lasting_; }
    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    std::string GetString(std::string_view key, std::string_view fallback = "") const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

private:
    std::map<std::string, std::variant<int, std::string>, std::less<>> values_;
    bool lasting_;
};

}  // namespace engine
