#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/Prefs.h"

namespace storetest {

// A store that outlives each start of the app, as the phone's does; it can be made to keep
// writes in memory only, and it notes the keys written outside a batch.
class StoreDouble : public engine::Prefs {
public:
    explicit StoreDouble(engine::Prefs& to) : to_(to) {}
    // The next start's store: the same disk and the same switch, when the test holds the switch
    // (a switch of this double's own goes with it).
    std::unique_ptr<StoreDouble> NextStart() const {
        auto next = std::make_unique<StoreDouble>(to_);
        if (lasting != &lastingByDefault_) next->lasting = lasting;
        return next;
    }
    bool HasKey(std::string_view key) const override { return to_.HasKey(key); }
    int GetInt(std::string_view key, int fallback) const override { return to_.GetInt(key, fallback); }
    std::string GetString(std::string_view key, std::string_view fallback) const override { return to_.GetString(key, fallback); }
    void SetInt(std::string_view key, int value) override {
        Note(key);
        to_.SetInt(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Note(key);
        to_.SetString(key, value);
    }
    void DeleteKey(std::string_view key) override {
        Note(key);
        to_.DeleteKey(key);
    }
    void DeleteAll() override { to_.DeleteAll(); }
    void BeginBatch() override { ++depth_; }
    bool EndBatch() override {
        if (depth_ > 0 && --depth_ == 0) ++batches;
        return *lasting;
    }
    bool Lasting() const override { return *lasting; }

    // Shared with the test, which may flip it while the game runs.
    bool* lasting = &lastingByDefault_;
    int batches = 0;
    std::set<std::string, std::less<>> unbatched;

private:
    void Note(std::string_view key) {
        if (depth_ == 0) unbatched.emplace(key);
    }
    engine::Prefs& to_;
    int depth_ = 0;
    bool lastingByDefault_ = true;
};

}  // namespace storetest
