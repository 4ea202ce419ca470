#pragma once

#include <array>
#include <string_view>

namespace orchard {

// Every animation state the fruit-link rules and controllers play on the board's objects;
// the templates of the scenes must have each of them.
inline constexpr std::array<std::string_view, 7> kFruitStates = {"Idle",   "ItemSelect", "Hide",    "Hint",
                                                                  "Vanish", "IceBreak",   "IceShine"};
inline constexpr std::array<std::string_view, 4> kTileStates = {"ToSeg1", "ToSeg2", "ToSeg1Grass", "ToSeg2Grass"};

}  // namespace orchard
