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

// Row 4 and column 7 full but for their crossing: rows in colour 2, the column in colour 5.
inline const Grid1010 kCross = GridOf(R"(
    .......5..
    .......5..
    .......5..
    .......5..
    2222222.22
    .......5..
    .......5..
    .......5..
    .......5..
    .......5..)");

// Two empty cells a row and a column, never side by side: only a single block fits.
inline const Grid1010 kSingleOnly = GridOf(R"(
    .1111.1111
    1.1111.111
    11.1111.11
    111.1111.1
    1111.1111.
    .1111.1111
    1.1111.111
    11.1111.11
    111.1111.1
    1111.1111.)");

// Failures show the grid as rows.
inline void PrintTo(const Grid1010& grid, std::ostream* out) {
    for (const auto& row : grid.cells) {
        *out << "\n  ";
        for (BoxType t : row) *out << (t == BoxType::NONE ? '.' : static_cast<char>('0' + static_cast<int>(t)));
    }
}

inline void PrintTo(CellPos p, std::ostream* out) { *out << "[" << p.row << "," << p.col << "]"; }

}  // namespace orchard::blocks1010
