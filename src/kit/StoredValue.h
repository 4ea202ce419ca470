#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Prefs.h"

namespace orchard {

// A saved game's value as stored, or none when its key is missing: the games' codecs tell a
// missing key from a stored 0 or "".
inline std::optional<int> StoredInt(const engine::Prefs& prefs, std::string_view key) {
    if (!prefs.HasKey(key)) return std::nullopt;
    return prefs.GetInt(key);
}

inline std::optional<std::string> StoredString(const engine::Prefs& prefs, std::string_view key) {
    if (!prefs.HasKey(key)) return std::nullopt;
    return prefs.GetString(key);
}

}  // namespace orchard
