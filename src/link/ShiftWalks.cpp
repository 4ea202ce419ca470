/*
 * Turns a movement pattern and a board size into ordered lists of cells, each beginning at the end
 * the contents move toward. PlanShift checks the pattern and the board, reduces add patterns to
 * their base, then builds straight lines, snakes, spirals or a listed sequence. Spirals are walked
 * cell by cell through Walk, which records the first bad step, so the size checks and the planner
 * get the same answer from the same code. CornerOf works apart from this, choosing a bend from the
 * rule stored with a line and from the source position. Row 0 is the bottom row throughout.
 */
#include "link/ShiftWalks.h"

#include <cstddef>
#include <utility>

#include "link/LevelData.h"

namespace orchard {

namespace {

enum class Heading { Up, Down, Left, Right };

GridCell Step(GridCell cell, Heading heading) {
    switch (heading) {
        case Heading::Up: return {cell.x, cell.y + 1};
        case Heading::Down: return {cell.x, cell.y - 1};
        case Heading::Left: return {cell.x - 1, cell.y};
        case Heading::Right: return {cell.x + 1, cell.y};
    }
    return cell;
}

std::string CellsText(std::size_t count) { return std::to_string(count) + (count == 1 ? " cell" : " cells"); }

std::string CellText(GridCell cell) { return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")"; }

// A value that has no name is printed as its number, so an error about an unknown pattern still
// says which value came in.
std::string PatternText(MoveType type) {
    const auto name = MoveTypeName(type);
    if (!name.empty()) return std::string(name);
    return "MoveType " + std::to_string(static_cast<std::int32_t>(type));
}

// The message names the pattern asked for, not its base, so an add pattern is reported under its
// own name. An inward spiral on 3 x 3, for example, ends with "its walk leaves the grid at (1, -1)
// after 2 cells".
std::string Failure(MoveType type, int X, int Y, const std::string& what) {
    return PatternText(type) + " cannot run on a " + std::to_string(X) + " x " + std::to_string(Y) + " board: " + what;
}

bool Inside(GridCell cell, int X, int Y) { return cell.x >= 0 && cell.x < X && cell.y >= 0 && cell.y < Y; }

// Collects the cells of one walk, refusing any that lies outside the grid or comes twice, so
// a plan is either whole or an error.
class Walk {
public:
    // Both sides must already be known to be 1 or more, since a negative one would become a huge
    // number in the cast. Each caller tests the range before it starts a walk.
    Walk(int X, int Y) : X_(X), Y_(Y), seen_(static_cast<std::size_t>(X) * static_cast<std::size_t>(Y), 0) {}

    // A refused cell is not stored, so the count in the message is of the good cells before it.
    // The walk has to stop at the first false.
    bool Visit(GridCell cell) {
        // This test must come before the index below: on a board 5 wide, (-1, 1) would give -1 + 1
        // * 5 = 4, which is the mark of (4, 0).
        if (!Inside(cell, X_, Y_)) {
            problem_ = "its walk leaves the grid at " + CellText(cell) + " after " + CellsText(cells_.size());
            return false;
        }
        char& seen = seen_[static_cast<std::size_t>(cell.x) + static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(X_)];
        if (seen) {
            problem_ = "its walk comes to " + CellText(cell) + " a second time after " + CellsText(cells_.size());
            return false;
        }
        seen = 1;
        cells_.push_back(cell);
        return true;
    }

    const std::string& problem() const { return problem_; }
    // Gives the cells away, so call it once, and only after problem() has been found empty; a
    // failed walk still holds its partial list.
    std::vector<GridCell> TakeCells() { return std::move(cells_); }

private:
    int X_;
    int Y_;
    std::vector<char> seen_;
    std::vector<GridCell> cells_;
    std::string problem_;
};

// Both ends are included and either may be the larger, so the loop tests for the end after adding
// a cell. Equal ends give one cell.
ShiftLine Column(int x, int fromRow, int toRow) {
    ShiftLine line;
    const int step = toRow >= fromRow ? 1 : -1;
    for (int y = fromRow;; y += step) {
        line.cells.push_back({x, y});
        if (y == toRow) break;
    }
    return line;
}

ShiftLine Row(int y, int fromColumn, int toColumn) {
    ShiftLine line;
    const int step = toColumn >= fromColumn ? 1 : -1;
    for (int x = fromColumn;; x += step) {
        line.cells.push_back({x, y});
        if (x == toColumn) break;
    }
    return line;
}

// Lines over a range of rows or columns that may be empty (an empty half of a one-row board).
void AddColumn(std::vector<ShiftLine>& lines, int x, int first, int last, bool towardLast) {
    // Column would read a reversed range as a downward run: 0 to -1 would give rows 0 and -1
    // instead of nothing.
    if (first > last) return;
    // A line starts at the end its contents move toward, so moving to `last` means listing the
    // range backwards.
    lines.push_back(towardLast ? Column(x, last, first) : Column(x, first, last));
}

void AddRow(std::vector<ShiftLine>& lines, int y, int first, int last, bool towardLast) {
    if (first > last) return;
    lines.push_back(towardLast ? Row(y, last, first) : Row(y, first, last));
}

// The inward spiral treats 11 rows as 10, both in its turns and in its corner rule. A 9 x 11 walk
// therefore follows the 9 x 10 walk up to (0, 9), then goes on to (0, 10) and runs right along the
// top row to (8, 10).
int RollInRows(int Y) { return Y == 11 ? 10 : Y; }

struct SpiralStart {
    GridCell cell;
    Heading heading;
};

// The innermost arm has to begin where the turns of RollInTurn will leave no gap, and that depends
// on the size. On 6 x 8 the fallback cell (3, 4) would miss (3, 5), and the walk would leave the
// grid at (0, 8) after 47 cells; starting at (3, 5) gives all 48. A size added here needs a start
// that IsRollInSize accepts.
SpiralStart RollInStart(int X, int Y) {
    auto is = [X, Y](int columns, int rows) { return X == columns && Y == rows; };
    if (X == 11) return {{5, Y / 2 - 1}, Heading::Up};
    if (is(6, 8)) return {{3, 5}, Heading::Down};
    if (is(7, 8) || is(7, 10) || is(7, 9)) return {{3, 3}, Heading::Up};
    if (is(6, 9)) return {{3, 6}, Heading::Down};
    if (is(8, 12)) return {{4, 8}, Heading::Down};
    if (is(8, 10)) return {{4, 6}, Heading::Down};
    if (is(12, 13)) return {{6, 7}, Heading::Down};
    if (is(9, 10) || is(9, 11) || is(9, 13)) return {{4, 4}, Heading::Up};
    if (is(10, 14)) return {{5, 9}, Heading::Down};
    if (is(10, 12)) return {{5, 7}, Heading::Down};
    return {{X / 2, Y / 2}, Heading::Down};
}

// The inward spiral turns clockwise on the screen: down, left, up, right.
Heading RollInTurn(GridCell at, Heading heading, int X, int Y) {
    // Each arm ends on its own diagonal, so the rings widen without any count of steps. On 6 x 8
    // the first arms turn at (3, 2), (2, 2), (2, 6) and (4, 6).
    const int rows = RollInRows(Y);
    switch (heading) {
        case Heading::Down: return at.x + at.y == X - 1 ? Heading::Left : heading;
        case Heading::Left: return at.x == at.y ? Heading::Up : heading;
        case Heading::Up: return at.x + at.y == rows ? Heading::Right : heading;
        case Heading::Right: return at.x - at.y == X - rows ? Heading::Down : heading;
    }
    return heading;
}

// The outward spiral turns anticlockwise: right, up, left, down.
Heading RollOutTurn(GridCell at, Heading heading, int X, int Y) {
    // The walk starts in the corner (0, 0) and its rings close toward the middle, while contents
    // move back toward the corner. The down arm stops one row above the row its ring began on,
    // which is already taken. On 4 x 3 the turns come at (3, 0), (3, 2), (0, 2) and (0, 1), and
    // the last cell is (2, 1).
    switch (heading) {
        case Heading::Right: return at.x + at.y == X - 1 ? Heading::Up : heading;
        case Heading::Up: return at.x - at.y == X - Y ? Heading::Left : heading;
        case Heading::Left: return at.x + at.y == Y - 1 ? Heading::Down : heading;
        case Heading::Down: return at.y - at.x == 1 ? Heading::Right : heading;
    }
    return heading;
}

// Takes X * Y cells in all. Walk refuses strangers and repeats, so a walk that ends without a
// problem must have covered the whole board. The turn is asked for only after a step, so the first
// step always follows the start heading.
template <typename Turn>
Walk Spiral(SpiralStart start, Turn turn, int X, int Y) {
    Walk walk(X, Y);
    GridCell at = start.cell;
    Heading heading = start.heading;
    if (!walk.Visit(at)) return walk;
    for (int i = 1; i < X * Y; ++i) {
        at = Step(at, heading);
        if (!walk.Visit(at)) return walk;
        heading = turn(at, heading, X, Y);
    }
    return walk;
}

Walk RollInWalk(int X, int Y) { return Spiral(RollInStart(X, Y), RollInTurn, X, Y); }

Walk RollOutWalk(int X, int Y) { return Spiral({{0, 0}, Heading::Right}, RollOutTurn, X, Y); }

// Rows firstRow to lastRow in that order, each run by the parity of its own row number (left
// to right when even), so consecutive rows meet at their ends whichever way the walk climbs.
ShiftLine Snake(int X, int firstRow, int lastRow) {
    ShiftLine line;
    line.corner = CornerRule::Zigzag;
    const int step = lastRow >= firstRow ? 1 : -1;
    for (int y = firstRow;; y += step) {
        // With 3 columns, rows 0 and 1 give (0, 0), (1, 0), (2, 0), (2, 1), (1, 1), (0, 1): the
        // step between rows never changes column.
        for (int k = 0; k < X; ++k) line.cells.push_back({y % 2 == 0 ? k : X - 1 - k, y});
        if (y == lastRow) break;
    }
    return line;
}

bool IsBaseLess(MoveType type) {
    return type == MoveType::None || type == MoveType::Round || type == MoveType::NoneAdd1 || type == MoveType::NoneAdd2;
}


// Empty when the list names distinct grid cells; otherwise what is wrong with it.
std::string SequenceLine(const std::vector<std::int32_t>& sequence, int sequenceLength, int X, int Y, ShiftLine& line) {
    // Only the first sequenceLength entries are read, and a length of 0 is valid and adds no
    // cells. On an error `line` may already hold some cells, so the caller must drop it.
    if (sequenceLength < 0) return "its sequence length " + std::to_string(sequenceLength) + " is negative";
    if (static_cast<std::size_t>(sequenceLength) > sequence.size())
        return "its sequence length " + std::to_string(sequenceLength) + " exceeds the " + std::to_string(sequence.size()) +
               " entries of the sequence";
    // Holds the index of the entry that first named each cell, or -1, so that a repeat can be
    // reported with both entries.
    std::vector<int> firstEntry(static_cast<std::size_t>(X) * static_cast<std::size_t>(Y), -1);
    for (int i = 0; i < sequenceLength; ++i) {
        const std::int32_t entry = sequence[static_cast<std::size_t>(i)];
        const std::string which = "entry " + std::to_string(i) + " (" + std::to_string(entry) + ")";
        if (entry < 0) return which + " is negative";
        const GridCell cell = SequenceCell(entry, Y);
        if (!Inside(cell, X, Y)) return which + " names " + CellText(cell) + ", outside the grid";
        auto& first = firstEntry[static_cast<std::size_t>(cell.x) + static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(X)];
        if (first >= 0) return which + " names " + CellText(cell) + " again, as entry " + std::to_string(first) + " does";
        first = i;
        line.cells.push_back(cell);
    }
    return {};
}

}  // namespace

// On 8 rows, entry 23 is column 3, row 8 - 1 - 2 = 5. Only columns 0 to 9 can be named, and the
// result is not checked against the board; SequenceLine does that.
GridCell SequenceCell(std::int32_t entry, int Y) { return {entry % 10, Y - 1 - entry / 10}; }

// Runs the real walk instead of keeping a list of sizes, so the answer matches what PlanShift will
// do. The range test comes first because the walk allocates a mark for each cell.
bool IsRollInSize(int X, int Y) {
    if (X < 1 || Y < 1 || X > LevelData::kMaxGridSide || Y > LevelData::kMaxGridSide) return false;
    return RollInWalk(X, Y).problem().empty();
}

bool IsRollOutSize(int X, int Y) {
    if (X < 1 || Y < 1 || X > LevelData::kMaxGridSide || Y > LevelData::kMaxGridSide) return false;
    return RollOutWalk(X, Y).problem().empty();
}

ShiftPlan PlanShift(MoveType type, int X, int Y, const std::vector<std::int32_t>& sequence, int sequenceLength) {
    ShiftPlan plan;
    const auto value = static_cast<std::int32_t>(type);
    // An enum can hold a number outside its named values, so this is tested before the pattern is
    // used for anything but a message.
    if (value < 0 || value >= kMoveTypeCount) {
        plan.error = PatternText(type) + " is not a movement pattern";
        return plan;
    }
    constexpr int kMax = LevelData::kMaxGridSide;
    if (X < 1 || Y < 1 || X > kMax || Y > kMax) {
        plan.error = Failure(type, X, Y, "a board has 1 to " + std::to_string(kMax) + " columns and rows");
        return plan;
    }
    // These patterns succeed with no lines, but only after the size check, so a bad board is an
    // error for them too.
    if (IsBaseLess(type)) return plan;

    auto& lines = plan.lines;
    // Halves round down, so on an odd side the middle row or column belongs to the upper or right
    // half: 5 rows split into 0 to 1 and 2 to 4.
    const int midRow = Y / 2;
    const int midColumn = X / 2;
    switch (BaseOf(type)) {
        case MoveType::Down:
            for (int x = 0; x < X; ++x) AddColumn(lines, x, 0, Y - 1, false);
            break;
        case MoveType::Up:
            for (int x = 0; x < X; ++x) AddColumn(lines, x, 0, Y - 1, true);
            break;
        case MoveType::Left:
            for (int y = 0; y < Y; ++y) AddRow(lines, y, 0, X - 1, false);
            break;
        case MoveType::Right:
            for (int y = 0; y < Y; ++y) AddRow(lines, y, 0, X - 1, true);
            break;
        case MoveType::UpDown:
            // The lower half packs to the bottom and the upper half to the top. A single row
            // counts as the upper half.
            for (int x = 0; x < X; ++x) {
                if (Y > 1) AddColumn(lines, x, 0, midRow - 1, false);
                AddColumn(lines, x, midRow, Y - 1, true);
            }
            break;
        case MoveType::LeftRight:
            for (int y = 0; y < Y; ++y) {
                if (X > 1) AddRow(lines, y, 0, midColumn - 1, false);
                AddRow(lines, y, midColumn, X - 1, true);
            }
            break;
        case MoveType::Up1Down2:
            // Odd columns move up, even ones down.
            for (int x = 0; x < X; ++x) AddColumn(lines, x, 0, Y - 1, x % 2 == 1);
            break;
        case MoveType::Left1Right2:
            for (int y = 0; y < Y; ++y) AddRow(lines, y, 0, X - 1, y % 2 == 1);
            break;
        case MoveType::UpperLeftlowerRight:
            for (int y = 0; y < Y; ++y) {
                // Rows below the middle move left, the others right; the next pattern swaps the
                // two.
                if (y < midRow) {
                    if (Y > 1) AddRow(lines, y, 0, X - 1, false);
                } else {
                    AddRow(lines, y, 0, X - 1, true);
                }
            }
            break;
        case MoveType::UpperRightlowerLeft:
            for (int y = 0; y < Y; ++y) {
                if (y >= midRow) {
                    AddRow(lines, y, 0, X - 1, false);
                } else if (Y > 1) {
                    AddRow(lines, y, 0, X - 1, true);
                }
            }
            break;
        case MoveType::LeftDownRightUp:
            for (int x = 0; x < X; ++x) {
                if (x < midColumn) {
                    if (X > 1) AddColumn(lines, x, 0, Y - 1, false);
                } else {
                    AddColumn(lines, x, 0, Y - 1, true);
                }
            }
            break;
        case MoveType::Triangle:
            for (int x = 0; x < X; ++x) {
                // Cells up to the diagonal move down and those above it move up. With 4 rows,
                // column 1 sends rows 0 to 1 down and rows 2 to 3 up; column 5 sends all its rows
                // down, as its second range, 6 to 3, is empty.
                const int diagonal = x < Y - 1 ? x : Y - 1;
                AddColumn(lines, x, 0, diagonal, false);
                AddColumn(lines, x, x + 1, Y - 1, true);
            }
            break;
        case MoveType::leftRightCombine:
            for (int y = 0; y < Y; ++y) {
                // Both halves close on the middle: with 6 columns, 0 to 2 move right toward 2, and
                // 3 to 5 move left toward 3.
                if (X > 1) AddRow(lines, y, 0, midColumn - 1, true);
                AddRow(lines, y, midColumn, X - 1, false);
            }
            break;
        case MoveType::Zigzag:
            lines.push_back(Snake(X, 0, Y - 1));
            break;
        case MoveType::Zigzag2:
            // One row has no lower half, and the guard is needed because Snake does not take empty
            // ranges: 0 to -1 would add a row -1.
            if (Y > 1) lines.push_back(Snake(X, 0, midRow - 1));
            // Listed from the top row down to the middle, so this half packs toward the top while
            // the first packs toward the bottom.
            lines.push_back(Snake(X, Y - 1, midRow));
            break;
        case MoveType::RollIn:
        case MoveType::RollOut: {
            Walk walk = BaseOf(type) == MoveType::RollIn ? RollInWalk(X, Y) : RollOutWalk(X, Y);
            if (!walk.problem().empty()) {
                plan.error = Failure(type, X, Y, walk.problem());
                return plan;
            }
            lines.push_back({walk.TakeCells(), BaseOf(type) == MoveType::RollIn ? CornerRule::RollIn : CornerRule::RollOut});
            break;
        }
        case MoveType::Sequence: {
            ShiftLine line;
            const std::string problem = SequenceLine(sequence, sequenceLength, X, Y, line);
            if (!problem.empty()) {
                plan.error = Failure(type, X, Y, problem);
                return plan;
            }
            // An empty sequence gives a valid plan with no lines, so every line in a plan has at
            // least one cell.
            if (!line.cells.empty()) lines.push_back(std::move(line));
            break;
        }
        default:
            break;
    }
    return plan;
}

std::optional<GridCell> CornerOf(CornerRule rule, GridCell source, GridCell dest, int X, int Y) {
    if (rule == CornerRule::Straight || source.x == dest.x || source.y == dest.y) return std::nullopt;
    // The two possible bends: go along the source's row and then the target's column, or the other
    // way round.
    const GridCell alongSourceRow{dest.x, source.y};
    const GridCell alongSourceColumn{source.x, dest.y};
    const int x = source.x;
    const int y = source.y;
    switch (rule) {
        case CornerRule::Zigzag: {
            // The first cell of a snake row sits at the bend from the row before it.
            const int firstColumn = y % 2 == 0 ? 0 : X - 1;
            // Contents travel back along the snake. With 4 columns, row 1 begins at (3, 1): from
            // there to (2, 0) the way drops first, through (3, 0), while from (2, 1) to (3, 0) it
            // runs along the row first, through (3, 1).
            return x == firstColumn ? alongSourceColumn : alongSourceRow;
        }
        case CornerRule::RollIn: {
            const int rows = RollInRows(Y);
            // The choice rests on the source alone. On 6 x 8, source (3, 6) has 3 - 6 = -3, below
            // -2, so on its way to (2, 5) it follows its row and bends at (2, 6).
            const bool rowFirst = (x <= X / 2 && x - y < -2) || (x - y > X + 2 - rows && x >= (X - 1) / 2);
            return rowFirst ? alongSourceRow : alongSourceColumn;
        }
        case CornerRule::RollOut: {
            // On 4 x 3, source (1, 1) has a difference of 0, above -2, so its way to (0, 2) bends
            // at (0, 1).
            const bool rowFirst = (x <= X / 2 && x - y > -2) || (x - y < X - Y && x >= (X - 1) / 2);
            return rowFirst ? alongSourceRow : alongSourceColumn;
        }
        // Already answered at the top; listed so that the switch names every rule.
        case CornerRule::Straight: break;
    }
    return std::nullopt;
}

MoveType BaseOf(MoveType type) {
    switch (type) {
        case MoveType::DownAdd:
        case MoveType::DownAdd2: return MoveType::Down;
        case MoveType::ZigzagAdd: return MoveType::Zigzag;
        case MoveType::RollInAdd: return MoveType::RollIn;
        case MoveType::SequenceAdd: return MoveType::Sequence;
        // NoneAdd1 and NoneAdd2 come back unchanged, not as None, which is why IsBaseLess names
        // them itself.
        default: return type;
    }
}

}  // namespace orchard
