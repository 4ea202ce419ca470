#pragma once

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {
class Engine;
}

namespace orchard::art {

// The pictures of the shell (splash, menu, mode page, help, level chooser). Each is registered
// with the function that draws it, so that a start draws only what it shows.
void RegisterShellArt(engine::Engine& engine);

// Sizes in world units that the scenes lay out with.
namespace shell {
constexpr engine::Vec2 kBigTile{9.8f, 4.4f};
constexpr engine::Vec2 kSmallTile{3.0f, 3.8f};
constexpr float kRoundButton = 1.5f;
constexpr engine::Vec2 kToolbar{10.4f, 1.9f};
constexpr engine::Vec2 kBanner{9.4f, 2.5f};
constexpr float kLevelTile = 1.9f;
constexpr engine::Vec2 kLevelStars{1.5f, 0.52f};
constexpr engine::Vec2 kHelpPanel{10.4f, 18.4f};
constexpr engine::Vec2 kPanel{9.0f, 7.0f};
constexpr engine::Vec2 kPill{3.2f, 1.1f};
constexpr engine::Vec2 kSmallPill{2.6f, 0.75f};
constexpr engine::Vec2 kLogo{7.2f, 2.9f};
constexpr engine::Vec2 kRibbon{7.6f, 1.6f};
constexpr engine::Vec2 kLevelBoard{11.7f, 12.0f};
constexpr engine::Vec2 kLinkBoard{4.0f, 3.1f};
constexpr engine::Vec2 kIcon{2.3f, 1.9f};
// The picture of a focus ring around a target of that size.
std::string FocusRing(engine::Engine& engine, engine::Vec2 size, float radius);
}  // namespace shell

}  // namespace orchard::art
