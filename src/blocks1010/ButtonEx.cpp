/*
 * Animates and sounds a button press, and switches a button on or off together with its looks. The
 * click sound is a clip that UiAudioControl puts into the audio source on the same object; without
 * a source or clip the press is silent.
 */
#include "blocks1010/ButtonEx.h"

#include "blocks1010/MusicMgr.h"
#include "engine/Audio.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "profile/Config.h"

namespace orchard::blocks1010 {

// The full size is read once, before any squeeze. Were it read at each click, a second click in
// mid-squeeze would start from 0.95 and shrink to about 0.90.
void ButtonEx::Awake() { rest_ = gameObject().localScale; }

void ButtonEx::Click() {
    engine::GameObject& o = gameObject();
    tweens().Kill(o);
    o.localScale = rest_;
    const engine::Vec2 rest = rest_;
    const double half = seconds / 2;
    // The button may be destroyed during the first half, so the second half checks this reference
    // before it touches the object or the tweens.
    engine::Ref<engine::GameObject> self(&o);
    tweens().ScaleTo(o, rest * squeeze, half).Ease("easeOutQuad").OnComplete([this, self, rest, half] {
        if (self) tweens().ScaleTo(*self, rest, half).Ease("easeOutBack");
    });
    auto* source = o.GetComponent<engine::AudioSource>();
    if (source && source->clip && Config::Of(engine()).AudioOn()) {
        source->loop = false;
        source->Play();
    }
}

void ButtonEx::SetInteractable(bool on) {
    interactable_ = on;
    // The disabled collider is what stops taps; Click() does not look at interactable_.
    if (auto* c = gameObject().GetComponent<engine::Collider2D>()) c->enabled = on;
    const engine::Color tint = on ? engine::Color::White() : engine::Color{0.55f, 0.55f, 0.55f, 0.8f};
    gameObject().ForEach([&](engine::GameObject& o) {
        if (auto* r = o.GetComponent<engine::SpriteRenderer>()) r->color = tint;
    });
}

void UiAudioControl::Awake() {
    if (auto* source = gameObject().GetComponent<engine::AudioSource>())
        source->clip = resources().GetClip(std::string(kAudioFolder) + "effect_click");
}

}  // namespace orchard::blocks1010
