/*
 * Runs the block game's moves on plain state: each move changes the grid, slots, score or counts
 * and returns what it did, for a view to play. Release is the centre: an applied tool and a
 * refresh also end in it, passing slot -1 to get the line clearing, the deal and the end test
 * without placing a piece. The rules themselves come from free functions such as PlanClear and
 * RunEndTest.
 */
#include "blocks1010/Game1010.h"

#include <algorithm>

#include "engine/Random.h"

namespace orchard::blocks1010 {

Game1010::Game1010(std::vector<std::vector<CellPos>> templateCells) : templates_(std::move(templateCells)) {}

// An index out of range, such as the -1 of a used slot, gives a shared empty list, so the
// reference is valid either way.
const std::vector<CellPos>& Game1010::CellsOf(int templateIndex) const {
    static const std::vector<CellPos> none;
    if (templateIndex < 0 || templateIndex >= templateCount()) return none;
    return templates_[static_cast<std::size_t>(templateIndex)];
}

std::array<DealtPiece, kSlotCount> Game1010::PrefabInit(engine::Random& random) {
    const auto dealt = DealPieces(random, templateCount());
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = {dealt[i].templateIndex, static_cast<int>(dealt[i].colour)};
    return dealt;
}

// The starting counts come from a default Counts; best is left alone and carries over to the new
// game.
std::array<DealtPiece, kSlotCount> Game1010::OnRestart(engine::Random& random) {
    const auto dealt = PrefabInit(random);
    const Counts fresh;
    Score = fresh.Score;
    RefreshTime = fresh.RefreshTime;
    RestartTime = fresh.RestartTime;
    delTime = fresh.delTime;
    addTime = fresh.addTime;
    grid = {};
    lost = false;
    toolType = toolsType::None;
    cashX = cashY = -1;
    return dealt;
}

void Game1010::Restore(const StoredGame& stored) {
    grid = stored.grid;
    slots = stored.slots;
    // Without stored counts the grid and slots are still taken, while the score and tool counts
    // keep their present values.
    if (!stored.counts) return;
    RestartTime = stored.counts->RestartTime;
    RefreshTime = stored.counts->RefreshTime;
    addTime = stored.counts->addTime;
    delTime = stored.counts->delTime;
    Score = stored.counts->Score;
}

EndTest Game1010::OnCheckIsEnd() const {
    std::array<const std::vector<CellPos>*, kSlotCount> waitingCells{};
    for (int i = 0; i < kSlotCount; ++i)
        if (waiting(i)) waitingCells[static_cast<std::size_t>(i)] = &CellsOf(slots[static_cast<std::size_t>(i)].prefabRandom);
    return RunEndTest(grid, waitingCells);
}

ReleasePlan Game1010::Release(engine::Random& random, int slot, const std::vector<std::optional<CellPos>>& nearest) {
    ReleasePlan plan;
    if (slot >= 0 && slot < kSlotCount && waiting(slot)) {
        SlotSave& piece = slots[static_cast<std::size_t>(slot)];
        plan.slot = slot;
        plan.colour = static_cast<BoxType>(piece.colour);
        plan.landed = PlacementCells(grid, nearest);
        if (plan.landed) {
            // The cells are set before PlanClear so that it sees the lines they complete.
            // Resetting the slot marks it used for the deal test below; piece refers to the slot
            // itself, so its colour had to be copied first.
            for (CellPos p : *plan.landed) grid.Set(p, plan.colour);
            piece = {};
        }
    }

    plan.clear = PlanClear(grid);
    if (!plan.clear.lines.empty()) {
        Score = AddScore(Score, plan.clear.score);
        grid = plan.clear.after;
    }

    if (std::all_of(slots.begin(), slots.end(), [](const SlotSave& s) { return s.used(); })) plan.dealt = PrefabInit(random);

    // Tested after clearing and dealing, so that freed cells and new pieces both count before the
    // game is lost.
    plan.end = OnCheckIsEnd();
    if (plan.end.over) {
        lost = true;
        KeepBest();
    }
    plan.lost = lost;
    return plan;
}

std::optional<std::pair<std::array<DealtPiece, kSlotCount>, ReleasePlan>> Game1010::Refresh(engine::Random& random) {
    if (RefreshTime <= 0) return std::nullopt;
    --RefreshTime;
    auto dealt = PrefabInit(random);
    return std::pair{dealt, Release(random, -1, {})};
}

// Relies on template 0 being the single block: the grid stays as it is and no end test runs here.
std::optional<std::array<DealtPiece, kSlotCount>> Game1010::ReLife(engine::Random& random) {
    if (RestartTime <= 0) return std::nullopt;
    --RestartTime;
    std::array<DealtPiece, kSlotCount> pieces{};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        pieces[i] = {0, static_cast<BoxType>(random.RangeInclusive(1, kColourCount))};
        slots[i] = {0, static_cast<int>(pieces[i].colour)};
    }
    lost = false;
    return pieces;
}

bool Game1010::StartTool(toolsType type) {
    if (type == toolsType::del ? !CanDelete() : type == toolsType::add ? addTime <= 0 : true) return false;
    toolType = type;
    cashX = cashY = -1;
    return true;
}

ToolPress Game1010::PressInToolMode(engine::Random& random, CellPos cell) {
    ToolPress press;
    press.cell = cell;
    if (toolType == toolsType::None || !Grid1010::Inside(cell.row, cell.col)) return press;
    const bool wanted = toolType == toolsType::del ? grid.Filled(cell) : !grid.Filled(cell);
    if (!wanted) return press;
    if (cashX == -1 || cashY == -1) {
        cashX = cell.row;
        cashY = cell.col;
        press.kind = ToolPress::Kind::Remembered;
        return press;
    }
    // With (2,3) remembered, a press on (5,3) shares its column and is applied to (5,3), while
    // (5,4) is ignored and (2,3) stays remembered. The remembered cell itself is not changed,
    // unless it is the one pressed again.
    if (cell.row != cashX && cell.col != cashY) return press;
    if (toolType == toolsType::del) {
        grid.Set(cell, BoxType::NONE);
        delTime = std::max(0, delTime - 1);
    } else {
        grid.Set(cell, BoxType::TYPE1);
        addTime = std::max(0, addTime - 1);
    }
    // Read before the release step, which may clear this cell again with a full line.
    press.put = grid.At(cell);
    cashX = cashY = -1;
    toolType = toolsType::None;
    press.kind = ToolPress::Kind::Applied;
    press.release = Release(random, -1, {});
    return press;
}

bool Game1010::KeepBest() {
    if (Score <= best) return false;
    best = Score;
    return true;
}

StoredTexts Game1010::ToSave() const {
    return {GridToText(grid), SlotsToText(slots), CountsToText(counts())};
}

}  // namespace orchard::blocks1010
