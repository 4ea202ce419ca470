/*
 * Works out a whole 2048 move on numbers alone and returns it as a plan for a view to replay. Move
 * copies the board into lines along the direction, steps them in rounds until none can go on, then
 * writes them back, so board and score are final before anything is shown. Generate is a separate
 * call, made after a move that changed the board.
 */
#include "game2048/Game2048.h"

namespace orchard::game2048 {

MovePlan Game2048::Move(MoveDirection direction) {
    MovePlan plan;
    plan.direction = direction;
    std::array<Line, kSize> lines{};
    std::array<LineCells, kSize> where{};
    for (int i = 0; i < kSize; ++i) {
        const auto li = static_cast<std::size_t>(i);
        where[li] = LineOf(direction, i);
        for (std::size_t k = 0; k < kSize; ++k) {
            auto [r, c] = where[li].cells[k];
            lines[li][k].number = board_.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        }
    }
    // One step of every line still moving per round, as the lines advance on the screen.
    for (bool moving = true; moving;) {
        // The loop ends with a round in which no line steps: if the longest line takes two steps,
        // a third round finds nothing.
        moving = false;
        for (std::size_t li = 0; li < kSize; ++li) {
            Line& line = lines[li];
            const LineStep step = where[li].towardsLast ? StepTowardsLast(line) : StepTowardsFirst(line);
            if (!step) continue;
            ApplyStep(line, step);
            moving = plan.changed = true;
            PlannedStep planned{step, where[li].cells[static_cast<std::size_t>(step.from)],
                                where[li].cells[static_cast<std::size_t>(step.to)], score_, false};
            if (step.kind == LineStep::Kind::Merge) {
                score_ = AddScore(score_, step.number);
                planned.scoreAfter = score_;
                planned.wins = step.number == kWinningNumber;
                plan.reached2048 = plan.reached2048 || planned.wins;
            }
            plan.lines[li].push_back(planned);
        }
    }
    for (std::size_t li = 0; li < kSize; ++li)
        for (std::size_t k = 0; k < kSize; ++k) {
            auto [r, c] = where[li].cells[k];
            board_.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = lines[li][k].number;
        }
    return plan;
}

std::optional<NewTile> Game2048::Generate(engine::Random& random) {
    const auto empty = board_.EmptyCells();
    if (empty.empty()) return std::nullopt;
    // Both ends of the range count, hence the minus one: five empty cells draw 0 to 4. The cell is
    // drawn before the number, and swapping the draws would change what a seed replays.
    const auto [row, col] = empty[static_cast<std::size_t>(random.RangeInclusive(0, static_cast<int>(empty.size()) - 1))];
    const NewTile tile{row, col, random.RangeInclusive(0, 9) <= 2 ? 4 : 2};
    board_.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = tile.number;
    return tile;
}

void Game2048::Load(const SavedGame2048& game) {
    board_ = game.board;
    score_ = game.score;
}

}  // namespace orchard::game2048
