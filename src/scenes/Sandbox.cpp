/*
 * Builds a scene with a tap counter, a movable marker and a message line, and drives it from one
 * controller on the root. BuildSandbox creates the objects, and SandboxController::Start finds
 * them again by name, so the names in the two places must agree. From then on Update handles keys
 * and touches each frame, while the Blink routine changes the marker's alpha on its own timer.
 * Messages sent to "Echo" go straight to the message label.
 */
#include <string>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "scenes/Scenes.h"

namespace orchard {

namespace {

// Makes a sprite with a name and a size but no image; the callers below give the colour through
// the SpriteRenderer.
std::shared_ptr<const engine::Sprite> Box(std::string name, engine::Vec2 size) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = std::move(name);
    s->size = size;
    return s;
}

// A small scene that exercises the engine end to end: taps, keys, tweens, an animation, a
// routine and a message from the native side.
class SandboxController : public engine::Behaviour {
public:
    // The lookups are dereferenced without a check, so the labels must exist before this runs.
    // Blink uses marker_, which is why the routine starts after the lookups.
    void Start() override {
        counter_ = gameObject().engine().Find("CounterLabel")->GetComponent<engine::Label>();
        message_ = gameObject().engine().Find("MessageLabel")->GetComponent<engine::Label>();
        marker_ = gameObject().engine().Find("Marker");
        OnMessage("Echo", [this](const std::string& text) { message_->text = "native: " + text; });
        StartRoutine(Blink());
    }

    void Update() override {
        auto& in = input();
        if (in.GetKeyDown(engine::Key::Escape)) {
            engine().Quit();
            return;
        }
        // The two arrays are paired by index: Left goes with {-1, 0}, Down with {0, -1}. Keys
        // pressed in the same frame each start their own move.
        const engine::Vec2 steps[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
        const engine::Key keys[] = {engine::Key::Left, engine::Key::Right, engine::Key::Up, engine::Key::Down};
        for (int i = 0; i < 4; ++i)
            if (in.GetKeyDown(keys[i])) tweens().MoveBy(*marker_, steps[i], 0.15);

        // One action per touch: only a press that follows a frame without one counts.
        const bool down = in.touchCount() > 0 && in.GetTouch(0).phase == engine::TouchPhase::Began;
        // Code below this line runs for new touches alone; anything needed every frame has to go
        // above it.
        if (!down) return;
        const engine::Vec2 world = engine().ScreenToWorld(in.GetTouch(0).position);
        engine::Collider2D* hit = engine().OverlapPoint(world);
        // The point may hit nothing, so the null test must come before the name is read.
        if (!hit || hit->gameObject().name() != "CounterButton") return;
        ++taps_;
        counter_->text = "Taps: " + std::to_string(taps_);
        hit->gameObject().GetComponent<engine::Animator>()->SetTrigger("Bump");
        // The stored total grows from run to run, while the label shows taps_, which starts at 0
        // with each controller.
        prefs().SetInt("SandboxTaps", prefs().GetInt("SandboxTaps") + 1);
    }

private:
    // Runs without end, giving control back at each wait; without the co_await the loop would hang
    // the frame. Alpha goes to 0.6 from 1 and back to 1 from 0.6, so a full blink takes one
    // second.
    engine::Routine Blink() {
        for (;;) {
            co_await engine::Seconds(0.5);
            marker_->GetComponent<engine::SpriteRenderer>()->color.a = marker_->GetComponent<engine::SpriteRenderer>()->color.a < 1 ? 1.0f : 0.6f;
        }
    }

    engine::Label* counter_ = nullptr;
    engine::Label* message_ = nullptr;
    engine::GameObject* marker_ = nullptr;
    int taps_ = 0;
};

void BuildSandbox(engine::SceneBuilder& scene) {
    scene.Camera();
    auto& root = scene.Object("SandboxRoot");
    scene.Label(&root, "TitleLabel", {0, 7}, "Orchard", 1.4f, engine::Color::Hex(0xffd166));
    scene.Label(&root, "HintLabel", {0, 5.6f}, "Tap the button; arrows move the marker; Esc quits", 0.4f);
    scene.Label(&root, "CounterLabel", {0, 3}, "Taps: 0", 0.8f);
    scene.Label(&root, "MessageLabel", {0, -6}, "", 0.5f);
    auto& button = scene.Button(&root, "CounterButton", {0, 0}, Box("Button", {4, 1.6f}), 1);
    button.GetComponent<engine::SpriteRenderer>()->color = engine::Color::Hex(0x06d6a0);
    auto& anim = button.AddComponent<engine::Animator>();
    anim.AddState({"Idle", 1, true, nullptr, ""});
    anim.AddState({"Bump", 0.25, false,
                   [](engine::GameObject& g, double, float t) {
                       // A parabola over t: the scale is 1 at t = 0, 1.15 at t = 0.5 and 1 again
                       // at t = 1. Ending at 1 matters because Idle has no function that would
                       // reset it.
                       const float s = 1 + 0.15f * (1 - (2 * t - 1) * (2 * t - 1));
                       g.localScale = {s, s};
                   },
                   "Idle"});
    scene.Label(&button, "ButtonLabel", {0, 0}, "Tap me", 0.6f, engine::Color::Black(), 2);
    auto& marker = scene.Sprite(&root, "Marker", {0, -3}, Box("Marker", {0.8f, 0.8f}), 1);
    marker.GetComponent<engine::SpriteRenderer>()->color = engine::Color::Hex(0xef476f);
    root.AddComponent<SandboxController>();
}

}  // namespace

void RegisterSandbox(engine::Engine& engine) { engine.scenes().Register("Sandbox", BuildSandbox); }

}  // namespace orchard
