/*
 * Prints a board as aligned text, followed by the fruits still waiting. One pass over the slots
 * and the waiting list finds the widest cell, and a second one writes the rows from the highest y
 * down to 0.
 */
#include "link/BoardText.h"

#include <algorithm>

#include "link/Map.h"

namespace orchard {

std::string CellText(const Slot& s) {
    if (!s.occupied()) return ".";
    std::string t = s.isStake() ? "S" : std::to_string(s.status);
    if (s.isSpecial == Slot::kGrass) t += "g";
    if (s.isSpecial == Slot::kIce) t += "i";
    if (s.isSpecial == Slot::kHidden) t += "h";
    return t;
}

std::string BoardText(const Map& map) {
    const int X = map.XMax();
    // Waiting slots already taken have entered the board.
    const std::size_t firstWaiting =
        static_cast<std::size_t>(std::clamp(map.TotalWait - map.RemainingWait, 0, map.TotalWait));
    // With TotalWait 5 and RemainingWait 3, entries 2, 3 and 4 are listed. The bound by
    // SlotsAdd.size() keeps the index inside the list.
    const std::size_t lastWaiting = std::min(map.SlotsAdd.size(), static_cast<std::size_t>(std::max(0, map.TotalWait)));
    std::size_t width = 1;
    for (const auto& s : map.Slots) width = std::max(width, CellText(s).size());
    for (std::size_t i = firstWaiting; i < lastWaiting; ++i) width = std::max(width, CellText(map.SlotsAdd[i]).size());
    std::string out;
    for (int y = map.YMax() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < X; ++x) {
            std::string cell = CellText(*map.GetSlot(x, y));
            // One extra blank separates the columns; the last column gets no padding.
            if (x + 1 < X) cell.resize(width + 1, ' ');
            row += cell;
        }
        out += row + "\n";
    }
    out += "waiting:";
    if (firstWaiting >= lastWaiting) out += " none";
    for (std::size_t i = firstWaiting; i < lastWaiting; ++i) out += " " + CellText(map.SlotsAdd[i]);
    out += "\n";
    return out;
}

}  // namespace orchard
