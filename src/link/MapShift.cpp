/*
 * Rearranges the board after a link: packs the tiles along the walks of the level's move pattern,
 * brings in waiting tiles for the patterns that add some, then shuffles while no pair can be
 * linked. Move waits and hands over to DoMove, which clears the last shift's results and calls
 * Shift; Shift chooses between packing and filling and ends in EnsureLinkable. Packing and filling
 * both go through MoveSlot, which rewrites the slots at once and leaves the tweens to catch up, so
 * the next step can rely on the slots without waiting for an animation.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "link/FruitItem.h"
#include "link/Map.h"
#include "link/ShiftWalks.h"

namespace orchard {

namespace {


const std::vector<std::int32_t>& SequenceOf(const LevelData& data) {
    static const std::vector<std::int32_t> kNone;
    return data.Sequence ? *data.Sequence : kNone;
}

}  // namespace

engine::Routine Map::Move() {
    // The routine holds its own share of the flag, so the flag can still be read after the wait
    // even if the map is gone. No member may be touched before that check.
    const std::shared_ptr<bool> alive = alive_;
    co_await engine::Seconds(0.4);
    if (!*alive) co_return;  // the level ended or restarted while the shift waited
    DoMove();
    if (selection)
        if (Slot* selected = selection->Selected()) selection->PlaceMarker(*selected);
}

void Map::DoMove() {
    // Reset here and not in Shift, because Shift can call itself and lastShuffles adds up the
    // shuffles of both passes.
    lastShuffles = 0;
    lastMoveStuck = false;
    lastShiftError.clear();
    Shift();
}

void Map::Shift() {
    const MoveType type = data_.MoveType;
    const MoveType base = BaseOf(type);
    if (base != type) {
        // The base pattern runs as a whole shift of its own, its pair check included.
        data_.MoveType = base;
        // PackLines and the nested call read the pattern from data_, so it is swapped for this
        // call and put back before filling. The recursion ends at a pattern that is its own base.
        // The nested call may already shuffle; the outer one checks again after the new tiles are
        // in.
        Shift();
        data_.MoveType = type;
        // A failed walk has moved nothing, so no new tiles enter either.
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
        engine_.log().Error("shift stopped: " + plan.error);
        return;
    }
    for (const ShiftLine& line : plan.lines) {
        // d is the next place to fill and k the cell being read, so d never passes k. With cells 1
        // and 3 of a line occupied, their tiles go to 0 and 1 and d ends at 2; the order along the
        // line is kept.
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

// Hands the whole content of s to s_d and empties s. What s_d held is overwritten, so the target
// has to be empty. dt is halved: a straight pack with 0.5 travels for 0.25 seconds, an entering
// tile with 1.0 for 0.5.
void Map::MoveSlot(Slot& s, Slot& s_d, float dt, Slot* via) {
    if (&s == &s_d) return;
    s_d.status = s.status;
    s_d.isSpecial = s.isSpecial;
    s_d.Fruit = s.Fruit;
    s_d.Seg = s.Seg;

    const double t = dt * 0.5;
    auto travel = [&](engine::GameObject* object) {
        if (!object) return;
        if (via) {
            engine_.tweens().MoveTo(*object, via->Position, t * 0.2);
            engine_.tweens().MoveTo(*object, s_d.Position, t * 0.5).Delay(t * 0.1);
        } else {
            engine_.tweens().MoveTo(*object, s_d.Position, t);
        }
    };
    FruitItem* fruit = s_d.Fruit.get();
    travel(fruit ? &fruit->gameObject() : nullptr);
    travel(s_d.Seg.get());

    // A move by an odd number of cells lands the tile on the other checkerboard colour.
    if ((s.X + s.Y + s_d.X + s_d.Y) % 2 != 0)
        if (engine::GameObject* seg = s_d.Seg.get())
            if (auto* animator = seg->GetComponent<engine::Animator>()) {
                const bool grass = s_d.isSpecial == Slot::kGrass;
                if ((s_d.X + s_d.Y) % 2 != 0)
                    animator->Play(grass ? "ToSeg1Grass" : "ToSeg1");
                else
                    animator->Play(grass ? "ToSeg2Grass" : "ToSeg2");
            }

    // Cleared last, since the steps above still read s. The selection follows the tile, so a
    // chosen fruit stays chosen in its new cell.
    s.Fruit = nullptr;
    s.Seg = nullptr;
    s.status = Slot::kEmpty;
    s.isSpecial = Slot::kPlain;
    if (selection && selection->Selected() == &s) selection->SetSelected(&s_d);
}

// Needs HasWaiting to be true. Waiting tiles leave from the front: with TotalWait 10, the first
// call takes index 0 and the next index 1.
void Map::AddWaiting(Slot& cell, bool grow) {
    Slot& w = SlotsAdd[static_cast<std::size_t>(TotalWait - RemainingWait)];
    --RemainingWait;
    // Read before MoveSlot resets w.
    const bool stake = w.isStake();
    engine::GameObject* fruit = w.Fruit ? &w.Fruit->gameObject() : nullptr;
    engine::GameObject* seg = w.Seg.get();
    const engine::Vec2 start = grow ? cell.Position : cell.Position + engine::Vec2{0, 10};
    if (fruit) fruit->SetWorldPosition(start);
    if (seg) seg->SetWorldPosition(start);
    if (grow && fruit) {
        // From a tenth of its size to the size of its cell (a scale in the fruit layer's terms).
        fruit->SetWorldScale({CellScale(), CellScale()});
        const engine::Vec2 full = fruit->localScale;
        fruit->localScale = full * 0.1f;
        engine_.tweens().ScaleTo(*fruit, full, 0.5);
    }
    MoveSlot(w, cell, 1.0f, nullptr);
    // A stake that enters is no fruit to remove.
    if (!stake) ++remainingBlocks;
}

void Map::FillInOrder() {
    for (Slot& cell : Slots) {
        if (!HasWaiting()) return;
        if (!cell.occupied()) AddWaiting(cell, false);
    }
}

// Asks for the plain Sequence walk, because data_ holds SequenceAdd again at this point. Free
// cells fill in walk order.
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
        for (;;) {
            if (Slot* cell = lowestEmpty(engine_.random().RangeInclusive(0, X - 1))) {
                AddWaiting(*cell, false);
                break;
            }
        }
    }
}

void Map::AddAtRandomCells(int count) {
    const int cells = static_cast<int>(Slots.size());
    for (int i = 0; i < count; ++i) {
        // The first pass draws a cell even with nothing waiting, which uses up random numbers but
        // places nothing.
        if (i > 0 && !HasWaiting()) return;
        // Redraw until the cell is empty; a full grid has none, so nothing is drawn.
        bool room = false;
        for (const Slot& s : Slots) room = room || !s.occupied();
        if (!room) return;
        Slot* cell = nullptr;
        do {
            cell = &Slots[static_cast<std::size_t>(engine_.random().RangeInclusive(0, cells - 1))];
        } while (cell->occupied());
        if (HasWaiting()) AddWaiting(*cell, true);
    }
}

void Map::EnsureLinkable() {
    lastMoveStuck = true;
    std::vector<FruitItem*> before;
    for (int i = 0; i < kMaxShuffles; ++i) {
        if (FindCanLink()) {
            lastMoveStuck = false;
            break;
        }
        // Taken once, before the first shuffle. A board that is linkable at once leaves the list
        // empty and skips SendFruitsHome.
        if (i == 0) before = FruitsOnGrid();
        ShuffleContents();
        ++lastShuffles;
    }
    if (!before.empty()) SendFruitsHome(before);
}

}  // namespace orchard
