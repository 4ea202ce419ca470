#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "blocks1010/Rules1010.h"

namespace orchard::blocks1010 {

// The preference keys of the saved game and the best score.
inline constexpr const char* kGridKey = "Serializable";
inline constexpr const char* kSlotsKey = "prefabSerializable";
inline constexpr const char* kCountsKey = "timesSerializable";
inline constexpr const char* kBestKey = "maxscore";

// A waiting piece as stored: its template index and colour; index -1 (colour 0) once placed.
struct SlotSave {
    int prefabRandom = -1;
    int colour = 0;
    bool used() const { return prefabRandom < 0; }
    friend bool operator==(SlotSave, SlotSave) = default;
};
using SlotsSave = std::array<SlotSave, kSlotCount>;

// The tool counts and the score; a new game starts with these.
struct Counts {
    int RestartTime = 1;
    int RefreshTime = 2;
    int addTime = 2;
    int delTime = 2;
    int Score = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};

// A value read from stored text, or what was wrong with the text.
template <class T>
struct Parsed {
    std::optional<T> value;
    std::string error;
    explicit operator bool() const { return value.has_value(); }
};

// "@" and the cell's type for each of the 100 cells, row by row from the top left.
std::string GridToText(const Grid1010& grid);
Parsed<Grid1010> GridFromText(std::string_view text);
// "@" index "&" colour for each slot: "@4&2@-1&0@12&6".
std::string SlotsToText(const SlotsSave& slots);
// Refuses an index outside 0 .. templateCount - 1 (other than -1), a colour outside 1 .. 6
// for a waiting piece, and a save in which no piece waits (nothing could be played).
Parsed<SlotsSave> SlotsFromText(std::string_view text, int templateCount);
// RestartTime, RefreshTime, addTime, delTime and Score joined by "@": "1@2@2@2@130".
std::string CountsToText(const Counts& counts);
Parsed<Counts> CountsFromText(std::string_view text);

// The three stored texts, each absent when its key is.
struct StoredTexts {
    std::optional<std::string> grid, slots, counts;
};
// A saved game to resume.
struct StoredGame {
    Grid1010 grid;
    SlotsSave slots;
    std::optional<Counts> counts;  // absent: the counts and score of a new game
};

// Reads a stored game as a whole. Nothing stored (no grid) gives neither a game nor an error.
// A game whose grid or pieces are missing or malformed, or whose counts are malformed, or
// in which no waiting piece fits (a lost game), is refused with the reason: a new game
// starts instead of a part of this one. `templateCells` holds each template's cells.
Parsed<StoredGame> ReadStoredGame(const StoredTexts& texts, const std::vector<std::vector<CellPos>>& templateCells);

}  // namespace orchard::blocks1010
