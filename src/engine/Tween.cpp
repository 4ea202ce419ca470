/*
 * Animates the position, scale and alpha of game objects over time. Add queues a tween in one
 * vector, and a TweenHandle then adjusts it by id. Advance adds the time step to a tween's elapsed
 * time; once the delay has passed, Begin fixes the start and end values and Apply writes the eased
 * value to the object. An emptied target marks a tween as over: it is erased after the loop, and
 * only then do completion callbacks run, in Complete as in Advance.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderers.h"

namespace engine {

float Linear(float t) { return t; }
float EaseInQuad(float t) { return t * t; }
float EaseOutQuad(float t) { return t * (2 - t); }
float EaseInOutCubic(float t) { return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2; }
// Four parabolas joined where each touches 1. As n equals d squared, the first reaches 7.5625 /
// 7.5625 = 1 at t = 1 / d; the later ones dip to 0.75, 0.9375 and 0.984375 between touches.
// Changing one constant alone breaks the joins.
float EaseOutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
namespace {
constexpr float kBack = 1.70158f;
}  // namespace

// The result is negative until t passes about 0.63 (kBack / (kBack + 1)), so the value first moves
// away from its goal. EaseOutBack is the mirror image and runs past 1 before it settles.
float EaseInBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
float EaseOutBack(float t) {
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}
float EaseInOutQuad(float t) { return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t; }

Easing EasingByName(std::string_view name) {
    struct Named {
        std::string_view name;
        Easing easing;
    };
    static constexpr Named kEasings[] = {
        {"linear", Linear},           {"easeOutBounce", EaseOutBounce}, {"easeInBack", EaseInBack},
        {"easeOutBack", EaseOutBack}, {"easeInQuad", EaseInQuad},       {"easeOutQuad", EaseOutQuad},
        {"easeInOutQuad", EaseInOutQuad}, {"easeInOutCubic", EaseInOutCubic},
    };
    for (const auto& e : kEasings)
        if (e.name == name) return e.easing;
    return nullptr;
}

// Looked up afresh on every use, because the vector can move its tweens when it grows. Once the
// tween is erased this gives null, and the setters do nothing.
Tween* TweenHandle::Get() { return owner_.Find(id_); }

TweenHandle& TweenHandle::Delay(double seconds) {
    if (auto* t = Get()) t->delay = std::max(0.0, seconds);
    return *this;
}

TweenHandle& TweenHandle::Ease(std::string_view name) {
    if (auto* t = Get()) {
        if (Easing e = EasingByName(name)) t->easing = e;
    }
    return *this;
}

TweenHandle& TweenHandle::Ease(Easing easing) {
    if (auto* t = Get(); t && easing) t->easing = easing;
    return *this;
}

// Set this before the tween starts: Begin picks the space of the start point from it and Apply the
// space it writes to. Switched midway, world coordinates would be written as local ones.
TweenHandle& TweenHandle::Local() {
    if (auto* t = Get()) t->local = true;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto* t = Get()) t->onComplete = std::move(callback);
    return *this;
}

TweenHandle Tweens::Add(GameObject& target, Tween::Kind kind, Vec2 value, double seconds) {
    Tween t;
    t.id = nextId_++;
    t.target = Ref<GameObject>(&target);
    t.kind = kind;
    t.value = value;
    t.duration = std::max(0.0, seconds);
    tweens_.push_back(std::move(t));
    return TweenHandle(*this, tweens_.back().id);
}

TweenHandle Tweens::MoveTo(GameObject& target, Vec2 to, double seconds) { return Add(target, Tween::Kind::MoveTo, to, seconds); }
TweenHandle Tweens::MoveBy(GameObject& target, Vec2 by, double seconds) { return Add(target, Tween::Kind::MoveBy, by, seconds); }
TweenHandle Tweens::ScaleTo(GameObject& target, Vec2 to, double seconds) { return Add(target, Tween::Kind::ScaleTo, to, seconds); }
TweenHandle Tweens::ScaleBy(GameObject& target, Vec2 f, double seconds) { return Add(target, Tween::Kind::ScaleBy, f, seconds); }
TweenHandle Tweens::FadeTo(GameObject& target, float alpha, double seconds) {
    return Add(target, Tween::Kind::FadeTo, {alpha, 0}, seconds);
}

Tween* Tweens::Find(std::uint64_t id) {
    for (auto& t : tweens_)
        if (t.id == id) return &t;
    return nullptr;
}

namespace {
bool IsMove(Tween::Kind k) { return k == Tween::Kind::MoveTo || k == Tween::Kind::MoveBy; }
bool IsScale(Tween::Kind k) { return k == Tween::Kind::ScaleTo || k == Tween::Kind::ScaleBy; }
// Fades are neither moves nor scales, so two fades match on false and false, while a fade and a
// move differ in the first test.
bool SameKind(Tween::Kind a, Tween::Kind b) { return IsMove(a) == IsMove(b) && IsScale(a) == IsScale(b); }

// The alpha of the object's own picture or label, else of the first child that has one.
float AlphaOf(GameObject& root) {
    float alpha = 1;
    bool found = false;
    root.ForEach([&](GameObject& o) {
        if (found) return;
        if (auto* r = o.GetComponent<SpriteRenderer>()) {
            alpha = r->color.a;
            found = true;
        } else if (auto* l = o.GetComponent<Label>()) {
            alpha = l->color.a;
            found = true;
        }
    });
    return alpha;
}
}  // namespace

// Takes the start value from the object as it is now, so a MoveBy of 5 from x = 10 ends at 15
// wherever the object stood when the tween was made. A tween that is taken over only loses its
// target, since erasing it here would shift the vector under the caller's loop; its callback does
// not run.
void Tweens::Begin(Tween& t) {
    GameObject& obj = *t.target;
    t.started = true;
    // A newer tween of the same kind takes over the object from one still running.
    for (auto& other : tweens_)
        if (&other != &t && other.started && other.target.get() == &obj && SameKind(other.kind, t.kind))
            other.target = nullptr;
    switch (t.kind) {
        case Tween::Kind::MoveTo:
        case Tween::Kind::MoveBy:
            t.from = t.local ? obj.localPosition : obj.WorldPosition();
            t.to = t.kind == Tween::Kind::MoveTo ? t.value : t.from + t.value;
            break;
        case Tween::Kind::ScaleTo:
        case Tween::Kind::ScaleBy:
            t.from = obj.localScale;
            t.to = t.kind == Tween::Kind::ScaleTo ? t.value : t.from.Scaled(t.value);
            break;
        case Tween::Kind::FadeTo:
            t.from = {AlphaOf(obj), 0};
            t.to = t.value;
            break;
    }
}

void Tweens::Apply(Tween& t, float progress) {
    GameObject* obj = t.target.get();
    if (!obj) return;
    const Vec2 v = Lerp(t.from, t.to, t.easing(progress));
    if (t.kind == Tween::Kind::FadeTo) {
        // Every picture and label gets the same alpha, so children that differed before the fade
        // are level from its first step.
        obj->ForEach([a = v.x](GameObject& o) {
            if (auto* r = o.GetComponent<SpriteRenderer>()) r->color.a = a;
            if (auto* l = o.GetComponent<Label>()) l->color.a = a;
        });
    } else if (IsMove(t.kind)) {
        if (t.local)
            obj->localPosition = v;
        else
            obj->SetWorldPosition(v);
    } else {
        obj->localScale = v;
    }
}

void Tweens::Advance(double dt) {
    std::vector<std::function<void()>> finished;
    // Index loop: callbacks of earlier frames may have added tweens.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        if (!t.target) continue;
        t.elapsed += dt;
        if (t.elapsed < t.delay) continue;
        if (!t.started) Begin(t);
        // Time beyond the delay counts at once: with a delay of 0.5, a duration of 1 and 0.75
        // elapsed, progress is 0.25, which the default easing turns into 0.125. A zero duration is
        // done immediately, so the division below is never reached with it.
        const double run = t.elapsed - t.delay;
        const bool done = run >= t.duration;
        Apply(t, done ? 1.0f : static_cast<float>(run / t.duration));
        if (done) {
            if (t.onComplete) finished.push_back(std::move(t.onComplete));
            t.target = nullptr;
        }
    }
    std::erase_if(tweens_, [](const Tween& t) { return !t.target; });
    // Run last, when the vector is no longer being walked, so a callback may add, complete or kill
    // tweens.
    for (auto& callback : finished) callback();
}

void Tweens::Complete(const GameObject& target) {
    std::vector<std::function<void()>> finished;
    for (auto& t : tweens_) {
        if (t.target.get() != &target) continue;
        if (!t.started) Begin(t);
        Apply(t, 1.0f);
        if (t.onComplete) finished.push_back(std::move(t.onComplete));
        t.target = nullptr;
    }
    std::erase_if(tweens_, [](const Tween& t) { return !t.target; });
    for (auto& callback : finished) callback();
}

// Drops the tweens without running their callbacks, and clears out those whose target is already
// empty.
void Tweens::Kill(const GameObject& target) {
    std::erase_if(tweens_, [&](const Tween& t) { return !t.target || t.target.get() == &target; });
}

void Tweens::Kill(std::uint64_t id) {
    std::erase_if(tweens_, [&](const Tween& t) { return t.id == id; });
}

bool Tweens::Moving() const {
    return std::any_of(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.target && t.elapsed >= t.delay; });
}

std::optional<double> Tweens::NextStartIn() const {
    std::optional<double> first;
    for (const Tween& t : tweens_)
        if (t.target && t.elapsed < t.delay) first = std::min(first.value_or(t.delay), t.delay - t.elapsed);
    return first;
}

bool Tweens::IsTweening(const GameObject& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.target.get() == &target; });
}

}  // namespace engine
