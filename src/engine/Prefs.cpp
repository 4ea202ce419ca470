/*
 * Implements the in-memory store as one ordered map whose values hold either an int or a string. A
 * key has one entry, so the two types share the same key space.
 */
#include "engine/Prefs.h"

namespace engine {

bool MemoryPrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int MemoryPrefs::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    // The type is checked first because std::get throws when the variant holds the other type.
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return fallback;
    return std::get<int>(it->second);
}

std::string MemoryPrefs::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::string(fallback);
    return std::get<std::string>(it->second);
}

// Replaces an existing entry even if it held a string.
void MemoryPrefs::SetInt(std::string_view key, int value) { values_.insert_or_assign(std::string(key), value); }

void MemoryPrefs::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

void MemoryPrefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Erasing end() is undefined, so a missing key is skipped.
    if (it != values_.end()) values_.erase(it);
}

void MemoryPrefs::DeleteAll() { values_.clear(); }

}  // namespace engine
