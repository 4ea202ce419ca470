/*
 * Translates between move types and their text names through one table indexed by the enum's
 * value. Reading a name scans the table and ignores ASCII case; writing one is a range-checked
 * lookup.
 */
#include "link/MoveType.h"

#include <array>

namespace orchard {

namespace {

// The order must match the enum's numbers: "Triangle" stands at index 12 because Triangle is 12.
// Two strings swapped here would change what level texts mean.
constexpr std::array<std::string_view, kMoveTypeCount> kNames = {
    "None",        "Down",          "Up",          "Left",
    "Right",       "UpDown",        "LeftRight",   "Up1Down2",
    "Left1Right2", "UpperLeftlowerRight", "UpperRightlowerLeft", "LeftDownRightUp",
    "Triangle",    "Zigzag",        "Zigzag2",     "RollIn",
    "RollOut",     "Sequence",      "DownAdd",     "NoneAdd1",
    "NoneAdd2",    "DownAdd2",      "ZigzagAdd",   "RollInAdd",
    "SequenceAdd", "Round",         "leftRightCombine",
};

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

}  // namespace

std::string_view MoveTypeName(MoveType type) {
    auto index = static_cast<std::int32_t>(type);
    if (index < 0 || index >= kMoveTypeCount) return {};
    return kNames[static_cast<std::size_t>(index)];
}

std::optional<MoveType> MoveTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (EqualsIgnoringCase(name, kNames[i])) return static_cast<MoveType>(i);
    return std::nullopt;
}

}  // namespace orchard
