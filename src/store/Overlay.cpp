/*
 * Gives overlay pages their shared behaviour: input, the opening and leaving motion, and removal.
 * HandlePresses turns the back key or a tap into an action, PageMotion moves the panel and fades
 * the shade, and CloseOverlay takes the page's objects away.
 */
#include "store/Overlay.h"

#include <algorithm>
#include <vector>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/Tween.h"
#include "kit/SoundEffect.h"

namespace orchard::store {

engine::GameObject* PageObject(const engine::Behaviour& page, std::string_view name) {
    const engine::Scene* scene = page.gameObject().scene();
    return scene ? scene->Find(name, false) : nullptr;
}

Press HomePress(const engine::Behaviour& page, const char* homeButton, std::function<void()> leave) {
    // The closure keeps a reference to `page` and the bare `homeButton` pointer, so both must
    // outlive the Press.
    return {homeButton, {}, [&page, homeButton, leave = std::move(leave)] {
                if (engine::GameObject* button = PageObject(page, homeButton)) ClickButton(*button);
                leave();
            }};
}

void HandlePresses(const engine::Behaviour& page, bool leaving, const std::function<void()>& leave, const PressTable& presses) {
    if (leaving) return;
    // The back key wins over a tap in the same frame, so at most one action runs.
    if (page.BackPressed()) {
        leave();
        return;
    }
    if (const auto tap = page.TapThisFrame(); tap && tap->object) presses.Dispatch(tap->name);
}

void ClickButton(engine::GameObject& button) {
    SoundEffect::Instance(button.engine()).PlaySound(SoundEffect::Click, 0);
    if (auto* animator = button.GetComponent<engine::Animator>()) animator->Play("btnClicked");
}

void PageMotion::Start() {
    // The fade scales this alpha, so `shade` must be set before Start runs.
    if (shade) shadeAlpha_ = shade->color.a;
    engine::GameObject& panel = gameObject();
    const engine::Vec2 scale = panel.localScale;
    panel.localScale = scale * 0.85f;
    tweens().ScaleTo(panel, scale, 0.25).Ease("easeOutBack");
}

void PageMotion::Leave(double seconds) {
    // A negative leaveBegan_ means not leaving yet; a repeated call must not restart the motion.
    if (leaveBegan_ >= 0) return;
    leaveBegan_ = time().time;
    leaveSeconds_ = seconds;
    // With seconds = 0.5 the panel waits 0.15, moves for 0.3 and is gone at 0.45, just before the
    // shade has faded.
    tweens().MoveTo(gameObject(), {0, -21}, seconds * 0.6).Delay(seconds * 0.3).Ease("easeInBack");
}

void PageMotion::Update() {
    if (leaveBegan_ < 0 || !shade) return;
    // A duration of zero counts as finished, which avoids dividing by it.
    const double t = leaveSeconds_ > 0 ? std::min(1.0, (time().time - leaveBegan_) / leaveSeconds_) : 1.0;
    shade->color.a = shadeAlpha_ * static_cast<float>(1 - t);
}

void CloseOverlay(engine::Behaviour& page, std::initializer_list<const char*> roots) {
    engine::Engine& e = page.engine();
    engine::Scene* scene = page.gameObject().scene();
    if (!scene) return;
    auto isPageRoot = [&roots](const std::unique_ptr<engine::GameObject>& o) {
        return o->destroyed() || std::find(roots.begin(), roots.end(), o->name()) != roots.end();
    };
    // The scene is unloaded whole only if nothing but the page lives in it; otherwise just the
    // named roots go.
    const bool onlyPage = std::all_of(scene->roots().begin(), scene->roots().end(), isPageRoot);
    if (onlyPage && e.scenes().Get(scene->name()) == scene) {
        const std::string name = scene->name();
        e.scenes().Unload(name);  // `page` is gone from here on
        return;
    }
    scene->SetOverlay(false);
    // Collected first, so that destroying can't disturb the walk over roots().
    std::vector<engine::GameObject*> doomed;
    for (const auto& o : scene->roots())
        if (!o->destroyed() && std::find(roots.begin(), roots.end(), o->name()) != roots.end()) doomed.push_back(o.get());
    for (engine::GameObject* o : doomed) e.Destroy(*o);
}

}  // namespace orchard::store
