/*
 * Builds the objects an overlay page is made of: pictures, labels, tappable buttons, the shade and
 * the scaled root. OverlayButton extends OverlayPicture with a collider and a press animation.
 * OverlayShade and OverlayRoot both work out the view's half width from the screen's shape, taking
 * 10 units as its half height, so the two must keep the same formula.
 */
#include "scenes/art/StoreKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Animator.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "kit/LanguageSwitch.h"

namespace orchard::art {

using engine::GameObject;
using engine::Vec2;

GameObject& OverlayPicture(engine::Engine& e, GameObject* parent, std::string name, Vec2 at, const std::string& sprite, int order) {
    GameObject& o = e.CreateObject(std::move(name), parent);
    o.localPosition = at;
    o.AddComponent<engine::SpriteRenderer>(e.resources().GetSprite(sprite), order);
    return o;
}

GameObject& OverlayText(engine::Engine& e, GameObject* parent, std::string name, Vec2 at, std::string chinese,
                        std::string english, float size, engine::Color color, int order, bool bold) {
    GameObject& o = e.CreateObject(std::move(name), parent);
    o.localPosition = at;
    o.AddComponent<engine::Label>(std::move(chinese), size, color, order).bold = bold;
    // Without an English text the label gets no LabelEn and carries only its Chinese text.
    if (!english.empty()) o.AddComponent<LabelEn>().text = std::move(english);
    return o;
}

GameObject& OverlayButton(engine::Engine& e, GameObject* parent, std::string name, Vec2 at, const std::string& sprite, int order) {
    GameObject& o = OverlayPicture(e, parent, std::move(name), at, sprite, order);
    const auto* renderer = o.GetComponent<engine::SpriteRenderer>();
    // The tap area is the sprite's own size, or one unit square if there is no sprite to measure.
    const Vec2 size = renderer->sprite ? renderer->sprite->size : Vec2{1, 1};
    o.AddComponent<engine::Collider2D>(engine::Collider2D::Box(size));
    auto& animator = o.AddComponent<engine::Animator>();
    animator.AddState({"btnIdle", 0.05, false, [](GameObject& g, double, float) { g.localScale = {1, 1}; }, ""});
    animator.AddState({"btnClicked", 0.2, false,
                       [](GameObject& g, double, float t) {
                           // Shrinks to 0.9 at t = 0.5 and is back at 1 by the end, then btnIdle
                           // follows. Both states overwrite localScale, so any other scale set on
                           // a button is lost.
                           const float s = 1 - 0.1f * std::sin(t * std::numbers::pi_v<float>);
                           g.localScale = {s, s};
                       },
                       "btnIdle"});
    return o;
}

GameObject& OverlayCamera(engine::SceneBuilder& scene, std::string name) {
    GameObject& camera = scene.Camera();
    camera.SetName(std::move(name));
    return camera;
}

engine::SpriteRenderer& OverlayShade(engine::SceneBuilder& scene, std::string name) {
    engine::Engine& e = scene.engine();
    GameObject& shade = scene.Object(std::move(name));
    const Vec2 screen = e.platform().screenSize;
    const float halfWidth = screen.y > 0 ? 10 * screen.x / screen.y : 10;
    // One unit wider and higher than the view, so no edge shows. A 1080 by 1920 screen has a half
    // width of 5.625, which gives 12.25 by 21.
    shade.localScale = {2 * halfWidth + 1, 21};
    auto& renderer = shade.AddComponent<engine::SpriteRenderer>(e.resources().GetSprite("Sprites/White"), kOverlayOrder);
    renderer.color = {0.05f, 0.03f, 0.1f, 0.62f};
    return renderer;
}

GameObject& OverlayRoot(engine::SceneBuilder& scene, std::string name, float halfWidth) {
    GameObject& root = scene.Object(std::move(name));
    const Vec2 screen = scene.engine().platform().screenSize;
    const float screenHalfWidth = screen.y > 0 ? 10 * screen.x / screen.y : 10;
    // Shrinks but never enlarges, keeping 0.25 units free at each side. On that 1080 by 1920
    // screen a halfWidth of 6 gives 5.375 / 6, about 0.9. halfWidth must be above 0.
    const float fit = std::min(1.0f, (screenHalfWidth - 0.25f) / halfWidth);
    root.localScale = {fit, fit};
    return root;
}

}  // namespace orchard::art
