/*
 * Drives the block game's model directly, with no scene or screen, and checks both the plans it
 * returns and the state it leaves. A test sets up a board and three pieces through GameWith, turns
 * an anchor cell into the cells under a piece with Over, and hands these to Release, which covers
 * landing, clearing, dealing and the end test. Where pieces are dealt at random, a second
 * generator in the same state replays the draws to give the expected result. The later tests cover
 * the tools, the rewards and the stored texts.
 */
#include <gtest/gtest.h>

#include "blocks1010/GridPicture.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "blocks1010/Game1010.h"
#include "blocks1010/SavedGame1010.h"
#include "engine/Random.h"

using namespace orchard::blocks1010;

namespace {

// Keeps the order of Shapes(), so an index from IndexOf is also the template index in a game built
// on these cells.
std::vector<std::vector<CellPos>> TableCells() {
    std::vector<std::vector<CellPos>> cells;
    for (const Shape& s : Shapes()) cells.push_back(s.cells);
    return cells;
}

int IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < Shapes().size(); ++i)
        if (Shapes()[i].name == name) return static_cast<int>(i);
    // An unknown name marks the test as failed but does not stop it; it goes on with shape 0.
    ADD_FAILURE() << name;
    return 0;
}

// A game on the table's shapes with `grid` and the named pieces in colours 1, 2, 3.
Game1010 GameWith(const Grid1010& grid, std::array<const char*, kSlotCount> pieces) {
    Game1010 game(TableCells());
    engine::Random random(1);
    // The restart has to come first: it deals pieces and empties the grid, so it would overwrite
    // the board and slots set below.
    game.OnRestart(random);
    game.grid = grid;
    // Slot i gets colour i + 1, so a piece dropped from slot 0 lands as TYPE1. A nullptr gives a
    // default SlotSave, which counts as already used.
    for (int i = 0; i < kSlotCount; ++i)
        game.slots[static_cast<std::size_t>(i)] = pieces[static_cast<std::size_t>(i)] ? SlotSave{IndexOf(pieces[static_cast<std::size_t>(i)]), i + 1} : SlotSave{};
    return game;
}

// The nearest cells a piece finds when its anchor lies over `anchor`, as a drop without a screen.
std::vector<std::optional<CellPos>> Over(const Game1010& game, int slot, CellPos anchor) {
    // Holds one entry for each cell of the piece, in the order of CellsOf; a cell off the grid
    // stays in the list as nullopt.
    std::vector<std::optional<CellPos>> nearest;
    for (CellPos o : game.CellsOf(game.slots[static_cast<std::size_t>(slot)].prefabRandom)) {
        const CellPos p{anchor.row + o.row, anchor.col + o.col};
        nearest.push_back(Grid1010::Inside(p.row, p.col) ? std::optional{p} : std::nullopt);
    }
    return nearest;
}

}  // namespace

TEST(Blocks1010Game, ANewGameDealsFirstFromTheSeedThenStartsEmptyWithTheNewGameCounts) {
    Game1010 game(TableCells());
    // Leftovers of an earlier, lost game, so that the checks below show the restart resetting
    // them.
    game.Score = 70;
    game.RefreshTime = 0;
    game.grid = kCross;
    game.lost = true;
    // Equal seeds let `same` replay the deal; equal next draws afterwards show that both consumed
    // the same amount.
    engine::Random random(42), same(42);
    const auto dealt = game.OnRestart(random);
    const auto expected = DealPieces(same, 19);
    for (std::size_t i = 0; i < dealt.size(); ++i) {
        EXPECT_EQ(dealt[i].templateIndex, expected[i].templateIndex);
        EXPECT_EQ(dealt[i].colour, expected[i].colour);
        EXPECT_EQ(game.slots[i], (SlotSave{expected[i].templateIndex, static_cast<int>(expected[i].colour)}));
    }
    EXPECT_EQ(random.Next(), same.Next());  // nothing else drawn
    EXPECT_EQ(game.grid, Grid1010{});
    EXPECT_EQ(game.counts(), Counts{});
    EXPECT_FALSE(game.lost);
}

TEST(Blocks1010Game, ADropThatCompletesARowAndAColumnLandsClearsAndScoresBothLines) {
    Game1010 game = GameWith(kCross, {"prefab0", "prefab0", "prefab8"});
    game.Score = 7;
    engine::Random random(1);
    const ReleasePlan plan = game.Release(random, 0, Over(game, 0, {4, 7}));
    ASSERT_TRUE(plan.landed);
    EXPECT_EQ(*plan.landed, (std::vector<CellPos>{{4, 7}}));
    EXPECT_EQ(plan.colour, BoxType::TYPE1);
    // Row 4 and column 7 have 19 distinct cells, but the crossing is listed with both lines: 10 +
    // 10 = 20. The score counts it twice as well, hence 7 + 20 = 27.
    EXPECT_EQ(plan.clear.lines.size(), 20u);
    EXPECT_EQ(plan.clear.colours[7], BoxType::TYPE1);  // the crossing had the dropped block's colour
    EXPECT_EQ(game.Score, 27);
    EXPECT_EQ(game.grid, Grid1010{});
    EXPECT_TRUE(game.slots[0].used());
    // Two slots still hold pieces, so no new ones are due.
    EXPECT_FALSE(plan.dealt);
    EXPECT_FALSE(plan.end.over);
}

TEST(Blocks1010Game, ARejectedDropChangesNothingButTheEndTestStillRuns) {
    struct Case {
        const char* what;
        CellPos anchor;
    };
    for (const Case& c : {Case{"past the right edge", {0, 8}}, Case{"on a block", {0, 0}}}) {
        SCOPED_TRACE(c.what);
        // At {0, 0} the anchor cell itself is empty; the pair is refused there because its second
        // cell, (0,1), is filled.
        Game1010 game = GameWith(kSingleOnly, {"prefab1_0", "prefab3", nullptr});
        engine::Random random(1);
        const ReleasePlan plan = game.Release(random, 0, Over(game, 0, c.anchor));
        EXPECT_EQ(plan.slot, 0);
        EXPECT_FALSE(plan.landed);
        EXPECT_EQ(game.grid, kSingleOnly);
        EXPECT_FALSE(game.slots[0].used());
        // Neither piece fits anywhere: the game is over although nothing was placed.
        EXPECT_TRUE(plan.end.over);
        EXPECT_TRUE(game.lost);
    }
}

TEST(Blocks1010Game, PlacingTheThirdPieceDealsBeforeTheEndTestAndLosingKeepsTheBetterScore) {
    Game1010 game = GameWith(kSingleOnly, {nullptr, nullptr, "prefab0"});
    game.best = 350;
    game.Score = 500;
    // `same` can predict the new pieces only as long as Release draws nothing before it deals.
    engine::Random random(3), same(3);
    const ReleasePlan plan = game.Release(random, 2, Over(game, 2, {0, 0}));
    ASSERT_TRUE(plan.landed);
    ASSERT_TRUE(plan.dealt);
    const auto expected = DealPieces(same, 19);
    for (std::size_t i = 0; i < kSlotCount; ++i) EXPECT_EQ(game.slots[i].prefabRandom, expected[i].templateIndex);
    // The end test is of the new pieces.
    const EndTest fresh = game.OnCheckIsEnd();
    EXPECT_EQ(plan.end.fits, fresh.fits);
    EXPECT_EQ(plan.end.over, fresh.over);

    // Losing with 500 over a best of 350 keeps 500; losing with 200 keeps 500.
    struct Case {
        int score, bestBefore, bestAfter;
    };
    for (const Case& c : {Case{500, 350, 500}, Case{200, 500, 500}}) {
        SCOPED_TRACE(c.score);
        Game1010 lost = GameWith(kSingleOnly, {"prefab0", "prefab1_0", "prefab3"});
        lost.best = c.bestBefore;
        lost.Score = c.score;
        // The single block fills (0,0) but completes nothing, as (0,5) and (5,0) are still empty.
        // The score therefore stays as set, and the two pieces left fit nowhere; the used slot
        // reports false in `fits` too.
        const ReleasePlan end = lost.Release(random, 0, Over(lost, 0, {0, 0}));
        ASSERT_TRUE(end.end.over);
        EXPECT_EQ(end.end.fits, (std::array<bool, 3>{false, false, false}));
        EXPECT_TRUE(end.lost);
        EXPECT_EQ(lost.best, c.bestAfter);
    }
}

TEST(Blocks1010Game, ToolModeRemembersTheFirstValidPressAndAppliesOnlyInItsRowOrColumn) {
    const Grid1010 grid = GridOf(R"(
        ..........
        ..........
        ..........
        ...4.4....
        ..........
        ..........
        ...4..4...)");
    Game1010 game = GameWith(grid, {"prefab0", "prefab0", "prefab0"});
    engine::Random random(1);
    EXPECT_EQ(game.PressInToolMode(random, {3, 3}).kind, ToolPress::Kind::Ignored);  // no tool mode yet
    ASSERT_TRUE(game.StartTool(toolsType::del));
    struct Step {
        CellPos cell;
        ToolPress::Kind kind;
    };
    // The steps run in order on one game, and the last two are judged against the remembered cell
    // (3,3).
    const Step steps[] = {
        {{4, 4}, ToolPress::Kind::Ignored},     // empty: nothing to delete
        {{3, 3}, ToolPress::Kind::Remembered},
        {{6, 6}, ToolPress::Kind::Ignored},     // neither its row nor its column
        {{6, 3}, ToolPress::Kind::Applied},     // its column: the pressed cell goes
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.cell.row) + "," + std::to_string(s.cell.col));
        EXPECT_EQ(game.PressInToolMode(random, s.cell).kind, s.kind);
    }
    EXPECT_EQ(game.grid.At({6, 3}), BoxType::NONE);
    // The remembered cell only picks the row and column; it is not deleted itself.
    EXPECT_EQ(game.grid.At({3, 3}), BoxType::TYPE4);
    // A new game has two deletes, and applying one also ends the tool mode and forgets the
    // remembered cell.
    EXPECT_EQ(game.delTime, 1);
    EXPECT_EQ(game.toolType, toolsType::None);
    EXPECT_EQ(game.cashX, -1);

    // Adding the last block of a row fills it with the first colour, and the row clears.
    Game1010 adding = GameWith(GridOf("111111111."), {"prefab0", "prefab0", "prefab0"});
    ASSERT_TRUE(adding.StartTool(toolsType::add));
    EXPECT_EQ(adding.PressInToolMode(random, {0, 0}).kind, ToolPress::Kind::Ignored);  // filled
    EXPECT_EQ(adding.PressInToolMode(random, {0, 9}).kind, ToolPress::Kind::Remembered);
    // The remembered cell lies in its own row and column, so pressing it a second time applies the
    // tool.
    const ToolPress press = adding.PressInToolMode(random, {0, 9});
    ASSERT_EQ(press.kind, ToolPress::Kind::Applied);
    EXPECT_EQ(press.put, BoxType::TYPE1);
    EXPECT_EQ(press.release.clear.lines.size(), 10u);
    EXPECT_EQ(adding.Score, 10);
    EXPECT_EQ(adding.addTime, 1);

    // No tool without its count, nor a delete with nothing to delete.
    Game1010 empty = GameWith(Grid1010{}, {"prefab0", "prefab0", "prefab0"});
    EXPECT_FALSE(empty.StartTool(toolsType::del));
    empty.addTime = 0;
    EXPECT_FALSE(empty.StartTool(toolsType::add));
}

TEST(Blocks1010Game, RewardsSpendTheirCountRefreshDealsAndReviveGivesThreeSingleBlocks) {
    Game1010 game = GameWith(kSingleOnly, {"prefab0", "prefab1_0", "prefab3"});
    engine::Random random(9);
    ASSERT_TRUE(game.Release(random, 0, Over(game, 0, {0, 0})).end.over);
    // Copied after the losing drop, so that it stands exactly where ReLife starts drawing.
    engine::Random same = random;

    const auto revived = game.ReLife(random);
    ASSERT_TRUE(revived);
    EXPECT_FALSE(game.lost);
    EXPECT_EQ(game.RestartTime, 0);
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        EXPECT_EQ(game.slots[i].prefabRandom, 0);
        // The shape is fixed and takes no draw; a revival draws just one colour a slot, in slot
        // order. Any extra draw would shift the later colours.
        EXPECT_EQ(game.slots[i].colour, same.RangeInclusive(1, kColourCount));
    }
    // The board is kept, and gaps such as (0,5) still take a single block.
    EXPECT_FALSE(game.OnCheckIsEnd().over);
    EXPECT_FALSE(game.ReLife(random));  // none left

    Game1010 fresh = GameWith(Grid1010{}, {"prefab0", nullptr, nullptr});
    // A new game has two refreshes, which leave 1 and then 0; the third is refused below. Slots
    // already used are filled again as well.
    for (int left : {1, 0}) {
        const auto refreshed = fresh.Refresh(random);
        ASSERT_TRUE(refreshed);
        EXPECT_EQ(fresh.RefreshTime, left);
        for (const SlotSave& s : fresh.slots) EXPECT_FALSE(s.used());
        EXPECT_FALSE(refreshed->second.dealt);
    }
    EXPECT_FALSE(fresh.Refresh(random));
}

TEST(Blocks1010Game, TheSaveIsWrittenFromTheModelAndRestoresTheSameGame) {
    Game1010 game = GameWith(GridOf("1.........\n.2........"), {"prefab2_1", nullptr, "prefab5_1"});
    game.slots[0].colour = 2;
    // Replaces the piece and colour from GameWith, so the text expected below ends in 12&6.
    game.slots[2] = {12, 6};
    game.Score = 130;
    const StoredTexts texts = game.ToSave();
    // Each slot is written as @shape&colour, and a used one as -1&0. In the counts, the score
    // comes last, after the rewards left.
    EXPECT_EQ(texts.slots, "@" + std::to_string(IndexOf("prefab2_1")) + "&2@-1&0@12&6");
    EXPECT_EQ(texts.counts, "1@2@2@2@130");

    const auto read = ReadStoredGame(texts, game.templates());
    ASSERT_TRUE(read) << read.error;
    Game1010 again(TableCells());
    engine::Random random(1);
    // Deals other pieces first, so the equal slots below must come from Restore.
    again.OnRestart(random);
    again.Restore(*read.value);
    EXPECT_EQ(again.grid, game.grid);
    EXPECT_EQ(again.slots, game.slots);
    EXPECT_EQ(again.counts(), game.counts());

    // Without stored counts the new game's counts and score stay.
    Game1010 noCounts(TableCells());
    noCounts.OnRestart(random);
    noCounts.Restore({game.grid, game.slots, std::nullopt});
    EXPECT_EQ(noCounts.counts(), Counts{});
}
