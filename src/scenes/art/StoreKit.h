#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {
class Engine;
class SceneBuilder;
class SpriteRenderer;
}

namespace orchard::art {

// The pieces both overlay pages are made of. Draw orders sit above any scene below them and
// under the native dialogs.
inline constexpr int kOverlayOrder = 1000;

engine::GameObject& OverlayPicture(engine::Engine& e, engine::GameObject* parent, std::string name, engine::Vec2 at,
                                   const std::string& sprite, int order);
// A label with its Chinese text and, for every other language, its English one.
engine::GameObject& OverlayText(engine::Engine& e, engine::GameObject* parent, std::string name, engine::Vec2 at,
                                std::string chinese, std::string english, float size, engine::Color color, int order,
                                bool bold = true);
// A picture that can be tapped by name and squashes a little when pressed ("btnClicked").
engine::GameObject& OverlayButton(engine::Engine& e, engine::GameObject* parent, std::string name, engine::Vec2 at,
                                  const std::string& sprite, int order);

// The page's camera (renamed), its screen-wide shade and its panel root, scaled so that content
// `halfWidth` units either side of the centre fits a narrow screen.
engine::GameObject& OverlayCamera(engine::SceneBuilder& scene, std::string name);
engine::SpriteRenderer& OverlayShade(engine::SceneBuilder& scene, std::string name);
engine::GameObject& OverlayRoot(engine::SceneBuilder& scene, std::string name, float halfWidth);

}  // namespace orchard::art
