#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

using Easing = float (*)(float);

// Easings by name: "linear", "easeOutBounce", "easeInBack", "easeOutBack", "easeInQuad",
// "easeOutQuad", "easeInOutQuad" (the default), "easeInOutCubic". Unknown names give null.
Easing EasingByName(std::string_view name);

// The same easings, for scenes that ease a value of their own (a fade, a slide by hand).
float Linear(float t);
float EaseInQuad(float t);
float EaseOutQuad(float t);
float EaseInOutQuad(float t);
float EaseInOutCubic(float t);
float EaseOutBounce(float t);
float EaseInBack(float t);
float EaseOutBack(float t);

struct Tween {
    enum class Kind { MoveTo, MoveBy, ScaleTo, ScaleBy, FadeTo };
    std::uint64_t id = 0;
    Ref<GameObject> target;
    Kind kind = Kind::MoveTo;
    Vec2 value;  // the end point, or the amount for the "by" kinds; a fade's alpha in x
    double duration = 0;
    double delay = 0;
    Easing easing = EaseInOutQuad;
    bool local = false;  // moves work in world space unless asked otherwise
    std::function<void()> onComplete;

    double elapsed = 0;  // including the delay
    bool started = false;
    Vec2 from, to;
};

// A fluent handle to set the details of a tween just made.
class TweenHandle {
public:
    TweenHandle(class Tweens& owner, std::uint64_t id) : owner_(owner), id_(id) {}
    TweenHandle& Delay(double seconds);
    TweenHandle& Ease(std::string_view name);
    TweenHandle& Ease(Easing easing);
    TweenHandle& Local();
    TweenHandle& OnComplete(std::function<void()> callback);
    std::uint64_t id() const { return id_; }

private:
    Tween* Get();
    class Tweens& owner_;
    std::uint64_t id_;
};

// Moves, scales and fades over time. A tween takes its starting point when its delay ends; a tween
// of the same kind (move, scale or fade) starting on an object ends the one already running there.
class Tweens {
public:
    TweenHandle MoveTo(GameObject& target, Vec2 to, double seconds);
    TweenHandle MoveBy(GameObject& target, Vec2 by, double seconds);
    TweenHandle ScaleTo(GameObject& target, Vec2 to, double seconds);
    TweenHandle ScaleBy(GameObject& target, Vec2 factor, double seconds);
    // Every picture and label of the target and its children to `alpha`, from the alpha the
    // target (or its first coloured child) has when the fade starts.
    TweenHandle FadeTo(GameObject& target, float alpha, double seconds);

    void Advance(double dt);
    // Jumps the target's tweens to their end (callbacks run); Kill drops them where they are.
    void Complete(const GameObject& target);
    void Kill(const GameObject& target);
    void Kill(std::uint64_t id);
    bool IsTweening(const GameObject& target) const;
    std::size_t Count() const { return tweens_.size(); }
    // For a front end that sleeps when nothing moves: whether a tween is past its delay (it
    // moves its object every frame), and the scaled seconds until the first delayed one starts.
    bool Moving() const;
    std::optional<double> NextStartIn() const;
    Tween* Find(std::uint64_t id);

private:
    TweenHandle Add(GameObject& target, Tween::Kind kind, Vec2 value, double seconds);
    void Begin(Tween& t);
    static void Apply(Tween& t, float progress);

    std::vector<Tween> tweens_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
