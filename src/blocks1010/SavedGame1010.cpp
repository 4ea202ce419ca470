/*
 * Converts the grid, the three slots and the counts to "@"-separated text and back. The writers
 * check nothing; the readers check the number of entries, the number format and the ranges, and
 * return a value or a message naming the key at fault. ReadStoredGame runs the readers in turn,
 * stops at the first refusal, and applies the end test last, when grid and pieces are both known
 * to be well formed.
 */
#include "blocks1010/SavedGame1010.h"

#include <charconv>

namespace orchard::blocks1010 {

namespace {

// Pieces between separators; empty ones are dropped when asked, as "@1@2" starts with one.
std::vector<std::string_view> Split(std::string_view text, char separator, bool dropEmpty) {
    // The parts are views into text, so they last only as long as the caller's string. With
    // empties kept, "@1@2" gives "", "1" and "2"; with empties dropped, "1" and "2".
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        const std::string_view part = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (!part.empty() || !dropEmpty) parts.push_back(part);
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// A plain decimal integer: digits with an optional leading minus, nothing else.
std::optional<int> ToInt(std::string_view text) {
    int value = 0;
    if (text.empty() || text.front() == '+') return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An overflowing number sets error, while trailing characters show up in end: "12x" stops at
    // the x and is refused instead of read as 12.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Quote(std::string_view text) {
    // Caps the quoted text, so a long damaged entry cannot swell the error message.
    constexpr std::size_t kShown = 24;
    return "\"" + std::string(text.substr(0, kShown)) + (text.size() > kShown ? "...\"" : "\"");
}

template <class T>
Parsed<T> Refuse(std::string error) {
    return {std::nullopt, std::move(error)};
}

}  // namespace

std::string GridToText(const Grid1010& grid) {
    std::string text;
    // Types 0 to 6 are single digits, so each cell takes exactly two characters, 200 in all.
    text.reserve(2 * kCellCount);
    for (const auto& row : grid.cells)
        for (BoxType t : row) text += "@" + std::to_string(static_cast<int>(t));
    return text;
}

Parsed<Grid1010> GridFromText(std::string_view text) {
    const auto entries = Split(text, '@', true);
    if (entries.size() != kCellCount)
        return Refuse<Grid1010>(std::string(kGridKey) + ": " + std::to_string(entries.size()) + " entries, expected " +
                                std::to_string(kCellCount));
    Grid1010 grid;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const auto type = ToInt(entries[k]);
        if (!type || *type < 0 || *type > kColourCount)
            return Refuse<Grid1010>(std::string(kGridKey) + ": entry " + std::to_string(k + 1) + " is " + Quote(entries[k]) +
                                    ", expected a type from 0 to 6");
        // Reverses the row-by-row order of GridToText: k = 37 goes to row 3, column 7. Error
        // messages count from 1 and would call it entry 38.
        grid.Set({static_cast<int>(k) / kGridSize, static_cast<int>(k) % kGridSize}, static_cast<BoxType>(*type));
    }
    return {grid, {}};
}

std::string SlotsToText(const SlotsSave& slots) {
    std::string text;
    // A used slot is written as "-1&0" whatever colour it still holds.
    for (const SlotSave& s : slots)
        text += "@" + std::to_string(s.used() ? -1 : s.prefabRandom) + "&" + std::to_string(s.used() ? 0 : s.colour);
    return text;
}

Parsed<SlotsSave> SlotsFromText(std::string_view text, int templateCount) {
    const std::string key = kSlotsKey;
    const auto entries = Split(text, '@', true);
    if (entries.size() != kSlotCount)
        return Refuse<SlotsSave>(key + ": " + std::to_string(entries.size()) + " entries, expected 3");
    SlotsSave slots;
    bool anyWaiting = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string where = key + ": slot " + std::to_string(i) + " " + Quote(entries[i]);
        // Empty parts are kept here so that a stray "&" changes the count: "4&&2" gives three
        // parts and is refused.
        const auto parts = Split(entries[i], '&', false);
        const auto index = parts.size() == 2 ? ToInt(parts[0]) : std::nullopt;
        const auto colour = parts.size() == 2 ? ToInt(parts[1]) : std::nullopt;
        if (!index || !colour) return Refuse<SlotsSave>(where + ", expected index&colour");
        // The slot keeps its default, which counts as used. The colour must still be a number:
        // "-1&9" passes, "-1&x" was refused above.
        if (*index == -1) continue;  // a placed piece; its colour means nothing
        if (*index < 0 || *index >= templateCount)
            return Refuse<SlotsSave>(where + ", expected an index from -1 to " + std::to_string(templateCount - 1));
        if (*colour < 1 || *colour > kColourCount) return Refuse<SlotsSave>(where + ", expected a colour from 1 to 6");
        slots[i] = {*index, *colour};
        anyWaiting = true;
    }
    if (!anyWaiting) return Refuse<SlotsSave>(key + ": no piece waits");
    return {slots, {}};
}

std::string CountsToText(const Counts& c) {
    return std::to_string(c.RestartTime) + "@" + std::to_string(c.RefreshTime) + "@" + std::to_string(c.addTime) + "@" +
           std::to_string(c.delTime) + "@" + std::to_string(c.Score);
}

Parsed<Counts> CountsFromText(std::string_view text) {
    const std::string key = kCountsKey;
    // This text has no leading "@", and empties are kept so that a gap cannot shift later values:
    // "1@@2@2@130" still has five entries, and the empty second one is refused.
    const auto entries = Split(text, '@', false);
    if (entries.size() != 5) return Refuse<Counts>(key + ": " + std::to_string(entries.size()) + " entries, expected 5");
    std::array<int, 5> values{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto v = ToInt(entries[i]);
        if (!v || *v < 0)
            return Refuse<Counts>(key + ": entry " + std::to_string(i + 1) + " is " + Quote(entries[i]) +
                                  ", expected a whole number from 0");
        values[i] = *v;
    }
    // The values are assigned by position, so the field order of Counts must match the order
    // written by CountsToText.
    return {Counts{values[0], values[1], values[2], values[3], values[4]}, {}};
}

Parsed<StoredGame> ReadStoredGame(const StoredTexts& texts, const std::vector<std::vector<CellPos>>& templateCells) {
    // Neither value nor error is set here, so a caller that needs to tell "nothing stored" from
    // "refused" must look at error.
    if (!texts.grid) return {};
    auto grid = GridFromText(*texts.grid);
    if (!grid) return Refuse<StoredGame>(grid.error);
    if (!texts.slots) return Refuse<StoredGame>(std::string(kSlotsKey) + " is missing");
    // The template count bounds the stored indices, which keeps the templateCells lookup below in
    // range.
    auto slots = SlotsFromText(*texts.slots, static_cast<int>(templateCells.size()));
    if (!slots) return Refuse<StoredGame>(slots.error);
    StoredGame game{*grid.value, *slots.value, std::nullopt};
    if (texts.counts) {
        auto counts = CountsFromText(*texts.counts);
        if (!counts) return Refuse<StoredGame>(counts.error);
        game.counts = counts.value;
    }
    // Used slots stay null, as RunEndTest expects. The other pointers lead into templateCells and
    // are needed only during this call.
    std::array<const std::vector<CellPos>*, kSlotCount> waiting{};
    for (std::size_t i = 0; i < waiting.size(); ++i)
        if (!game.slots[i].used()) waiting[i] = &templateCells[static_cast<std::size_t>(game.slots[i].prefabRandom)];
    if (RunEndTest(game.grid, waiting).over) return Refuse<StoredGame>("the stored game is lost: no waiting piece fits");
    return {game, {}};
}

}  // namespace orchard::blocks1010
