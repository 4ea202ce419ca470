#pragma once

#include <string>

namespace orchard {

class Map;
struct Slot;

// A board as text, top row first, one cell per column, cells padded to one width:
//   .   no cell, or an empty one        S   a stake
//   7   a fruit of kind 7, marked g (grass), i (ice) or h (hidden): 7g, 7i, 7h
// then "waiting:" and the fruits still waiting off the board in the order they enter ("none").
// The level tool prints a deal with it and a script's "board" prints the board in play.
std::string BoardText(const Map& map);
std::string CellText(const Slot& slot);

}  // namespace orchard
