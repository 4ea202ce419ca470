#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {
class Engine;
}

namespace orchard::art {

// The PopStar star pictures are drawn for a slot pitch of 1.08 at the scale 1.6875.
constexpr float kPopStarSprite = 0.64f;
// The colour of each star kind (1 blue, 2 green, 3 purple, 4 red, 5 yellow), for its bursts.
engine::Color PopStarColour(int kind);

// Registers every PopStar picture ("PopStarPng/...") and sound ("PopStar/Audio/..."), each
// made the first time something asks for it.
void RegisterPopStarArt(engine::Engine& engine);

}  // namespace orchard::art
