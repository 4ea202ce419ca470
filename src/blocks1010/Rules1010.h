#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Random;
}

namespace orchard::blocks1010 {

constexpr int kGridSize = 10;
constexpr int kCellCount = kGridSize * kGridSize;
constexpr int kSlotCount = 3;
constexpr int kColourCount = 6;

// What a grid cell holds: nothing, or a block of one of six colours.
enum class BoxType { NONE = 0, TYPE1 = 1, TYPE2 = 2, TYPE3 = 3, TYPE4 = 4, TYPE5 = 5, TYPE6 = 6 };

// A block of type n wears the sprite named "n".
std::string SpriteNameOf(BoxType type);

// A grid position, or a cell's offset inside a piece; row 0 is the top row.
struct CellPos {
    int row = 0;
    int col = 0;
    friend bool operator==(CellPos, CellPos) = default;
};

// One of the 19 piece shapes: its cells, and how far above the pointer it is held (in units
// of the interface camera, whose screen is 2 units high).
struct Shape {
    std::string_view name;
    std::vector<CellPos> cells;
    float lift = 0;
};

// The shapes in table order; the piece templates follow this order.
const std::vector<Shape>& Shapes();
// Null for a name outside the table.
const Shape* ShapeByName(std::string_view name);

// The 10 x 10 grid as the rules see it.
struct Grid1010 {
    std::array<std::array<BoxType, kGridSize>, kGridSize> cells{};

    static bool Inside(int row, int col) { return row >= 0 && row < kGridSize && col >= 0 && col < kGridSize; }
    BoxType At(CellPos p) const { return cells[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.col)]; }
    void Set(CellPos p, BoxType t) { cells[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.col)] = t; }
    bool Filled(CellPos p) const { return At(p) != BoxType::NONE; }
    bool AnyFilled() const;

    // Every cell of the shape at anchor + offset lies inside the grid on an empty cell.
    bool FitsAt(const std::vector<CellPos>& offsets, CellPos anchor) const;
    // Some anchor of the grid fits.
    bool Fits(const std::vector<CellPos>& offsets) const;
    // Full rows top to bottom (each in column order), then full columns left to right (each
    // in row order); a cell in a full row and a full column is listed twice.
    std::vector<CellPos> FullLines() const;

    friend bool operator==(const Grid1010&, const Grid1010&) = default;
};

// The score of a clear: one point a listed cell, so 10 a line and a crossing cell counts twice.
inline int ClearScore(const std::vector<CellPos>& fullLines) { return static_cast<int>(fullLines.size()); }
// score + gained, kept at the largest int instead of wrapping, never below 0.
constexpr int AddScore(int score, int gained) { return engine::SaturatingAdd(score, gained, 0); }

// What the full lines of a grid do: the cells as FullLines lists them (a crossing cell twice),
// the colour each had, the points, and the grid with them emptied.
struct ClearPlan {
    std::vector<CellPos> lines;
    std::vector<BoxType> colours;
    int score = 0;
    Grid1010 after;
};
ClearPlan PlanClear(const Grid1010& grid);

// A piece drawn for a slot: the index of its template and its colour.
struct DealtPiece {
    int templateIndex = 0;
    BoxType colour = BoxType::NONE;
};
// Three new pieces, slot by slot: a template out of `templateCount`, then a colour.
std::array<DealtPiece, kSlotCount> DealPieces(engine::Random& random, int templateCount);

// The list with each cell once, in order of first appearance: a crossing cell explodes once.
std::vector<CellPos> DistinctCells(const std::vector<CellPos>& cells);

// The grid cell whose screen position is nearest `point` (screen pixels): no farther than 100
// pixels, later cells winning ties, and found only when nearer than 20 x (screen width / 244).
std::optional<CellPos> NearestCell(engine::Vec2 point,
                                   const std::array<std::array<engine::Vec2, kGridSize>, kGridSize>& cellScreen,
                                   float screenWidth);

// Where a released piece lands: `nearest` holds the grid cell found for each of its cell
// objects, in their order. Every one must be found, empty, and not taken by an earlier one;
// else the piece goes back (none).
std::optional<std::vector<CellPos>> PlacementCells(const Grid1010& grid,
                                                   const std::vector<std::optional<CellPos>>& nearest);

// The end test over the three slots: a slot holding no piece is null.
struct EndTest {
    std::array<bool, kSlotCount> fits{};
    bool over = false;
};
EndTest RunEndTest(const Grid1010& grid, const std::array<const std::vector<CellPos>*, kSlotCount>& unplaced);

}  // namespace orchard::blocks1010
