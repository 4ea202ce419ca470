/*
 * Checks the rules of the block game on plain values, without a scene: the shape table, where a
 * piece lands, which lines clear, what a deal draws and when the game ends. Boards are written as
 * text pictures through GridOf, row by row from the top left, and cells missing from a short
 * picture are empty. CellsOf turns a shape's name into the offsets that the grid calls take. The
 * tests build their own data, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "blocks1010/GridPicture.h"

#include <set>
#include <string>
#include <vector>

#include "blocks1010/Rules1010.h"
#include "engine/Random.h"

using namespace orchard::blocks1010;

namespace {

const std::vector<CellPos>& CellsOf(std::string_view name) {
    // EXPECT is used because ASSERT needs a function that returns void. An unknown name fails the
    // test and yields a static empty list, so the returned reference stays valid after the call.
    const Shape* shape = ShapeByName(name);
    EXPECT_NE(shape, nullptr) << name;
    static const std::vector<CellPos> none;
    return shape ? shape->cells : none;
}

using Screen = std::array<std::array<engine::Vec2, kGridSize>, kGridSize>;

// Cell centres 64 pixels apart, the top-left one at (72, 900), rows running down the screen.
Screen PhoneCells() {
    Screen s;
    // Column 9 ends at x 72 + 576 = 648 and row 9 at y 900 - 576 = 324, since screen y grows
    // upward here.
    for (int r = 0; r < kGridSize; ++r)
        for (int c = 0; c < kGridSize; ++c)
            s[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = {72.0f + 64.0f * static_cast<float>(c),
                                                                             900.0f - 64.0f * static_cast<float>(r)};
    return s;
}

}  // namespace

TEST(Blocks1010Shapes, NineteenNamedShapesHeldHigherTheMoreRowsTheySpan) {
    ASSERT_EQ(Shapes().size(), 19u);
    std::set<std::string_view> names;
    for (const Shape& s : Shapes()) {
        SCOPED_TRACE(std::string(s.name));
        names.insert(s.name);
        std::set<std::pair<int, int>> distinct;
        int rows = 0;
        for (CellPos p : s.cells) {
            EXPECT_TRUE(p.row >= 0 && p.row < 5 && p.col >= 0 && p.col < 5);
            distinct.insert({p.row, p.col});
            rows = std::max(rows, p.row + 1);
        }
        EXPECT_EQ(distinct.size(), s.cells.size());
        // Rows count from zero, so the highest row plus one is the span: a flat bar is held at 0.2
        // and a five-high one at 0.4.
        EXPECT_FLOAT_EQ(s.lift, rows == 1 ? 0.2f : rows <= 3 ? 0.3f : 0.4f);
    }
    EXPECT_EQ(names.size(), 19u);
    EXPECT_EQ(CellsOf("prefab8").size(), 9u);
    // Offset (0, 0) is not among these cells, so an anchor may lie on a grid cell that the piece
    // leaves alone. The comparison also fixes the order of the list.
    EXPECT_EQ(CellsOf("prefab2_1"), (std::vector<CellPos>{{1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(ShapeByName("prefab9"), nullptr);
    EXPECT_EQ(SpriteNameOf(BoxType::TYPE6), "6");
}

TEST(Blocks1010Placement, APieceLandsOnlyWhenEveryCellFindsItsOwnEmptyCell) {
    const Grid1010 grid = GridOf(R"(
        ..........
        .3........)");
    struct Case {
        const char* what;
        std::vector<std::optional<CellPos>> nearest;
        bool lands;
    };
    const Case cases[] = {
        {"on empty cells", {CellPos{0, 0}, CellPos{0, 1}}, true},
        {"one cell beyond the edge", {CellPos{0, 9}, std::nullopt}, false},
        {"two cells nearest one grid cell", {CellPos{2, 2}, CellPos{2, 2}}, false},
        {"one cell on a block", {CellPos{1, 0}, CellPos{1, 1}}, false},
        {"a piece without cells", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto cells = PlacementCells(grid, c.nearest);
        // A mismatch must stop the test, because the optional is dereferenced below.
        ASSERT_EQ(cells.has_value(), c.lands);
        if (c.lands) {
            EXPECT_EQ(*cells, (std::vector<CellPos>{{0, 0}, {0, 1}}));
        }
    }
}

TEST(Blocks1010Placement, TheNearestCellIsFoundWithinAFewPixelsOfItsCentre) {
    const Screen cells = PhoneCells();
    struct Case {
        engine::Vec2 point;
        float screenWidth;
        std::optional<CellPos> cell;
    };
    // The reach grows with the screen width up to a cap. The second point is off by 20 both ways,
    // about 28 pixels, so (9, 9) is still found; the third lies 32 pixels from two centres.
    const Case cases[] = {
        {{72, 900}, 720, CellPos{0, 0}},
        {{72 + 64 * 9 + 20, 900 - 64 * 9 - 20}, 720, CellPos{9, 9}},
        {{104, 900}, 720, CellPos{0, 1}},       // halfway: the later cell wins
        {{72, 900 + 58}, 720, CellPos{0, 0}},   // a phone finds a cell nearer than 59 pixels
        {{72, 900 + 60}, 720, std::nullopt},    // above the top row
        {{72 - 99, 900}, 1536, CellPos{0, 0}},  // a tablet's limit of 126 pixels is cut to 100
        {{72 - 101, 900}, 1536, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y) + " on " + std::to_string(c.screenWidth));
        EXPECT_EQ(NearestCell(c.point, cells, c.screenWidth), c.cell);
    }
}

TEST(Blocks1010Placement, ThreeByThreeFitsOnlyOnAThreeByThreeHoleWithItsCornerAtZeroToSeven) {
    const auto& square = CellsOf("prefab8");
    Grid1010 empty;
    // A corner at 7 covers 7 to 9, the last grid cells; at 8 the shape would need index 10.
    EXPECT_TRUE(empty.FitsAt(square, {0, 0}));
    EXPECT_TRUE(empty.FitsAt(square, {7, 7}));
    EXPECT_FALSE(empty.FitsAt(square, {8, 0}));
    EXPECT_FALSE(empty.FitsAt(square, {0, 8}));
    EXPECT_FALSE(empty.FitsAt(square, {-1, 0}));

    Grid1010 corner = GridOf(R"(
        1111111111
        1111111111
        1111111111
        1111111111
        1111111111
        1111111111
        1111111111
        1111111...
        1111111...
        1111111...)");
    EXPECT_TRUE(corner.Fits(square));
    EXPECT_TRUE(corner.FitsAt(square, {7, 7}));
    // With its bottom right cell gone, the hole still takes shapes that leave that cell free, such
    // as the corner made of the top row and the left column.
    corner.Set({9, 9}, BoxType::TYPE2);
    EXPECT_FALSE(corner.Fits(square));
    EXPECT_TRUE(corner.Fits(CellsOf("prefab3")));
    EXPECT_TRUE(corner.Fits(CellsOf("prefab7_0")));  // the three-by-three corner turned the other way
    EXPECT_FALSE(corner.Fits(CellsOf("prefab7_1")));
}

TEST(Blocks1010Lines, FullRowsThenFullColumnsAreListedAndACrossingCellTwice) {
    const Grid1010 grid = GridOf(R"(
        .......1..
        .......2..
        .......3..
        .......4..
        1234561234
        .......5..
        .......6..
        .......1..
        .......2..
        .......3..)");
    const auto lines = grid.FullLines();
    // Row 4 fills entries 0 to 9 and column 7 entries 10 to 19, so (4, 7) stands at 7 and at 14
    // and scores twice.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(ClearScore(lines), 20);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(lines[static_cast<std::size_t>(k)], (CellPos{4, k}));
        EXPECT_EQ(lines[static_cast<std::size_t>(10 + k)], (CellPos{k, 7}));
    }
    const auto once = DistinctCells(lines);
    EXPECT_EQ(once.size(), 19u);
    EXPECT_EQ(std::count(once.begin(), once.end(), CellPos{4, 7}), 1);

    EXPECT_TRUE(GridOf("1111111110").FullLines().empty());
    const auto corners = GridOf(R"(
        1111111111
        1........1
        1........1
        1........1
        1........1
        1........1
        1........1
        1........1
        1........1
        1111111111)").FullLines();
    EXPECT_EQ(corners.size(), 40u);
    EXPECT_EQ(DistinctCells(corners).size(), 36u);

    // The plan of a clear keeps each listed cell's colour and empties only the full lines.
    const Grid1010 withStray = GridOf(std::string(".......1.5") + std::string(30, '.') + "1234561234");
    // The picture is 10 + 30 + 10 characters, so the full line is row 4, and entry 6 is its
    // seventh character, a 1.
    const ClearPlan plan = PlanClear(withStray);
    ASSERT_EQ(plan.lines.size(), 10u);
    EXPECT_EQ(plan.score, 10);
    EXPECT_EQ(plan.colours[6], BoxType::TYPE1);
    EXPECT_EQ(plan.after, GridOf(".......1.5"));
    EXPECT_TRUE(PlanClear(plan.after).lines.empty());
}

// A deal draws a template then a colour for each slot in turn, all from the source given.
TEST(Blocks1010Deal, ThreePiecesComeFromTheSeededSourceSlotBySlot) {
    // Equal seeds give equal sequences, so drawing in the same order predicts the deal. Swapping
    // the two draws below would pair the values wrongly.
    engine::Random random(5), same(5);
    const auto pieces = DealPieces(random, 19);
    for (const DealtPiece& piece : pieces) {
        EXPECT_EQ(piece.templateIndex, same.RangeInclusive(0, 18));
        EXPECT_EQ(static_cast<int>(piece.colour), same.RangeInclusive(1, kColourCount));
    }
}

TEST(Blocks1010EndTest, PiecesThatFitStayWhiteAndTheGameEndsWhenNoneFits) {
    const Grid1010 grid = GridOf(R"(
        1.1.1.1.1.
        .1.1.1.1.1
        1.1.1.1.1.
        .1.1.1.1.1
        1.1.1.1.1.
        .1.1.1.1.1
        1.1.1.1.1.
        .1.1.1.1.1
        1.1.1.1.1.
        .1.1.1.1.1)");
    const auto& dot = CellsOf("prefab0");
    const auto& pair = CellsOf("prefab1_0");
    const auto& bar = CellsOf("prefab6_1");

    // On a checkerboard no two empty cells share a side, so only the single block fits.
    EndTest t = RunEndTest(grid, {&pair, &dot, &bar});
    EXPECT_EQ(t.fits, (std::array<bool, 3>{false, true, false}));
    EXPECT_FALSE(t.over);

    // An empty slot is passed as nullptr and counts as not fitting; the two pieces left decide
    // that the game is over.
    t = RunEndTest(grid, {&pair, nullptr, &bar});
    EXPECT_EQ(t.fits, (std::array<bool, 3>{false, false, false}));
    EXPECT_TRUE(t.over);

    EXPECT_FALSE(RunEndTest(grid, {nullptr, nullptr, nullptr}).over);  // a deal is due, not the end
    EXPECT_FALSE(RunEndTest(Grid1010{}, {&bar, &bar, &bar}).over);
}
