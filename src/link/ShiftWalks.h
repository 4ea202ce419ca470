#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/MoveType.h"

namespace orchard {

struct GridCell {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(GridCell, GridCell) = default;
};

// How a content that changes both row and column on its way travels: straight, or through a
// corner chosen by the rule of the snake or spiral it belongs to.
enum class CornerRule { Straight, Zigzag, RollIn, RollOut };

// One line of cells to pack, listed from the end the fruits move toward.
struct ShiftLine {
    std::vector<GridCell> cells;
    CornerRule corner = CornerRule::Straight;
};

// The lines a pattern packs after a link, or why the pattern cannot run on this board.
struct ShiftPlan {
    std::vector<ShiftLine> lines;
    std::string error;
    bool ok() const { return error.empty(); }
};

// The lines of the base pattern of `type` on an X by Y board (the add patterns give those of
// their base: DownAdd and DownAdd2 the Down lines, ZigzagAdd the Zigzag walk, RollInAdd the
// RollIn spiral, SequenceAdd the Sequence list; None, Round, NoneAdd1 and NoneAdd2 give none).
// A walk that would leave the grid or visit a cell twice is an error, never a partial plan.
ShiftPlan PlanShift(MoveType type, int X, int Y, const std::vector<std::int32_t>& sequence, int sequenceLength);

// The pattern an add pattern runs before it adds fruits; the pattern itself for any other.
MoveType BaseOf(MoveType type);

// The corner cell a content passes moving from `source` to `dest` under `rule`; none when
// the rule is Straight or the two cells share a row or a column.
std::optional<GridCell> CornerOf(CornerRule rule, GridCell source, GridCell dest, int X, int Y);

// Whether the inward spiral of RollIn (and RollInAdd) covers an X by Y board, each cell once.
bool IsRollInSize(int X, int Y);

// Whether the outward spiral of RollOut covers an X by Y board: two or more columns, or one cell.
bool IsRollOutSize(int X, int Y);

// The cell a Sequence entry names on a board of Y rows: column entry mod 10, row Y - 1 -
// entry div 10 (the tens count rows from the top). Entries must not be negative.
GridCell SequenceCell(std::int32_t entry, int Y);

}  // namespace orchard
