/*
 * Holds the block game's rules as functions that keep no state between calls: the table of shapes,
 * fitting and placing pieces, finding and clearing full lines, the end test and the deal. A drop
 * goes from screen points through NearestCell to PlacementCells; PlanClear then works on the grid
 * with the piece set. Results come back as values, so the caller decides when to apply them.
 */
#include "blocks1010/Rules1010.h"

#include <algorithm>

#include "engine/Random.h"

namespace orchard::blocks1010 {

std::string SpriteNameOf(BoxType type) { return std::to_string(static_cast<int>(type)); }

// Built once on the first call and kept for the whole run, so pointers into it stay valid. Offsets
// count from the top corner of a shape's bounding box, which need not be part of the shape:
// prefab2_1 has no cell at {0, 0}.
const std::vector<Shape>& Shapes() {
    // The lift grows with the rows a shape spans, so that the finger never hides the piece.
    static const std::vector<Shape> shapes = {
        {"prefab0", {{0, 0}}, 0.2f},
        {"prefab1_0", {{0, 0}, {0, 1}}, 0.2f},
        {"prefab1_1", {{0, 0}, {1, 0}}, 0.3f},
        {"prefab2_0", {{0, 0}, {0, 1}, {1, 1}}, 0.3f},
        {"prefab2_1", {{1, 0}, {0, 1}, {1, 1}}, 0.3f},
        {"prefab2_2", {{0, 0}, {1, 0}, {1, 1}}, 0.3f},
        {"prefab2_3", {{0, 0}, {1, 0}, {0, 1}}, 0.3f},
        {"prefab3", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 0.3f},
        {"prefab4_0", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.4f},
        {"prefab4_1", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, 0.2f},
        {"prefab5_0", {{0, 0}, {0, 1}, {0, 2}}, 0.2f},
        {"prefab5_1", {{0, 0}, {1, 0}, {2, 0}}, 0.3f},
        {"prefab6_0", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}, 0.2f},
        {"prefab6_1", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 0.4f},
        {"prefab7_0", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}, 0.3f},
        {"prefab7_1", {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}, 0.3f},
        {"prefab7_2", {{2, 0}, {2, 1}, {2, 2}, {0, 2}, {1, 2}}, 0.3f},
        {"prefab7_3", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, 0.3f},
        {"prefab8", {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}, 0.3f},
    };
    return shapes;
}

// Matches the exact name and gives null when there is none; the result points into the shared
// table and is not the caller's to free.
const Shape* ShapeByName(std::string_view name) {
    for (const Shape& s : Shapes())
        if (s.name == name) return &s;
    return nullptr;
}

bool Grid1010::AnyFilled() const {
    for (const auto& row : cells)
        for (BoxType t : row)
            if (t != BoxType::NONE) return true;
    return false;
}

bool Grid1010::FitsAt(const std::vector<CellPos>& offsets, CellPos anchor) const {
    for (CellPos o : offsets) {
        const CellPos p{anchor.row + o.row, anchor.col + o.col};
        // Inside is tested first, so that Filled is asked only about cells on the grid. An empty
        // offset list passes at any anchor.
        if (!Inside(p.row, p.col) || Filled(p)) return false;
    }
    return true;
}

bool Grid1010::Fits(const std::vector<CellPos>& offsets) const {
    for (int row = 0; row < kGridSize; ++row)
        for (int col = 0; col < kGridSize; ++col)
            if (FitsAt(offsets, {row, col})) return true;
    return false;
}

// Full rows are listed first, then full columns, so a cell where the two cross appears twice: one
// full row and one full column give 2 * kGridSize entries, one of them repeated. DistinctCells
// drops such repeats and keeps the first of each.
std::vector<CellPos> Grid1010::FullLines() const {
    std::vector<CellPos> listed;
    for (int row = 0; row < kGridSize; ++row) {
        bool full = true;
        for (int col = 0; col < kGridSize && full; ++col) full = Filled({row, col});
        if (full)
            for (int col = 0; col < kGridSize; ++col) listed.push_back({row, col});
    }
    for (int col = 0; col < kGridSize; ++col) {
        bool full = true;
        for (int row = 0; row < kGridSize && full; ++row) full = Filled({row, col});
        if (full)
            for (int row = 0; row < kGridSize; ++row) listed.push_back({row, col});
    }
    return listed;
}

std::vector<CellPos> DistinctCells(const std::vector<CellPos>& cells) {
    std::vector<CellPos> once;
    for (CellPos p : cells)
        if (std::find(once.begin(), once.end(), p) == once.end()) once.push_back(p);
    return once;
}

std::optional<CellPos> NearestCell(engine::Vec2 point,
                                   const std::array<std::array<engine::Vec2, kGridSize>, kGridSize>& cellScreen,
                                   float screenWidth) {
    float best = 100;
    std::optional<CellPos> found;
    for (int row = 0; row < kGridSize; ++row)
        for (int col = 0; col < kGridSize; ++col) {
            const float d = engine::Distance(point, cellScreen[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
            // On equal distances the later cell in row order wins.
            if (d <= best) {
                best = d;
                found = CellPos{row, col};
            }
        }
    // The reach grows with the screen: at a width of 488 it is 40, so a cell 39 away is found and
    // one exactly 40 away is not. Above a width of 1220 this limit passes 100, and the starting
    // value of best bounds the search instead.
    if (found && best < 20 * (screenWidth / 244)) return found;
    return std::nullopt;
}

// All or nothing: one cell of the piece off the grid, on a filled cell or on a cell already taken
// by another part of it refuses the whole landing. The result keeps the order of nearest.
std::optional<std::vector<CellPos>> PlacementCells(const Grid1010& grid,
                                                   const std::vector<std::optional<CellPos>>& nearest) {
    if (nearest.empty()) return std::nullopt;  // a piece without cells cannot land
    std::vector<CellPos> taken;
    for (const auto& cell : nearest) {
        if (!cell || grid.Filled(*cell) || std::find(taken.begin(), taken.end(), *cell) != taken.end())
            return std::nullopt;
        taken.push_back(*cell);
    }
    return taken;
}

EndTest RunEndTest(const Grid1010& grid, const std::array<const std::vector<CellPos>*, kSlotCount>& unplaced) {
    EndTest result;
    bool anyPiece = false, anyFits = false;
    for (std::size_t i = 0; i < unplaced.size(); ++i) {
        // A null entry stands for a used slot; its fits flag keeps its default and it has no say
        // in the result.
        if (!unplaced[i]) continue;
        anyPiece = true;
        result.fits[i] = grid.Fits(*unplaced[i]);
        anyFits = anyFits || result.fits[i];
    }
    // With every slot used a deal is due, not the end.
    result.over = anyPiece && !anyFits;
    return result;
}

ClearPlan PlanClear(const Grid1010& grid) {
    ClearPlan plan;
    plan.lines = grid.FullLines();
    plan.score = ClearScore(plan.lines);
    plan.after = grid;
    // Colours are read from the untouched grid, one for each entry of lines, so the two lists
    // match by index and a crossing cell gives its real colour both times.
    for (CellPos p : plan.lines) plan.colours.push_back(grid.At(p));
    for (CellPos p : plan.lines) plan.after.Set(p, BoxType::NONE);
    return plan;
}

// Draws the template and then the colour for each piece in turn; changing that order changes what
// a given random sequence deals. templateCount must be at least 1, or the range to draw from is
// empty. Repeated shapes and colours are allowed.
std::array<DealtPiece, kSlotCount> DealPieces(engine::Random& random, int templateCount) {
    std::array<DealtPiece, kSlotCount> pieces{};
    for (DealtPiece& piece : pieces) {
        piece.templateIndex = random.RangeInclusive(0, templateCount - 1);
        piece.colour = static_cast<BoxType>(random.RangeInclusive(1, kColourCount));
    }
    return pieces;
}

}  // namespace orchard::blocks1010
