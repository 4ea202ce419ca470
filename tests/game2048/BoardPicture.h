#pragma once

#include <sstream>
#include <string>

#include "game2048/Rules2048.h"

namespace orchard::game2048 {

// Four rows of four numbers, top row first; '.' is an empty cell.
inline Board2048 BoardOf(const std::string& picture) {
    Board2048 board;
    std::istringstream in(picture);
    std::string word;
    for (int i = 0; i < kSize * kSize && in >> word; ++i)
        board.cells[static_cast<std::size_t>(i / kSize)][static_cast<std::size_t>(i % kSize)] = word == "." ? 0 : std::stoi(word);
    return board;
}

}  // namespace orchard::game2048
