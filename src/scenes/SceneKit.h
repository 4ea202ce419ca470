#pragma once

// The pieces every scene is built from: labels whose text comes from the catalogs by key,
// pictures, buttons that squash when pressed, round buttons with an icon, panels that pop in
// and shrink away, fades as tweens, and the shell's scenery and overlay pages.

#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/Tween.h"
#include "kit/Texts.h"

namespace engine {
class Engine;
class SceneBuilder;
struct Sprite;
}  // namespace engine

namespace orchard::scenekit {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
// The engine's easings, for states and tweens alike.
using engine::EaseInBack;
using engine::EaseInOutCubic;
using engine::EaseInOutQuad;
using engine::EaseInQuad;
using engine::EaseOutBack;
using engine::EaseOutBounce;
using engine::EaseOutQuad;
using engine::Easing;
using engine::Linear;

using SpritePtr = std::shared_ptr<const engine::Sprite>;

// Half the width of the screen in world units (the camera shows 20 units of height).
float HalfWidth(engine::Engine& engine);

struct TextStyle {
    float size = 0.5f;
    Color color = Color::White();
    int order = 10;
    bool bold = false;
    engine::TextAlign align = engine::TextAlign::Center;
    // A darker copy just below, as painted titles have; none when its alpha is 0.
    Color shadow = Color::Clear();
};

// A label showing the catalog's text for `key` (placeholders filled from `args`), put there
// now and again when the label starts, in the language in use then, unless a controller has
// written the label before that.
GameObject& Text(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, const std::string& key,
                 const TextStyle& style, const TextArgs& args = {});
// A label whose text the controller writes (a score, a count): no catalog text.
GameObject& Plain(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, std::string text,
                  const TextStyle& style);

// A picture, by resource path or by sprite.
GameObject& Picture(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, const std::string& sprite,
                    int order, float scale = 1);
GameObject& Picture(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, SpritePtr sprite,
                    int order, float scale = 1);
// A picture that can be tapped: a box collider of `hit` (the picture's face, without its shadow).
GameObject& Tappable(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, const std::string& sprite,
                     int order, Vec2 hit);

// How a button answers a press: a squeeze of `depth` and back over `length` ("btnClicked"),
// then its rest state, which puts the scale back.
struct Squash {
    std::string rest = "btnIdle";
    double restLength = 0.05;
    float depth = 0.1f;
    double length = 0.2;
    std::string pressed = "btnClicked";
};
// A tappable picture with a collider of the sprite's size that squashes when pressed, around the
// scale it is given.
GameObject& Button(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, SpritePtr sprite, int order,
                   const Squash& squash = {}, float scale = 1);
GameObject& Button(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, const std::string& sprite,
                   int order, const Squash& squash = {}, float scale = 1);
// A button on a round base with an icon ("Icon") above it.
GameObject& RoundButton(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, SpritePtr base,
                        SpritePtr icon, int order, Vec2 iconAt = {}, const Squash& squash = {});
// The animator states of Squash on an object that has none yet.
engine::Animator& AddSquash(GameObject& button, const Squash& squash = {}, Vec2 base = {1, 1});
// A hidden ring ("Focus") that shows which button Return and Space press.
GameObject& AddFocus(engine::Engine& engine, GameObject& target, SpritePtr ring, int order);
void AddFocus(engine::Engine& engine, GameObject& target, Vec2 size, float radius, int order);

// A panel's show and hide states: `frame` pops in from `from` with `showEase`, the shade fades
// to `shadeAlpha`; hiding turns off the panel's colliders at once (presses go through), shrinks
// the frame away and fades the shade out. Children are found by name; an empty frame name is
// the panel itself, an empty shade name none.
struct PanelMotion {
    std::string show = "PanelShow";
    double showLength = 0.35;
    std::string hide = "PanelHide";
    double hideLength = 0.3;
    std::string frame = "Frame";
    std::string shade = "Shade";
    float from = 0;
    float shadeAlpha = 0.5f;
    Easing showEase = EaseOutBack;
};
engine::Animator& AddPanelStates(GameObject& panel, const PanelMotion& motion = {});

// Every picture and label of a subtree at this alpha, now; or over `seconds` as a tween.
void SetAlpha(GameObject& root, float alpha);
engine::TweenHandle FadeTo(engine::Engine& engine, GameObject& root, float alpha, double seconds, Easing ease = EaseInOutQuad);
engine::TweenHandle FadeIn(engine::Engine& engine, GameObject& root, double seconds, Easing ease = EaseOutQuad);
engine::TweenHandle FadeOut(engine::Engine& engine, GameObject& root, double seconds, Easing ease = EaseInQuad);

// Animation states. Positions are local; a state with a delay holds its start until then.
// A state with no `apply` changes nothing, so that a still window knows it can sleep.
engine::AnimationState State(std::string name, double length, bool loop, std::function<void(GameObject&, float)> apply,
                             std::string next = "");
engine::AnimationState Idle();
engine::AnimationState Slide(std::string name, Vec2 from, Vec2 to, double length, double delay, Easing ease);
engine::AnimationState Slide(std::string name, Vec2 from, Vec2 to, double length, double delay, const char* easing);
// A quick squeeze and spring back of the object's scale around `base`.
engine::AnimationState Press(std::string name, Vec2 base = {1, 1});
// A gentle endless swell around `base`.
engine::AnimationState Breathe(std::string name, Vec2 base, float amount, double period);
// The press state "btnClicked" with an idle state first, for a button.
engine::Animator& PressAnimator(GameObject& object, Vec2 base = {1, 1});

// The sky, the sun, drifting clouds, hills and fruit trees behind a shell scene.
void Scenery(engine::Engine& engine, GameObject* parent, bool trees);

// Overlay pages (store, check-in, privacy). Draw orders sit above any scene below them and
// under the native dialogs.
inline constexpr int kOverlayOrder = 1000;
// The page's camera (renamed), its screen-wide shade and its panel root, scaled so that content
// `halfWidth` units either side of the centre fits a narrow screen.
GameObject& OverlayCamera(engine::SceneBuilder& scene, std::string name);
engine::SpriteRenderer& OverlayShade(engine::SceneBuilder& scene, std::string name);
GameObject& OverlayRoot(engine::SceneBuilder& scene, std::string name, float halfWidth);

}  // namespace orchard::scenekit
