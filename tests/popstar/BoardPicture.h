#pragma once

#include <string>
#include <string_view>

#include "popstar/PopStarRules.h"

namespace orchard::popstar {

// Ten rows of ten slots, top row first: digits 1 to 5 are colours, '.' is empty; blanks and
// line breaks are ignored. Missing slots at the end stay empty.
inline Board BoardOf(std::string_view picture) {
    Board board{};
    std::size_t i = 0;
    for (char c : picture) {
        if (i == board.size()) break;
        if (c == '.') ++i;
        else if (c >= '0' && c <= '9') board[i++] = c - '0';
    }
    return board;
}

inline std::string PictureOf(const Board& board) {
    std::string out;
    for (std::size_t i = 0; i < board.size(); ++i) {
        if (i % kColumns == 0) out += "\n ";
        out += board[i] ? static_cast<char>('0' + board[i]) : '.';
    }
    return out;
}

inline Mask MaskOf(std::string_view picture) {
    Mask mask{};
    std::size_t i = 0;
    for (char c : picture) {
        if (i == mask.size()) break;
        if (c == '.') ++i;
        else if (c == 'x') mask[i++] = true;
    }
    return mask;
}

inline std::string PictureOf(const Mask& mask) {
    std::string out;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (i % kColumns == 0) out += "\n ";
        out += mask[i] ? 'x' : '.';
    }
    return out;
}

// Four 1s (an L), three 4s in a row, and lone stars along the bottom.
inline constexpr const char* kGroups = R"(
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    . . . . . . . . . .
    1 1 . . . . . . . .
    1 4 4 4 . . . . . .
    1 2 5 3 5 . . . . .)";

// The crafted saved game of the session tests: level 1 at 900 points, a pair of 2s on the left,
// five 1s in a hook, and lone stars that the pop of the 1s makes fall and shift left.
inline constexpr const char* kCrafted = R"(
    . . . . . . . . . .  . . . . . . . . . .  . . . . . . . . . .  . . . . . . . . . .  . . . . . . . . . .
    2 . . . . . . . . .
    2 . . . . . . . . .
    3 1 . . . . . . . .
    4 1 5 . . . . . . .
    2 1 1 1 4 . . 3 . 5)";

// After the 1s: the 5 has fallen, and the columns on the right have closed up to the left.
inline constexpr const char* kAfterTheOnes = R"(
    . . . . . . . . . .  . . . . . . . . . .  . . . . . . . . . .  . . . . . . . . . .  . . . . . . . . . .
    2 . . . . . . . . .
    2 . . . . . . . . .
    3 . . . . . . . . .
    4 . . . . . . . . .
    2 5 4 3 5 . . . . .)";

}  // namespace orchard::popstar
