#pragma once

#include "engine/Math.h"

namespace engine {
class Engine;
}

namespace orchard::art {

// Sizes in world units of the store's and the check-in's pictures, for the scenes' layout.
inline constexpr engine::Vec2 kStorePanel{10.4f, 15.6f};
inline constexpr engine::Vec2 kCheckInPanel{10.6f, 13.0f};
inline constexpr engine::Vec2 kPackCard{9.4f, 2.9f};
inline constexpr engine::Vec2 kDayCell{2.3f, 3.0f};
inline constexpr engine::Vec2 kBigDayCell{4.7f, 3.0f};
// The offered day's button lies over its cell with a rim of this much on each side, and reaches
// this much further down for the pill that straddles the cell's lower edge.
inline constexpr float kDayPickRim = 0.18f;
inline constexpr float kDayPickBelow = 0.4f;

// Registers the store's and the check-in's pictures ("Store/..."), each drawn the first time it
// is shown: the panels and title ribbon, the coin packs with their piles of coins, the tags, the
// day cells of the ladder, the offered day's glow, the tick of a collected day, the home button.
void RegisterStoreArt(engine::Engine& engine);

}  // namespace orchard::art
