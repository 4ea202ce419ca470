#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {
class Label;
class SpriteRenderer;
}

namespace orchard {

// One banner of the mode page: the mode's name, score and stars, and its lock.
class ModeBanner : public engine::Behaviour {
public:
    int Mode = 1;
    int Score = 0;
    int Star = 0;
    bool Locked = false;
    engine::Ref<engine::Label> ScoreLabel, ScoreLabelShadow, StarLabel, ModeLabel, ModeLabelShadow;
    engine::Ref<engine::GameObject> LockSprite;
    engine::Ref<engine::SpriteRenderer> BackSprite;

    static constexpr engine::Color kLockedTint{0.5f, 0.5f, 0.5f, 1};

    // Redraws the banner from its fields; nothing else runs on its own.
    void UpdateMode();
    void Awake() override;

private:
    // The scene's colours, which grey and white tint as they tint a picture.
    engine::Color modeColour_ = engine::Color::White(), modeShadowColour_ = engine::Color::White();
};

// The key of the mode's name; null for a mode that is not 1 to 3.
const char* ModeNameKey(int mode);

}  // namespace orchard
