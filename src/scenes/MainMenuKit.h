#pragma once

// Building blocks of the shell's scenes (splash, menu, its pages, level chooser).

#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Renderers.h"

namespace engine {
class Engine;
class SceneBuilder;
}

namespace orchard::shellscene {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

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

// A label with the scene's Chinese text and, when `english` is given, its English one.
GameObject& Text(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, const std::string& chinese,
                 const std::string& english, const TextStyle& style);
// A picture by its resource path.
GameObject& Picture(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, const std::string& sprite,
                    int order, float scale = 1);
// A picture that can be tapped: a box collider of `hit` (the picture's face, without its shadow).
GameObject& Tappable(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, const std::string& sprite,
                     int order, Vec2 hit);
// The ring the keyboard focus shows on a target, hidden.
void AddFocus(engine::Engine& engine, GameObject& target, Vec2 size, float radius, int order);

// Animation states. Positions are local; a state with a delay holds its start until then.
engine::AnimationState Idle();
engine::AnimationState Slide(std::string name, Vec2 from, Vec2 to, double length, double delay, const char* easing);
// A quick squeeze and spring back of the object's scale around `base`.
engine::AnimationState Press(std::string name, Vec2 base = {1, 1});
// A gentle endless swell around `base`.
engine::AnimationState Breathe(std::string name, Vec2 base, float amount, double period);
// The press state "btnClicked" with an idle state first, for a button.
engine::Animator& PressAnimator(GameObject& object, Vec2 base = {1, 1});

// The sky, the sun, drifting clouds, hills and fruit trees behind a shell scene.
void Scenery(engine::Engine& engine, GameObject* parent, bool trees);

}  // namespace orchard::shellscene
