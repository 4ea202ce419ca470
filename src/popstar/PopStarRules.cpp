/*
 * Works out moves on plain boards and masks, keeping no state between calls; chance comes only
 * from the generator passed in. GroupOf grows a selection with ExpandPass until nothing is added.
 * PlanPop removes that selection from a copy of the board, then plans the falls and the shifts,
 * applying each list before the next step reads the board. The caller's board stays as it was and
 * takes over `after` when the move is made.
 */
#include "popstar/PopStarRules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Random.h"

namespace orchard::popstar {

namespace {

// The neighbours of a slot in the order the selection looks at them, -1 where the board ends.
std::array<int, 4> Neighbours(int index, bool belowBeforeAbove) {
    // The column checks keep a row from running into the next: without them slot 20, at the left
    // edge, would have slot 19, at the right end of the row above, as its neighbour.
    const int x = ColumnOf(index), y = RowOf(index);
    const int left = x != 0 ? index - 1 : -1;
    const int right = x != kColumns - 1 ? index + 1 : -1;
    const int up = y != 0 ? index - kColumns : -1;
    const int down = y != kRows - 1 ? index + kColumns : -1;
    if (belowBeforeAbove) return {left, right, down, up};
    return {left, right, up, down};
}

}  // namespace

Board RandomFill(engine::Random& random) {
    Board board{};
    // The nesting fixes which draw lands in which slot. Swapping the loops would deal another
    // board from the same random sequence.
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) board[static_cast<std::size_t>(IndexOf(x, y))] = random.RangeInclusive(1, kColours);
    return board;
}

std::array<int, kSlots> RandomOrder(engine::Random& random) {
    std::array<int, kSlots> order{};
    // The indices are sorted while the keys stay at their slots: keys 7, 3, 3 for slots 0, 1, 2
    // give the order 1, 2, 0.
    std::array<int, kSlots> keys{};
    for (int k = 0; k < kSlots; ++k) {
        order[static_cast<std::size_t>(k)] = k;
        keys[static_cast<std::size_t>(k)] = random.RangeInclusive(1, 65535);
    }
    // A stable sort by key gives what a bubble sort that swaps only strictly smaller keys gives.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)]; });
    return order;
}

bool HasEqualNeighbour(const Board& board, int index) {
    if (index < 0 || index >= kSlots) return false;
    const int colour = board[static_cast<std::size_t>(index)];
    // Two empty slots side by side hold equal values too, and would pass for a group without this
    // line.
    if (colour == 0) return false;
    for (int n : Neighbours(index, false))
        if (n >= 0 && board[static_cast<std::size_t>(n)] == colour) return true;
    return false;
}

int ExpandPass(const Board& board, Mask& selected, const Mask* selectable) {
    int added = 0;
    for (int k = 0; k < kSlots; ++k) {
        if (!selected[static_cast<std::size_t>(k)] || board[static_cast<std::size_t>(k)] == 0) continue;
        for (int n : Neighbours(k, true)) {
            if (n < 0) continue;
            const auto i = static_cast<std::size_t>(n);
            if (!selected[i] && board[i] == board[static_cast<std::size_t>(k)] && (!selectable || (*selectable)[i])) {
                selected[i] = true;
                ++added;
            }
        }
    }
    return added;
}

Mask GroupOf(const Board& board, int index) {
    Mask group{};
    // This also turns away an index outside the board before the mask is written.
    if (!HasEqualNeighbour(board, index)) return group;
    group[static_cast<std::size_t>(index)] = true;
    // A pass runs upwards, so a row selected from its left end fills in one pass, while one
    // selected from its right end gains a star per pass. The loop ends because stars are only ever
    // added and the board is finite.
    while (ExpandPass(board, group) > 0) {
    }
    return group;
}

int CountOf(const Mask& mask) { return static_cast<int>(std::count(mask.begin(), mask.end(), true)); }

// Looking only down and to the right is enough, since each touching pair is met from its upper or
// left star.
bool CanContinue(const Board& board) {
    auto at = [&board](int x, int y) { return board[static_cast<std::size_t>(IndexOf(x, y))]; };
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y + 1 < kRows; ++y)
            if (at(x, y) > 0 && at(x, y) == at(x, y + 1)) return true;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x + 1 < kColumns; ++x)
            if (at(x, y) > 0 && at(x, y) == at(x + 1, y)) return true;
    return false;
}

std::vector<StarMove> FallMoves(const Board& board) {
    std::vector<StarMove> moves;
    for (int x = 0; x < kColumns; ++x) {
        // `landing` is the lowest row not yet taken. Stars in rows 2, 5 and 9 leave 9 in place and
        // move 5 to 8, then 2 to 7. Working from the bottom up, each move enters a slot that is
        // empty by then, as Apply needs.
        int landing = kRows - 1;
        for (int y = kRows - 1; y >= 0; --y) {
            if (board[static_cast<std::size_t>(IndexOf(x, y))] == 0) continue;
            if (y != landing) moves.push_back({IndexOf(x, y), IndexOf(x, landing)});
            --landing;
        }
    }
    return moves;
}

std::vector<StarMove> ShiftLeftMoves(const Board& board) {
    std::vector<StarMove> moves;
    // `target` is the next column to fill: with stars in columns 0 and 3 only, column 0 stays and
    // 3 moves to 1. It never passes x, so a column is moved only into one that is empty or already
    // moved away.
    int target = 0;
    for (int x = 0; x < kColumns; ++x) {
        // After falling, a column with an empty bottom slot is empty.
        if (board[static_cast<std::size_t>(IndexOf(x, kRows - 1))] == 0) continue;
        if (x != target)
            for (int y = 0; y < kRows; ++y)
                if (board[static_cast<std::size_t>(IndexOf(x, y))] > 0) moves.push_back({IndexOf(x, y), IndexOf(target, y)});
        ++target;
    }
    return moves;
}

void Apply(Board& board, const std::vector<StarMove>& moves) {
    for (const StarMove& m : moves) {
        // Without this the star would be written onto itself and then erased.
        if (m.from == m.to) continue;
        board[static_cast<std::size_t>(m.to)] = board[static_cast<std::size_t>(m.from)];
        board[static_cast<std::size_t>(m.from)] = 0;
    }
}

int GroupScore(int stars) { return 5 * stars * stars; }

PopPlan PlanPop(const Board& board, const Mask& selected, const std::array<int, kSlots>& sweepOrder) {
    PopPlan plan;
    plan.after = board;
    for (int k : sweepOrder) {
        const auto at = static_cast<std::size_t>(k);
        if (plan.after[at] <= 0 || !selected[at]) continue;
        plan.popped.push_back(k);
        // The colour is noted before the slot is emptied, because the scene needs it for the burst
        // and `after` no longer has it.
        plan.colours.push_back(plan.after[at]);
        plan.after[at] = 0;
    }
    plan.falls = FallMoves(plan.after);
    Apply(plan.after, plan.falls);
    plan.shifts = ShiftLeftMoves(plan.after);
    Apply(plan.after, plan.shifts);
    plan.canContinue = CanContinue(plan.after);
    return plan;
}

LevelEndPlan PlanLevelEnd(const Board& board) {
    LevelEndPlan plan;
    for (int i = 0; i < kSlots; ++i)
        if (board[static_cast<std::size_t>(i)] >= 1) {
            plan.remaining.push_back(i);
            plan.colours.push_back(board[static_cast<std::size_t>(i)]);
        }
    plan.bonus = EndBonus(static_cast<int>(plan.remaining.size()));
    return plan;
}

int EndBonus(int remaining) {
    // Nine stars left still give 2000 - 1620 = 380, ten give nothing. Leaving early also keeps
    // large counts out of the square.
    if (remaining >= 10) return 0;
    return std::max(0, 2000 - 20 * remaining * remaining);
}

int TargetScore(int level) {
    // Levels below 1 count as level 1. Level 10, the first beyond the table, needs 4000 + 20000 =
    // 24000; the sum is done in 64 bits because it outgrows an int at levels above about 536,000.
    if (level < 1) level = 1;
    if (level <= static_cast<int>(kTargetScores.size())) return kTargetScores[static_cast<std::size_t>(level - 1)];
    // Saved data can hold any level: the target stops at the largest score there is.
    const std::int64_t target = (std::int64_t{level} - 9) * 4000 + 20000;
    return static_cast<int>(std::min<std::int64_t>(target, std::numeric_limits<int>::max()));
}

std::string ToSlots(const Board& board) {
    std::string slots;
    slots.reserve(kSlots);
    // One character holds a slot because a colour is a single digit.
    for (int colour : board) slots.push_back(static_cast<char>('0' + colour));
    return slots;
}

std::optional<Board> FromSlots(std::string_view slots) {
    if (slots.size() != static_cast<std::size_t>(kSlots)) return std::nullopt;
    Board board{};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Checked before the digit is used, so one wrong character rejects the whole text and no
        // partly read board gets out.
        if (slots[i] < '0' || slots[i] > '0' + kColours) return std::nullopt;
        board[i] = slots[i] - '0';
    }
    return board;
}

}  // namespace orchard::popstar
