/*
 * Makes the objects that scenes are put together from, and the animator states that move them. The
 * text helpers share one label builder and the buttons all go through the picture builder, so a
 * change in either reaches everything made from it. Motion is computed from captured base values
 * and a state's progress or elapsed seconds, not from the object's current place or scale, so
 * repeated plays do not add up. Scenery and overlay pieces read the screen size once, while they
 * are built, and nothing here follows a later change.
 */
#include "scenes/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "engine/Sprite.h"
#include "scenes/art/ShellArt.h"

namespace orchard::scenekit {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Colour and order come apart from the style so that a shadow can differ in these two and still
// share size, weight and alignment with its label.
GameObject& MakeLabel(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, const std::string& text,
                      Color color, int order, const TextStyle& style) {
    GameObject& o = engine.CreateObject(name, parent);
    o.localPosition = at;
    auto& label = o.AddComponent<engine::Label>(text, style.size, color, order);
    label.bold = style.bold;
    label.align = style.align;
    return o;
}

// A label and, when the style has one, its shadow, which hangs from it so that it shows and
// hides with it; `dress` adds the same text component to both.
template <class Dress>
GameObject& StyledLabel(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, const std::string& text,
                        const TextStyle& style, Dress dress) {
    GameObject& label = MakeLabel(engine, parent, name, at, text, style.color, style.order, style);
    dress(label);
    if (style.shadow.a > 0) {
        // The offset grows with the text: size 0.6 gives (0.03, -0.06), size 1.2 gives (0.06,
        // -0.12). One order lower puts the shadow behind its label, so anything the text stands on
        // needs an order at least two below the label's.
        GameObject& shadow = MakeLabel(engine, &label, name + "Shadow", Vec2{0.03f, -0.06f} * (style.size / 0.6f), text,
                                       style.shadow, style.order - 1, style);
        dress(shadow);
    }
    return label;
}

}  // namespace

float HalfWidth(engine::Engine& engine) {
    // A 1080 by 1920 screen gives 10 * 1080 / 1920 = 5.625, the same value that is returned while
    // the height is still zero, which also avoids the division.
    const Vec2 s = engine.platform().screenSize;
    return s.y > 0 ? 10 * s.x / s.y : 5.625f;
}

GameObject& Text(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, const std::string& key,
                 const TextStyle& style, const TextArgs& args) {
    // Qualified, since the plain name would find the label builder of this namespace instead of
    // the catalog lookup.
    const std::string shown = orchard::Text(engine, key, args);
    return StyledLabel(engine, parent, name, at, shown, style, [&](GameObject& o) {
        auto& text = o.AddComponent<LabelText>();
        text.key = key;
        text.args = args;
        // Records what was put there, so that text a controller has written since can be told from
        // text still untouched.
        text.placed = shown;
    });
}

// No component is added, so nothing here ties a shadow to its label: code that rewrites the
// label's text has to rewrite the "Shadow" child as well.
GameObject& Plain(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, std::string text,
                  const TextStyle& style) {
    return StyledLabel(engine, parent, name, at, text, style, [](GameObject&) {});
}

GameObject& Picture(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, SpritePtr sprite, int order,
                    float scale) {
    GameObject& o = engine.CreateObject(name, parent);
    o.localPosition = at;
    o.localScale = {scale, scale};
    o.AddComponent<engine::SpriteRenderer>(std::move(sprite), order);
    return o;
}

GameObject& Picture(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, const std::string& sprite,
                    int order, float scale) {
    return Picture(engine, parent, name, at, engine.resources().GetSprite(sprite), order, scale);
}

GameObject& Tappable(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, const std::string& sprite,
                     int order, Vec2 hit) {
    GameObject& o = Picture(engine, parent, name, at, sprite, order);
    o.AddComponent<engine::Collider2D>(engine::Collider2D::Box(hit));
    return o;
}

engine::Animator& AddSquash(GameObject& button, const Squash& squash, Vec2 base) {
    auto& animator = button.AddComponent<engine::Animator>();
    // Sets the base scale exactly, whatever the press left behind. A button rescaled by other code
    // therefore returns to `base` after its next press.
    animator.AddState({squash.rest, squash.restLength, false, [base](GameObject& g, double, float) { g.localScale = base; }, ""});
    animator.AddState({squash.pressed, squash.length, false,
                       [base, depth = squash.depth](GameObject& g, double, float t) {
                           // Half a sine wave: with a depth of 0.1 the scale is base at t = 0, 0.9
                           // of it at t = 0.5 and base again at the end.
                           g.localScale = base * (1 - depth * std::sin(t * kPi));
                       },
                       squash.rest});
    return animator;
}

GameObject& Button(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, SpritePtr sprite, int order,
                   const Squash& squash, float scale) {
    // Read before the sprite is moved into the picture, after which the pointer is empty. Without
    // a sprite the button still gets a box of one unit each way.
    const Vec2 size = sprite ? sprite->size : Vec2{1, 1};
    GameObject& o = Picture(engine, parent, name, at, std::move(sprite), order, scale);
    o.AddComponent<engine::Collider2D>(engine::Collider2D::Box(size));
    AddSquash(o, squash, {scale, scale});
    return o;
}

GameObject& Button(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, const std::string& sprite,
                   int order, const Squash& squash, float scale) {
    return Button(engine, parent, name, at, engine.resources().GetSprite(sprite), order, squash, scale);
}

GameObject& RoundButton(engine::Engine& engine, GameObject* parent, const std::string& name, Vec2 at, SpritePtr base,
                        SpritePtr icon, int order, Vec2 iconAt, const Squash& squash) {
    GameObject& button = Button(engine, parent, name, at, std::move(base), order, squash);
    // The icon is a child of the button, so it squashes along with the base.
    Picture(engine, &button, "Icon", iconAt, std::move(icon), order + 1);
    return button;
}

GameObject& AddFocus(engine::Engine& engine, GameObject& target, SpritePtr ring, int order) {
    GameObject& focus = Picture(engine, &target, "Focus", {}, std::move(ring), order);
    focus.SetActive(false);
    return focus;
}

void AddFocus(engine::Engine& engine, GameObject& target, Vec2 size, float radius, int order) {
    AddFocus(engine, target, engine.resources().GetSprite(art::shell::FocusRing(engine, size, radius)), order);
}

engine::Animator& AddPanelStates(GameObject& panel, const PanelMotion& m) {
    auto& animator = panel.AddComponent<engine::Animator>();
    // Children are looked up on each call rather than kept, so a child that is missing is skipped
    // and one added later is found.
    auto part = [](GameObject& o, const std::string& name) -> GameObject* { return name.empty() ? &o : o.Find(name); };
    animator.AddState({m.show, m.showLength, false,
                       [m, part](GameObject& o, double, float t) {
                           if (GameObject* frame = part(o, m.frame)) {
                               // With `from` at 0.6 and an eased value of 0.5 the scale is 0.8. An
                               // easing that overshoots, such as the default, carries the frame
                               // past full size before it settles at 1.
                               const float s = m.from + (1 - m.from) * m.showEase(t);
                               frame->localScale = {s, s};
                           }
                           // Three times as fast as the panel: the shade is at full strength after
                           // a third of the state, about 0.12 s of the default 0.35.
                           if (!m.shade.empty())
                               if (GameObject* shade = o.Find(m.shade)) SetAlpha(*shade, m.shadeAlpha * std::min(1.0f, t * 3));
                       },
                       ""});
    animator.AddState({m.hide, m.hideLength, false,
                       [m, part](GameObject& o, double, float t) {
                           // Runs from the first step of hiding, so a shrinking panel takes no
                           // presses. The show state does not enable the colliders again, so a
                           // panel that is to be reused needs that done by other code.
                           o.ForEach([](GameObject& g) {
                               if (auto* c = g.GetComponent<engine::Collider2D>()) c->enabled = false;
                           });
                           if (GameObject* frame = part(o, m.frame)) {
                               // Halfway through the scale is 1 - 0.25 = 0.75. The floor at zero
                               // keeps rounding from turning the frame inside out. The panel ends
                               // at scale zero but is not deactivated here.
                               const float s = std::max(0.0f, 1 - EaseInQuad(t));
                               frame->localScale = {s, s};
                           }
                           if (!m.shade.empty())
                               if (GameObject* shade = o.Find(m.shade)) SetAlpha(*shade, m.shadeAlpha * (1 - t));
                       },
                       ""});
    return animator;
}

// The alpha is overwritten, not multiplied: a shadow made at 0.55 becomes as opaque as its label
// when this is called with 1.
void SetAlpha(GameObject& root, float alpha) {
    root.ForEach([alpha](GameObject& o) {
        if (auto* r = o.GetComponent<engine::SpriteRenderer>()) r->color.a = alpha;
        if (auto* l = o.GetComponent<engine::Label>()) l->color.a = alpha;
    });
}

engine::TweenHandle FadeTo(engine::Engine& engine, GameObject& root, float alpha, double seconds, Easing ease) {
    return engine.tweens().FadeTo(root, alpha, seconds).Ease(ease);
}

engine::TweenHandle FadeIn(engine::Engine& engine, GameObject& root, double seconds, Easing ease) {
    // Cleared at once, so the subtree cannot be seen at its old alpha before the tween takes its
    // first step.
    SetAlpha(root, 0);
    return FadeTo(engine, root, 1, seconds, ease);
}

// Only the alpha goes to zero; hiding or removing the object afterwards is left to the caller.
engine::TweenHandle FadeOut(engine::Engine& engine, GameObject& root, double seconds, Easing ease) {
    return FadeTo(engine, root, 0, seconds, ease);
}

engine::AnimationState State(std::string name, double length, bool loop, std::function<void(GameObject&, float)> apply,
                             std::string next) {
    std::function<void(GameObject&, double, float)> effect;
    // An empty `apply` must leave `effect` empty too. Wrapped, it would look like a state that
    // changes something, and calling it would throw.
    if (apply) effect = [apply = std::move(apply)](GameObject& o, double, float t) { apply(o, t); };
    return {std::move(name), length, loop, std::move(effect), std::move(next)};
}

engine::AnimationState Idle() { return {"Idle", 1, true, nullptr, ""}; }

engine::AnimationState Slide(std::string name, Vec2 from, Vec2 to, double length, double delay, Easing ease) {
    if (!ease) ease = EaseInOutQuad;
    return {std::move(name), length + delay, false,
            [=](GameObject& o, double seconds, float) {
                // Uses elapsed seconds because the state's own progress includes the delay. With a
                // length of 0.4 and a delay of 0.2, second 0.1 clamps to 0 and second 0.4 gives
                // 0.5. `length` is a divisor and must be above zero.
                const float t = static_cast<float>(std::clamp((seconds - delay) / length, 0.0, 1.0));
                o.localPosition = engine::Lerp(from, to, ease(t));
            },
            ""};
}

engine::AnimationState Slide(std::string name, Vec2 from, Vec2 to, double length, double delay, const char* easing) {
    return Slide(std::move(name), from, to, length, delay, engine::EasingByName(easing));
}

// The squeeze takes the first 35 % of the time. Both formulas give 0.88 where they meet, so there
// is no jump; at t = 0.675 the scale is about 0.88 + 0.085 + 0.05 = 1.015, and at the end exactly
// the rest size is aimed at. The animator needs a state named "Idle" to go on to.
engine::AnimationState Press(std::string name, Vec2 base) {
    return {std::move(name), 0.25, false,
            [base](GameObject& o, double, float t) {
                // Down to 88 %, then a little past the rest and back.
                const float s = t < 0.35f ? 1 - 0.12f * (t / 0.35f)
                                          : 0.88f + 0.12f * std::sin((t - 0.35f) / 0.65f * kPi * 0.5f) +
                                                0.05f * std::sin((t - 0.35f) / 0.65f * kPi);
                o.localScale = base * s;
            },
            "Idle"};
}

// Decorations that move on a still screen rest once nobody has played for this long.
constexpr double kDecorationRestsAfter = 20;

engine::AnimationState Breathe(std::string name, Vec2 base, float amount, double period) {
    engine::AnimationState state{std::move(name), period, true,
                                 [base, amount](GameObject& o, double, float t) {
                                     // Swells from base to base * (1 + amount) at half the period
                                     // and back, never below base. The cosine ends where it began,
                                     // so the loop has no visible seam.
                                     o.localScale = base * (1 + amount * 0.5f * (1 - std::cos(t * 2 * kPi)));
                                 },
                                 ""};
    // A tile's breath moves its edge by about a pixel a twentieth of a second.
    state.step = 1.0 / 20;
    state.restsAfter = kDecorationRestsAfter;
    return state;
}

// Uses the same press name as the default Squash, so a caller can play "btnClicked" on either kind
// of button.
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
    // Only the width follows the screen: a half width of 5.625 gives 11.25 / 0.625 * 1.02 = 18.36.
    // The height is fixed, as the camera's is.
    sky.localScale = {2 * half / (8 / 12.8f) * 1.02f, 1.02f};
    Picture(engine, &root, "Sun", {half - 1.6f, 7.2f}, "Shell/Sun", -95);
    struct CloudAt {
        Vec2 at;
        float scale;
        double period;
    };
    // Measured from the two screen edges. The unequal periods keep the clouds out of step with
    // each other.
    for (const CloudAt& c : {CloudAt{{-half + 1.6f, 5.7f}, 0.9f, 23}, CloudAt{{half - 2.0f, 4.4f}, 0.75f, 31}}) {
        GameObject& cloud = Picture(engine, &root, "Cloud", c.at, "Shell/Cloud", -94, c.scale);
        auto& drift = cloud.AddComponent<engine::Animator>();
        // Copied, because the state outlives the loop's list of clouds.
        const Vec2 home = c.at;
        engine::AnimationState state{"Drift", c.period, true,
                                     [home](GameObject& o, double, float t) {
                                         o.localPosition = home + Vec2{0.7f * std::sin(t * 2 * kPi), 0};
                                     },
                                     ""};
        // At its fastest a cloud drifts about a pixel in a twelfth of a second on a phone.
        state.step = 1.0 / 12;
        state.restsAfter = kDecorationRestsAfter;
        drift.AddState(std::move(state));
    }
    // Never shrinks the hills: a half width of 5.625 stays at 1, while 10 gives 1.25. The height
    // moves with the scale, here to -10 + 4.06 = -5.94, so the hills grow up from the bottom of
    // the screen.
    const float hillScale = std::max(1.0f, 2 * half / 16);
    GameObject& hills = Picture(engine, &root, "Hills", {0, -10 + 3.25f * hillScale}, "Shell/Hills", -90);
    hills.localScale = {hillScale, hillScale};
    if (trees) {
        // Order -92 puts the trees behind the hills at -90 and in front of the clouds.
        Picture(engine, &root, "Tree", {-half + 1.1f, -4.3f}, "Shell/Tree", -92, 0.95f);
        Picture(engine, &root, "Tree", {half - 1.0f, -4.6f}, "Shell/Tree", -92, 0.85f);
    }
}

GameObject& OverlayCamera(engine::SceneBuilder& scene, std::string name) {
    GameObject& camera = scene.Camera();
    camera.SetName(std::move(name));
    return camera;
}

engine::SpriteRenderer& OverlayShade(engine::SceneBuilder& scene, std::string name) {
    engine::Engine& e = scene.engine();
    GameObject& shade = scene.Object(std::move(name));
    // While the screen has no height this takes 10 rather than HalfWidth's narrow fallback. The
    // extra unit in the scale lets the shade reach past the screen's edges.
    const float halfWidth = e.platform().screenSize.y > 0 ? HalfWidth(e) : 10;
    shade.localScale = {2 * halfWidth + 1, 21};
    auto& renderer = shade.AddComponent<engine::SpriteRenderer>(e.resources().GetSprite("Sprites/White"), kOverlayOrder);
    renderer.color = {0.05f, 0.03f, 0.1f, 0.62f};
    return renderer;
}

GameObject& OverlayRoot(engine::SceneBuilder& scene, std::string name, float halfWidth) {
    GameObject& root = scene.Object(std::move(name));
    const float screenHalfWidth = scene.engine().platform().screenSize.y > 0 ? HalfWidth(scene.engine()) : 10;
    // Keeps a quarter unit free on either side and never enlarges: content 6 units either side on
    // a 5.625 screen is scaled by 5.375 / 6, about 0.9. `halfWidth` must be above zero.
    const float fit = std::min(1.0f, (screenHalfWidth - 0.25f) / halfWidth);
    root.localScale = {fit, fit};
    return root;
}

}  // namespace orchard::scenekit
