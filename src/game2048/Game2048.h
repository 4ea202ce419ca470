#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/Random.h"
#include "game2048/Rules2048.h"
#include "game2048/SavedGame2048.h"

namespace orchard::game2048 {

// One step of one line in a move, with the cells it joins and the score once it is taken.
struct PlannedStep {
    LineStep step;
    std::pair<int, int> from;  // (row, column)
    std::pair<int, int> to;
    int scoreAfter = 0;
    bool wins = false;  // a merge into 2048
};

// What a move does, line by line: each line's steps in order. The lines advance side by
// side, one step of each at a time, and the scores after each step count in that order.
struct MovePlan {
    MoveDirection direction = MoveDirection::Right;
    std::array<std::vector<PlannedStep>, kSize> lines;
    bool changed = false;
    bool reached2048 = false;
};

// The tile a move (or the start) adds.
struct NewTile {
    int row = 0;
    int col = 0;
    int number = 0;
};

// The 2048 game without a scene: the numbers, the score and the moves. A move slides and
// merges at once; the new tile comes after it from the random source, so that a view can
// play the slides first and the draws fall where they always have.
class Game2048 {
public:
    const Board2048& board() const { return board_; }
    int score() const { return score_; }

    // The lines of the direction step until they cannot; no new tile yet.
    MovePlan Move(MoveDirection direction);
    // A 2 or (three times in ten) a 4 on a random empty cell; nothing on a full board.
    std::optional<NewTile> Generate(engine::Random& random);
    bool CanMove() const { return board_.CanMove(); }

    // A saved game, or the one this game would save.
    void Load(const SavedGame2048& game);
    SavedGame2048 Saved() const { return {board_, score_}; }

private:
    Board2048 board_;
    int score_ = 0;
};

}  // namespace orchard::game2048
