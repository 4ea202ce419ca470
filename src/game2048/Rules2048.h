#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orchard::game2048 {

enum class MoveDirection { Right = 0, Left = 1, Up = 2, Down = 3 };
enum class GameState2048 { Playing = 0, GameOver = 1, WaitingForMoveToEnd = 2 };

constexpr int kSize = 4;
constexpr int kWinningNumber = 2048;

// One cell of a line as the rules see it: its number (0 = empty) and whether it already took
// a merge in this move.
struct LineCell {
    int number = 0;
    bool mergedThisTurn = false;
};
using Line = std::array<LineCell, kSize>;

// One step of a line: a number slides into the free neighbour, or two equal numbers merge.
struct LineStep {
    enum class Kind { None, Slide, Merge };
    Kind kind = Kind::None;
    int from = -1;
    int to = -1;
    int number = 0;  // what lands on `to`

    explicit operator bool() const { return kind != Kind::None; }
};

// The step a line takes towards its last (or first) index: the pair nearest that end that can
// move goes first, and a cell that took a merge in this move takes no other.
LineStep StepTowardsLast(const Line& line);
LineStep StepTowardsFirst(const Line& line);
void ApplyStep(Line& line, const LineStep& step);

// The cells of line `index` (0 to 3) for a direction, as (row, column), and whether the line
// steps towards its last index. Right and Left take rows, Up and Down columns (top first).
struct LineCells {
    std::array<std::pair<int, int>, kSize> cells;
    bool towardsLast = false;
};
LineCells LineOf(MoveDirection direction, int index);

// 2 -> 0, 4 -> 1, ... 4096 -> 11; -1 for a number that has no style.
int StyleIndexOf(int number);

// The 4 x 4 numbers of a game, `cells[row][col]` with row 0 at the top.
struct Board2048 {
    std::array<std::array<int, kSize>, kSize> cells{};

    struct MoveResult {
        bool changed = false;
        int scoreGained = 0;
        bool reached2048 = false;
    };
    // Every line of the direction steps until it cannot; no new tile is placed.
    MoveResult Move(MoveDirection direction);
    bool CanMove() const;
    // Empty cells row by row, as (row, column).
    std::vector<std::pair<int, int>> EmptyCells() const;

    // The saved form: 16 characters, index row + 4 * col, '0' for empty, else '0' + log2.
    std::string ToSlots() const;
    // Null for a text that is not exactly 16 characters from '0' to '<'.
    static std::optional<Board2048> FromSlots(std::string_view slots);

    friend bool operator==(const Board2048&, const Board2048&) = default;
};

char SlotCharOf(int number);
// 0 for '0', 2 to the power of the code above '0' otherwise; nullopt outside '0'..'<'.
std::optional<int> NumberOfSlotChar(char c);

}  // namespace orchard::game2048
