#pragma once

#include <ostream>
#include <sstream>
#include <string>

#include "blocks1010/Rules1010.h"

namespace orchard::blocks1010 {

// Ten rows of ten characters, top row first: '.' empty, '1' to '6' a block; blanks between
// rows are skipped, and rows not drawn stay empty.
inline Grid1010 GridOf(const std::string& picture) {
    Grid1010 grid;
    int k = 0;
    for (char c : picture) {
        if (c == ' ' || c == '\n' || c == '\t') continue;
        if (k >= kCellCount) break;
        grid.Set({k / kGridSize, k % kGridSize}, c == '.' ? BoxType::NONE : static_cast<BoxType>(c - '0'));
        ++k;
    }
    return grid;
}

// Failures show the grid as rows.
inline void PrintTo(const Grid1010& grid, std::ostream* out) {
    for (const auto& row : grid.cells) {
        *out << "\n  ";
        for (BoxType t : row) *out << (t == BoxType::NONE ? '.' : static_cast<char>('0' + static_cast<int>(t)));
    }
}

inline void PrintTo(CellPos p, std::ostream* out) { *out << "[" << p.row << "," << p.col << "]"; }

}  // namespace orchard::blocks1010
