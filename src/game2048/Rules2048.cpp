/*
 * Plays 2048 moves on plain numbers, one line at a time. Board2048::Move copies each row or column
 * into a temporary Line, asks StepTowardsLast or StepTowardsFirst for one step after another,
 * applies each with ApplyStep and copies the numbers back. The merge flags live only in that Line,
 * so every move starts with none set. ToSlots and FromSlots turn the board into its saved text and
 * back, and must agree on the slot order.
 */
#include "game2048/Rules2048.h"

namespace orchard::game2048 {

namespace {

// The pair (line[a], line[b]) where b is the cell nearer the wall.
LineStep StepInto(const Line& line, int a, int b) {
    const LineCell& from = line[static_cast<std::size_t>(a)];
    const LineCell& to = line[static_cast<std::size_t>(b)];
    if (to.number == 0 && from.number != 0) return {LineStep::Kind::Slide, a, b, from.number};
    // Without the zero test two empty cells would count as equal and merge into 0 for ever. The
    // flags stop a second merge: towards the last index 2 2 2 2 ends as 0 0 4 4, not 0 0 0 8.
    if (to.number != 0 && to.number == from.number && !to.mergedThisTurn && !from.mergedThisTurn)
        return {LineStep::Kind::Merge, a, b, to.number * 2};
    return {};
}

}  // namespace

LineStep StepTowardsLast(const Line& line) {
    for (int i = kSize - 2; i >= 0; --i)
        if (LineStep step = StepInto(line, i, i + 1)) return step;
    return {};
}

LineStep StepTowardsFirst(const Line& line) {
    for (int i = 0; i <= kSize - 2; ++i)
        if (LineStep step = StepInto(line, i + 1, i)) return step;
    return {};
}

void ApplyStep(Line& line, const LineStep& step) {
    if (!step) return;
    LineCell& to = line[static_cast<std::size_t>(step.to)];
    to.number = step.number;
    // The flag stays on the target cell and never travels with a number. It need not: a merge is
    // picked only when nothing nearer the wall can move, so no gap lies ahead of the merged cell.
    if (step.kind == LineStep::Kind::Merge) to.mergedThisTurn = true;
    line[static_cast<std::size_t>(step.from)].number = 0;
}

LineCells LineOf(MoveDirection direction, int index) {
    LineCells line;
    const bool byRow = direction == MoveDirection::Right || direction == MoveDirection::Left;
    for (int k = 0; k < kSize; ++k)
        line.cells[static_cast<std::size_t>(k)] = byRow ? std::pair{index, k} : std::pair{k, index};
    line.towardsLast = direction == MoveDirection::Right || direction == MoveDirection::Down;
    return line;
}

int StyleIndexOf(int number) {
    int index = 0;
    for (int n = 2; n <= 4096; n *= 2, ++index)
        if (n == number) return index;
    return -1;
}

Board2048::MoveResult Board2048::Move(MoveDirection direction) {
    MoveResult result;
    for (int index = 0; index < kSize; ++index) {
        const LineCells where = LineOf(direction, index);
        Line line;
        for (std::size_t k = 0; k < kSize; ++k) {
            auto [r, c] = where.cells[k];
            line[k].number = cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        }
        // The loop ends because each step either brings a number nearer the wall or leaves one
        // number fewer.
        for (;;) {
            const LineStep step = where.towardsLast ? StepTowardsLast(line) : StepTowardsFirst(line);
            if (!step) break;
            ApplyStep(line, step);
            result.changed = true;
            if (step.kind == LineStep::Kind::Merge) {
                result.scoreGained += step.number;
                if (step.number == kWinningNumber) result.reached2048 = true;
            }
        }
        for (std::size_t k = 0; k < kSize; ++k) {
            auto [r, c] = where.cells[k];
            cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = line[k].number;
        }
    }
    return result;
}

std::vector<std::pair<int, int>> Board2048::EmptyCells() const {
    std::vector<std::pair<int, int>> empty;
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            if (cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == 0) empty.emplace_back(r, c);
    return empty;
}

bool Board2048::CanMove() const {
    if (!EmptyCells().empty()) return true;
    for (std::size_t r = 0; r < kSize; ++r)
        for (std::size_t c = 0; c < kSize; ++c) {
            // The board is full here, so equal neighbours are real tiles. Looking only down and
            // right still covers each adjacent pair once.
            if (r + 1 < kSize && cells[r][c] == cells[r + 1][c]) return true;
            if (c + 1 < kSize && cells[r][c] == cells[r][c + 1]) return true;
        }
    return false;
}

char SlotCharOf(int number) {
    int log2 = 0;
    // Counts halvings: 2048 takes 11, which gives ';'. 0 is not halved and stays '0'.
    while (number > 1) {
        number /= 2;
        ++log2;
    }
    return static_cast<char>('0' + log2);
}

std::optional<int> NumberOfSlotChar(char c) {
    if (c < '0' || c > '<') return std::nullopt;
    // '0' needs its own case, since 1 << 0 would be 1. '<' is 12 above '0' and gives 4096.
    return c == '0' ? 0 : 1 << (c - '0');
}

std::string Board2048::ToSlots() const {
    std::string slots(kSize * kSize, '0');
    for (std::size_t r = 0; r < kSize; ++r)
        for (std::size_t c = 0; c < kSize; ++c) slots[r + kSize * c] = SlotCharOf(cells[r][c]);
    return slots;
}

std::optional<Board2048> Board2048::FromSlots(std::string_view slots) {
    if (slots.size() != kSize * kSize) return std::nullopt;
    Board2048 board;
    for (std::size_t r = 0; r < kSize; ++r)
        for (std::size_t c = 0; c < kSize; ++c) {
            const auto number = NumberOfSlotChar(slots[r + kSize * c]);
            if (!number) return std::nullopt;
            board.cells[r][c] = *number;
        }
    return board;
}

}  // namespace orchard::game2048
