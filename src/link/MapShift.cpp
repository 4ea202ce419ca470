/*
 * Carries out the board's shift as set by the level's move type. DoMove clears the reports of the
 * last move and hands over to Shift, which packs lines of cells, adds waiting slots, or does the
 * first and then the second. Packing and adding both end in MoveSlot, which carries a slot's
 * contents while the cells themselves stay put. Waiting slots leave SlotsAdd in index order,
 * tracked by RemainingWait. Each Shift ends by searching for a linkable pair and shuffling while
 * none is found, up to a limit.
 */
#include <optional>
#include <string>
#include <vector>

#include "link/BoardView.h"
#include "link/Map.h"
#include "link/ShiftWalks.h"

namespace orchard {

namespace {


const std::vector<std::int32_t>& SequenceOf(const LevelData& data) {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::vector<std::int32_t> kNone;
    return data.Sequence ? *data.Sequence : kNone;
}

}  // namespace

void Map::DoMove() {
    // Cleared here and not in Shift, which calls itself for combined types: the shuffle count adds
    // up over both passes, and an error from the inner pass must still be readable in the outer
    // one.
    lastShuffles = 0;
    lastMoveStuck = false;
    lastShiftError.clear();
    Shift();
}

void Map::Shift() {
    const MoveType type = data_.MoveType;
    const MoveType base = BaseOf(type);
    // PackLines reads the type from data_, so the base is written there for the inner call and put
    // back afterwards; without that the level would lose its adding step from the next move on.
    if (base != type) {
        // The base pattern runs as a whole shift of its own, its pair check included.
        data_.MoveType = base;
        Shift();
        data_.MoveType = type;
        if (lastShiftError.empty()) {
            if (type == MoveType::DownAdd2)
                DropIntoColumns(2);
            else if (type == MoveType::SequenceAdd)
                FillSequence();
            else
                FillInOrder();
        }
    } else if (type == MoveType::NoneAdd1 || type == MoveType::NoneAdd2) {
        AddAtRandomCells(type == MoveType::NoneAdd1 ? 1 : 2);
    } else {
        PackLines();
    }
    EnsureLinkable();
}

void Map::PackLines() {
    const int X = data_.XMax;
    const int Y = data_.YMax;
    const ShiftPlan plan = PlanShift(data_.MoveType, X, Y, SequenceOf(data_), data_.SequenceLength);
    if (!plan.ok()) {
        // A walk that leaves the grid moves nothing at all rather than half the board.
        lastShiftError = plan.error;
        if (view_) view_->Error("shift stopped: " + plan.error);
        return;
    }
    for (const ShiftLine& line : plan.lines) {
        // d is the next cell to fill and never passes k, so the destination is either empty from
        // the start or already vacated. With cells empty, A, empty, B, A goes from 1 to 0 and B
        // from 3 to 1, their order kept.
        std::size_t d = 0;
        for (std::size_t k = 0; k < line.cells.size(); ++k) {
            const GridCell from = line.cells[k];
            Slot* s = GetSlot(from.x, from.y);
            if (!s || !s->occupied()) continue;
            if (k != d) {
                const GridCell to = line.cells[d];
                Slot* dest = GetSlot(to.x, to.y);
                if (!dest) continue;
                Slot* via = nullptr;
                if (std::optional<GridCell> corner = CornerOf(line.corner, from, to, X, Y))
                    via = GetSlot(corner->x, corner->y);
                MoveSlot(*s, *dest, 0.5f, via);
            }
            ++d;
        }
    }
}

void Map::MoveSlot(Slot& s, Slot& s_d, float dt, Slot* via) {
    // Moving a slot onto itself would end with its contents wiped below.
    if (&s == &s_d) return;
    s_d.status = s.status;
    s_d.isSpecial = s.isSpecial;
    s_d.Fruit = s.Fruit;
    s_d.Seg = s.Seg;

    // The view is told while both slots still hold the contents; the source is emptied only
    // afterwards.
    if (view_) view_->Moved(s, s_d, dt, via);

    s.Fruit = nullptr;
    s.Seg = nullptr;
    s.status = Slot::kEmpty;
    s.isSpecial = Slot::kPlain;
    if (selection && selection->Selected() == &s) selection->SetSelected(&s_d);
}

void Map::AddWaiting(Slot& cell, bool grow) {
    // Needs RemainingWait above 0, which callers check. With 5 in total and 3 remaining, the next
    // one is index 2.
    Slot& w = SlotsAdd[static_cast<std::size_t>(TotalWait - RemainingWait)];
    --RemainingWait;
    // Read before the move, because MoveSlot empties the waiting slot.
    const bool stake = w.isStake();
    if (view_) view_->Entering(*this, w, cell, grow);
    MoveSlot(w, cell, 1.0f, nullptr);
    // A stake that enters is no fruit to remove.
    if (!stake) ++remainingBlocks;
}

void Map::FillInOrder() {
    // Slots run row by row from y = 0, so lower rows fill first.
    for (Slot& cell : Slots) {
        if (!HasWaiting()) return;
        if (!cell.occupied()) AddWaiting(cell, false);
    }
}

void Map::FillSequence() {
    const ShiftPlan plan =
        PlanShift(MoveType::Sequence, data_.XMax, data_.YMax, SequenceOf(data_), data_.SequenceLength);
    if (!plan.ok()) return;
    for (const ShiftLine& line : plan.lines)
        for (const GridCell c : line.cells) {
            if (!HasWaiting()) return;
            Slot* cell = GetSlot(c.x, c.y);
            if (cell && !cell->occupied()) AddWaiting(*cell, false);
        }
}

void Map::DropIntoColumns(int count) {
    const int X = data_.XMax;
    const int Y = data_.YMax;
    auto lowestEmpty = [&](int x) -> Slot* {
        for (int y = 0; y < Y; ++y)
            if (Slot* s = GetSlot(x, y); !s->occupied()) return s;
        return nullptr;
    };
    for (int i = 0; i < count && HasWaiting(); ++i) {
        // Redraw until a column has room; a full grid has none, so nothing drops.
        bool room = false;
        for (int x = 0; x < X && !room; ++x) room = lowestEmpty(x) != nullptr;
        if (!room) return;
        // Full columns are drawn too and simply drawn again; the room check above guarantees that
        // this loop can end.
        for (;;) {
            if (Slot* cell = lowestEmpty(random_.RangeInclusive(0, X - 1))) {
                AddWaiting(*cell, false);
                break;
            }
        }
    }
}

void Map::AddAtRandomCells(int count) {
    const int cells = static_cast<int>(Slots.size());
    for (int i = 0; i < count; ++i) {
        // The first pass draws a cell even when nothing waits, which still advances the random
        // generator.
        if (i > 0 && !HasWaiting()) return;
        // Redraw until the cell is empty; a full grid has none, so nothing is drawn.
        bool room = false;
        for (const Slot& s : Slots) room = room || !s.occupied();
        if (!room) return;
        Slot* cell = nullptr;
        do {
            cell = &Slots[static_cast<std::size_t>(random_.RangeInclusive(0, cells - 1))];
        } while (cell->occupied());
        if (HasWaiting()) AddWaiting(*cell, true);
    }
}

void Map::EnsureLinkable() {
    lastMoveStuck = true;
    // Searching comes before shuffling, so a board that already has a pair is left as it is.
    for (int i = 0; i < kMaxShuffles; ++i) {
        if (FindCanLink()) {
            lastMoveStuck = false;
            break;
        }
        if (i == 0 && view_) view_->ShuffleBegins(*this);
        ShuffleContents();
        ++lastShuffles;
    }
    if (lastShuffles > 0 && view_) view_->ShuffleEnded(*this);
}

}  // namespace orchard
