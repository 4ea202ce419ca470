#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Random;
}

namespace orchard::popstar {

constexpr int kColumns = 10;
constexpr int kRows = 10;
constexpr int kSlots = kColumns * kRows;
constexpr int kColours = 5;

// The colour of every slot, index x + 10 * y with row 0 at the top: 0 empty, 1 to 5 a star
// (blue, green, purple, red, yellow).
using Board = std::array<int, kSlots>;
// Which slots are selected, in the same order.
using Mask = std::array<bool, kSlots>;

constexpr int IndexOf(int x, int y) { return x + kColumns * y; }
constexpr int ColumnOf(int index) { return index % kColumns; }
constexpr int RowOf(int index) { return index / kColumns; }

// A new board: for column 0 to 9 and, inside it, row 0 to 9, a colour from 1 to 5.
Board RandomFill(engine::Random& random);
// The order in which popped groups are swept: every index gets a key from 1 to 65535 and the
// indices are sorted by key, equal keys keeping index order.
std::array<int, kSlots> RandomOrder(engine::Random& random);

// Whether the star at `index` touches a star of its own colour left, right, above or below.
bool HasEqualNeighbour(const Board& board, int index);
// One growth pass over the slots in index order: every selected star selects its unselected
// neighbours of the same colour at once, so that stars found early in the pass grow in it
// too. Only slots marked in `selectable` (all when null) are added. Returns how many it added.
int ExpandPass(const Board& board, Mask& selected, const Mask* selectable = nullptr);
// The group that a tap on `index` selects: its orthogonally connected stars of one colour, or
// nothing when the star has no equal neighbour (or the slot is empty).
Mask GroupOf(const Board& board, int index);
int CountOf(const Mask& mask);
// True while some two stars of one colour touch, so that a group of two or more is left.
bool CanContinue(const Board& board);

// A star moving from one slot to another, in the order the moves are made.
struct StarMove {
    int from = 0;
    int to = 0;
    friend bool operator==(const StarMove&, const StarMove&) = default;
};
// Stars fall to the bottom of their columns, keeping their order.
std::vector<StarMove> FallMoves(const Board& board);
// After falling: columns with stars close up to the left, empty ones move to the right.
std::vector<StarMove> ShiftLeftMoves(const Board& board);
void Apply(Board& board, const std::vector<StarMove>& moves);

// What popping a selected group does, in the order the board shows it: the stars in sweep
// order (the k-th scores StarScore(k)), then the falls, then the shift left of the board the
// falls left, and whether a group of two is still there afterwards.
struct PopPlan {
    std::vector<int> popped;
    std::vector<int> colours;  // of each popped star
    std::vector<StarMove> falls;
    std::vector<StarMove> shifts;
    Board after{};
    bool canContinue = false;
};
PopPlan PlanPop(const Board& board, const Mask& selected, const std::array<int, kSlots>& sweepOrder);

// The end of a level: the stars left, popped in slot order without points, and the bonus.
struct LevelEndPlan {
    std::vector<int> remaining;
    std::vector<int> colours;  // of each star left
    int bonus = 0;
};
LevelEndPlan PlanLevelEnd(const Board& board);

// The star popped `index`-th in its group scores 10 * index + 5, so a group of N scores 5 * N^2.
constexpr int StarScore(int index) { return 10 * index + 5; }
int GroupScore(int stars);
// The end-of-level bonus for the stars left: 2000 - 20 * r^2, never below 0.
int EndBonus(int remaining);
// What levels 1 to 9 need of the running score; every later level needs 4000 more.
inline constexpr std::array<int, 9> kTargetScores = {1000, 3000, 6000, 8000, 10000, 13000, 15000, 17000, 20000};
int TargetScore(int level);

// What the bonus label counts while the r-th star left pops: 2000 - 20 * r^2, which the
// label shows up to the tenth star only.
constexpr int BonusShown(int remaining) { return 2000 - 20 * remaining * remaining; }

// The saved form: one character '0' + colour per slot, in index order.
std::string ToSlots(const Board& board);
// Null unless the text is exactly 100 characters, each one from '0' to '5'.
std::optional<Board> FromSlots(std::string_view slots);

}  // namespace orchard::popstar
