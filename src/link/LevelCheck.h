#pragma once

#include <string>
#include <vector>

#include "link/LevelData.h"

namespace orchard {

// Why a parsed level cannot be played safely on this board: every deal must place all its
// special cells, fit the deal and shuffle tables, give each kind a fruit template, and every
// shift must stay on the grid. Empty when the level is sound.
std::vector<std::string> LevelProblems(const LevelData& data);

}  // namespace orchard
