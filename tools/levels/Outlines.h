#pragma once

// The cell outlines and sequence drawings the generator makes, shared with the check, which
// names them again in the levels it reads.

#include <algorithm>
#include <string>
#include <vector>

#include "link/ShiftWalks.h"

namespace levels_tool {

inline const std::vector<std::string> kShapes = {"rect", "corners", "hole", "diamond"};
inline const std::vector<std::string> kDrawings = {"ring", "diagonal", "columns", "cross"};

// Cell codes of `shape` on a board of `columns` x `rows`, index = column + row * columns. A
// shape the board is too small for is the full rectangle.
inline std::vector<int> Shape(const std::string& shape, int columns, int rows) {
    std::vector<int> cells(static_cast<std::size_t>(columns * rows), 1);
    auto clear = [&](int x, int y) { cells[static_cast<std::size_t>(x + y * columns)] = 0; };
    if (shape == "corners" && columns >= 4 && rows >= 4) {
        clear(0, 0), clear(columns - 1, 0), clear(0, rows - 1), clear(columns - 1, rows - 1);
    } else if (shape == "hole" && columns >= 6 && rows >= 6) {
        for (int x = columns / 2 - 1; x <= columns / 2; ++x)
            for (int y = rows / 2 - 1; y <= rows / 2; ++y) clear(x, y);
    } else if (shape == "diamond" && columns >= 6 && rows >= 6) {
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y) {
                const int dx = std::min(x, columns - 1 - x), dy = std::min(y, rows - 1 - y);
                if (dx + dy < 2) clear(x, y);
            }
    }
    return cells;
}

// The name of the outline `cells` draws on its board, allowing the top-right cell that the
// generator takes away to make the fruits even; "drawn" for any other outline.
inline std::string OutlineName(const std::vector<int>& cells, int columns, int rows) {
    for (const std::string& shape : kShapes) {
        std::vector<int> drawn = Shape(shape, columns, rows);
        if (drawn == cells) return shape;
        if (!drawn.empty() && drawn.back() == 1) {
            drawn.back() = 0;
            if (drawn == cells) return shape;
        }
    }
    return "drawn";
}

// A designer drawing for the sequence patterns, as the cells are listed in the text (column +
// 10 x row counted from the top); the board gathers its fruits toward the cell listed last.
inline std::vector<int> Drawing(const std::string& drawing, int columns, int rows) {
    std::vector<orchard::GridCell> order;
    if (drawing == "ring") {
        // Outer ring first, clockwise from the top-left, then each ring inside it.
        for (int d = 0; 2 * d < std::min(columns, rows); ++d) {
            const int x0 = d, x1 = columns - 1 - d, y0 = d, y1 = rows - 1 - d;
            for (int x = x0; x <= x1; ++x) order.push_back({x, y1});
            for (int y = y1 - 1; y >= y0; --y) order.push_back({x1, y});
            if (y0 < y1)
                for (int x = x1 - 1; x >= x0; --x) order.push_back({x, y0});
            if (x0 < x1)
                for (int y = y0 + 1; y < y1; ++y) order.push_back({x0, y});
        }
    } else if (drawing == "diagonal") {
        // Diagonals from the top-right corner down to the bottom-left one.
        for (int s = columns + rows - 2; s >= 0; --s)
            for (int x = 0; x < columns; ++x)
                if (const int y = s - x; y >= 0 && y < rows) order.push_back({x, y});
    } else if (drawing == "columns") {
        // A snake down and up the columns from the right, ending at the bottom-left cell.
        for (int x = columns - 1; x >= 0; --x)
            for (int k = 0; k < rows; ++k) order.push_back({x, (columns - 1 - x) % 2 == 0 ? rows - 1 - k : k});
    } else {
        // A cross: the middle column and the middle row, gathering at their crossing.
        const int cx = columns / 2, cy = rows / 2;
        for (int y = rows - 1; y > cy; --y) order.push_back({cx, y});
        for (int y = 0; y < cy; ++y) order.push_back({cx, y});
        for (int x = columns - 1; x > cx; --x) order.push_back({x, cy});
        for (int x = 0; x < cx; ++x) order.push_back({x, cy});
        order.push_back({cx, cy});
    }
    std::vector<int> entries;
    for (orchard::GridCell c : order) entries.push_back(c.x + 10 * (rows - 1 - c.y));
    return entries;
}

// The name of the drawing `listed` (as the text lists it) on its board, or "drawn".
inline std::string DrawingName(const std::vector<int>& listed, int columns, int rows) {
    for (const std::string& drawing : kDrawings)
        if (Drawing(drawing, columns, rows) == listed) return drawing;
    return "drawn";
}

}  // namespace levels_tool
