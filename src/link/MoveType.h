#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orchard {

// How the board shifts after every link; level texts name it on their "MOVE" line.
enum class MoveType : std::int32_t {
    None = 0,
    Down = 1,
    Up = 2,
    Left = 3,
    Right = 4,
    UpDown = 5,
    LeftRight = 6,
    Up1Down2 = 7,
    Left1Right2 = 8,
    UpperLeftlowerRight = 9,
    UpperRightlowerLeft = 10,
    LeftDownRightUp = 11,
    Triangle = 12,
    Zigzag = 13,
    Zigzag2 = 14,
    RollIn = 15,
    RollOut = 16,
    Sequence = 17,
    DownAdd = 18,
    NoneAdd1 = 19,
    NoneAdd2 = 20,
    DownAdd2 = 21,
    ZigzagAdd = 22,
    RollInAdd = 23,
    SequenceAdd = 24,
    Round = 25,
    leftRightCombine = 26,
};

inline constexpr int kMoveTypeCount = 27;

// The name as written in the code and in level texts; empty for a value outside the enum.
std::string_view MoveTypeName(MoveType type);

// The value whose name equals `name` when ASCII letter case is ignored ("zigzagadd" is
// ZigzagAdd). Numbers are not names.
std::optional<MoveType> MoveTypeFromName(std::string_view name);

}  // namespace orchard
