#pragma once

// Boards shared by the shift's rule tests and its view tests, so that both play the same cases.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "link/MoveType.h"

namespace orchard::testing {

struct PatternCase {
    const char* name;
    MoveType move;
    const char* before;
    const char* after;
};

inline void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name << " (" << MoveTypeName(c.move) << ")"; }

// Ones link easily, so no shuffle hides the packing; marks and other kinds show the order.
inline const std::vector<PatternCase>& ShiftPatterns() {
    static const std::vector<PatternCase> cases = {
        PatternCase{"Down", MoveType::Down, R"(
        .  1
        S  1
        .  1
        2  .
        1  1g
    )", R"(
        .  .
        .  1
        S  1
        2  1
        1  1g
    )"},
        PatternCase{"Up", MoveType::Up, R"(
        .  1
        2  .
        1g 1
    )", R"(
        2  1
        1g 1
        .  .
    )"},
        PatternCase{"LeftAndRight", MoveType::Left, R"(
        . 1 . 2
        1 . 1g .
    )", R"(
        1 2 . .
        1 1g . .
    )"},
        PatternCase{"Right", MoveType::Right, R"(
        . 1 . 2
        1 . 1g .
    )", R"(
        . . 1 2
        . . 1 1g
    )"},
        PatternCase{"UpDownSplitsRowsAtHalfTheHeight", MoveType::UpDown, R"(
        .
        1
        .
        1g
        .
    )", R"(
        1
        .
        .
        .
        1g
    )"},
        PatternCase{"TriangleNeverCrossesTheDiagonal", MoveType::Triangle, R"(
        .  .  .  1
        1g .  .  .
        .  1  .  .
        1  .  1h .
    )", R"(
        1g .  .  .
        .  .  .  .
        .  .  .  .
        1  1  1h 1
    )"},
        PatternCase{"LeftRightCombineClosesOnTheMiddle", MoveType::leftRightCombine, R"(
        1 . . . . 1g
    )", R"(
        . . 1 1g . .
    )"},
        PatternCase{"NoneMovesNothing", MoveType::None, R"(
        1 . 1g
    )", R"(
        1 . 1g
    )"}
    };
    return cases;
}

// Walks that would leave the grid, so the shift must not run.
struct LeavingWalk {
    MoveType move;
    const char* board;
    std::vector<std::int32_t> sequence;
};

inline const std::vector<LeavingWalk>& WalksThatLeaveTheGrid() {
    static const std::vector<LeavingWalk> cases = {
        {MoveType::RollIn, ". . . . . . .\n. 1 . . . . .\n. . . . . . .\n. . . . . . .\n. . . . . . .\n. . . . . 1 .\n. . . . . . .", {}},
        {MoveType::RollOut, "1\n.\n1", {}},
        {MoveType::Sequence, "1 . 1", {2, 1, 5}},
        {MoveType::SequenceAdd, "1 . 1", {2, 1, 5}},
    };
    return cases;
}

// A random 6 by 8 board for a pattern and a seed: fruits, marks, stakes and empty cells.
constexpr int kRandomBoardX = 6, kRandomBoardY = 8;
inline const std::vector<std::int32_t> kRandomBoardSequence = {0, 1, 11, 12, 22, 35, 44, 53, 70, 65};
constexpr const char* kRandomBoardWaiting = "5 6 S 5";

inline std::string RandomBoard(int type, std::uint64_t seed) {
    const char* tokens[] = {".", ".", ".", "1", "2", "3", "1g", "2i", "3h", "S", "4", "4"};
    engine::Random pick(seed * 31 + static_cast<std::uint64_t>(type));
    std::string picture;
    for (int y = 0; y < kRandomBoardY; ++y) {
        for (int x = 0; x < kRandomBoardX; ++x) picture += std::string(tokens[pick.Range(0, 12)]) + " ";
        picture += "\n";
    }
    return picture;
}

}  // namespace orchard::testing
