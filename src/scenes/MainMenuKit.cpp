/*
 * Creates the labels, pictures, buttons, animation states and background that shell scenes are put
 * together from. The object helpers build on each other: Tappable and AddFocus start from Picture,
 * and Scenery combines Picture with looping animators. The state helpers return an AnimationState
 * whose closure holds copies of its parameters, since it runs long after the helper has returned;
 * PressAnimator bundles two of them into an animator that callers can extend.
 */
#include "scenes/MainMenuKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "scenes/art/ShellArt.h"
#include "kit/LanguageSwitch.h"

namespace orchard::shellscene {

// A 9:16 screen gives 10 * 9 / 16 = 5.625, which is also the answer when the height is not
// positive and cannot be divided by.
float HalfWidth(engine::Engine& engine) {
    const Vec2 s = engine.platform().screenSize;
    return s.y > 0 ? 10 * s.x / s.y : 5.625f;
}

GameObject& Text(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, const std::string& chinese,
                 const std::string& english, const TextStyle& style) {
    // Used for the text and again for its shadow, so both get the same LabelEn and change language
    // together. They are still two separate labels: code that rewrites the text later has to write
    // the shadow as well.
    auto make = [&](GameObject* under, const std::string& n, Vec2 where, Color color, int order) -> GameObject& {
        GameObject& o = engine.CreateObject(n, under);
        o.localPosition = where;
        auto& label = o.AddComponent<engine::Label>(chinese, style.size, color, order);
        label.bold = style.bold;
        label.align = style.align;
        if (!english.empty()) o.AddComponent<LabelEn>().text = english;
        return o;
    };
    GameObject& text = make(parent, name, at, style.color, style.order);
    // The shadow hangs from its text, so that it shows and hides with it.
    if (style.shadow.a > 0) make(&text, name + "Shadow", Vec2{0.03f, -0.06f} * (style.size / 0.6f), style.shadow, style.order - 1);
    return text;
}

GameObject& Picture(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, const std::string& sprite,
                    int order, float scale) {
    GameObject& o = engine.CreateObject(name, parent);
    o.localPosition = at;
    o.localScale = {scale, scale};
    o.AddComponent<engine::SpriteRenderer>(engine.resources().GetSprite(sprite), order);
    return o;
}

// `hit` is in the object's local units, so a scale set on the object afterwards resizes the tap
// area along with the picture.
GameObject& Tappable(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, const std::string& sprite,
                     int order, Vec2 hit) {
    GameObject& o = Picture(engine, parent, name, at, sprite, order);
    o.AddComponent<engine::Collider2D>(engine::Collider2D::Box(hit));
    return o;
}

void AddFocus(engine::Engine& engine, GameObject& target, Vec2 size, float radius, int order) {
    GameObject& ring = Picture(engine, &target, "Focus", {}, art::shell::FocusRing(engine, size, radius), order);
    ring.SetActive(false);
}

// Has no function to run, so it leaves the object as the previous state left it.
engine::AnimationState Idle() { return {"Idle", 1, true, nullptr, ""}; }

engine::AnimationState Slide(std::string name, Vec2 from, Vec2 to, double length, double delay, const char* easing) {
    // A name that EasingByName does not know falls back to EaseInOutQuad, so `ease` can be called
    // without a check.
    const engine::Easing ease = engine::EasingByName(easing) ? engine::EasingByName(easing) : engine::EaseInOutQuad;
    return {std::move(name), length + delay, false,
            [=](GameObject& o, double seconds, float) {
                // The clamp holds the start through the delay and the end after the move. With
                // length 0.5 and delay 0.2, 0.1 s gives 0, 0.45 s gives 0.5 and 0.7 s gives 1. The
                // length must be above zero, as it is the divisor.
                const float t = static_cast<float>(std::clamp((seconds - delay) / length, 0.0, 1.0));
                o.localPosition = engine::Lerp(from, to, ease(t));
            },
            ""};
}

// `base` must be the object's rest scale, because the state writes the scale outright and ends on
// `base`. Both branches meet at 0.88 when t is 0.35; halfway through the rest the scale is about
// 1.015, and at t = 1 it is back to 1.
engine::AnimationState Press(std::string name, Vec2 base) {
    return {std::move(name), 0.25, false,
            [base](GameObject& o, double, float t) {
                // Down to 88 %, then a little past the rest and back.
                const float s = t < 0.35f ? 1 - 0.12f * (t / 0.35f) : 0.88f + 0.12f * std::sin((t - 0.35f) / 0.65f * std::numbers::pi_v<float> * 0.5f) +
                                                                         0.05f * std::sin((t - 0.35f) / 0.65f * std::numbers::pi_v<float>);
                o.localScale = base * s;
            },
            "Idle"};
}

// Decorations that move on a still screen rest once nobody has played for this long.
constexpr double kDecorationRestsAfter = 20;

engine::AnimationState Breathe(std::string name, Vec2 base, float amount, double period) {
    engine::AnimationState state{std::move(name), period, true,
                                 [base, amount](GameObject& o, double, float t) {
                                     // The cosine keeps the scale between base and base * (1 +
                                     // amount), never below base: an amount of 0.07 gives 1 at t =
                                     // 0 and 1.07 at t = 0.5. It starts and ends on the same
                                     // value, so the loop has no jump.
                                     o.localScale = base * (1 + amount * 0.5f * (1 - std::cos(t * 2 * std::numbers::pi_v<float>)));
                                 },
                                 ""};
    // A tile's breath moves its edge by about a pixel a twentieth of a second.
    state.step = 1.0 / 20;
    state.restsAfter = kDecorationRestsAfter;
    return state;
}

// Adds a new Animator on each call, so further states belong on the reference it returns, not on a
// second call.
engine::Animator& PressAnimator(GameObject& object, Vec2 base) {
    auto& animator = object.AddComponent<engine::Animator>();
    animator.AddState(Idle());
    animator.AddState(Press("btnClicked", base));
    return animator;
}

void Scenery(engine::Engine& engine, GameObject* parent, bool trees) {
    const float half = HalfWidth(engine);
    GameObject& root = engine.CreateObject("Scenery", parent);
    GameObject& sky = Picture(engine, &root, "Sky", {0, 0}, "Shell/Sky", -100);
    // The sky picture counts as 8 / 12.8 = 0.625 units wide and is stretched across the screen: a
    // half width of 5.625 gives 11.25 / 0.625 * 1.02 = 18.36. The 1.02 lets it overhang the edges
    // a little.
    sky.localScale = {2 * half / (8 / 12.8f) * 1.02f, 1.02f};
    Picture(engine, &root, "Sun", {half - 1.6f, 7.2f}, "Shell/Sun", -95);
    struct CloudAt {
        Vec2 at;
        float scale;
        double period;
    };
    for (const CloudAt& c : {CloudAt{{-half + 1.6f, 5.7f}, 0.9f, 23}, CloudAt{{half - 2.0f, 4.4f}, 0.75f, 31}}) {
        GameObject& cloud = Picture(engine, &root, "Cloud", c.at, "Shell/Cloud", -94, c.scale);
        auto& drift = cloud.AddComponent<engine::Animator>();
        // The closure takes this copy, because `c` refers to a list that is gone once the loop
        // ends. Drifting is measured from the fixed home, so no error builds up over the cycles.
        const Vec2 home = c.at;
        engine::AnimationState state{"Drift", c.period, true,
                                     [home](GameObject& o, double, float t) {
                                         o.localPosition = home + Vec2{0.7f * std::sin(t * 2 * std::numbers::pi_v<float>), 0};
                                     },
                                     ""};
        // At its fastest a cloud drifts about a pixel in a twelfth of a second on a phone.
        state.step = 1.0 / 12;
        state.restsAfter = kDecorationRestsAfter;
        drift.AddState(std::move(state));
    }
    // Hills are widened only on screens more than 16 units across. The centre rises with the
    // scale, from -6.75 at 1 to -3.5 at 2, which keeps the picture's lower edge in place at the
    // bottom of the view.
    const float hillScale = std::max(1.0f, 2 * half / 16);
    GameObject& hills = Picture(engine, &root, "Hills", {0, -10 + 3.25f * hillScale}, "Shell/Hills", -90);
    hills.localScale = {hillScale, hillScale};
    // Order -92 puts the trees in front of the clouds but behind the hills at -90, which cover
    // whatever part of them they overlap.
    if (trees) {
        Picture(engine, &root, "Tree", {-half + 1.1f, -4.3f}, "Shell/Tree", -92, 0.95f);
        Picture(engine, &root, "Tree", {half - 1.0f, -4.6f}, "Shell/Tree", -92, 0.85f);
    }
}

}  // namespace orchard::shellscene
