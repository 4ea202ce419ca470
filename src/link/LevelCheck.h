#pragma once

#include <string>
#include <vector>

#include "link/LevelData.h"

namespace orchard {

// A level deals fruit kinds 1 to this; the scene's art gives each of them a face.
inline constexpr int kMostFruitKinds = 99;

// Why a parsed level cannot be played safely on this board: every deal must place all its
// special cells, fit the deal and shuffle tables, give each kind a fruit template, and every
// shift must stay on the grid. Empty when the level is sound.
std::vector<std::string> LevelProblems(const LevelData& data);

// Why play refuses a level it has read: a text it could not parse, no block for the level, no
// time to play it or the first of its LevelProblems. Empty when it can be played.
std::string LevelRefusal(const ParseResult& parsed, const LevelData& data);

}  // namespace orchard
