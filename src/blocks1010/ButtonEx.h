#pragma once

#include "engine/Behaviour.h"

namespace orchard::blocks1010 {

// A button's press: each click starts its little squeeze again from full size, and plays the
// button's own sound when it has one. A disabled button greys out and takes no taps.
class ButtonEx : public engine::Behaviour {
public:
    float squeeze = 0.95f;
    double seconds = 0.2;

    void Awake() override;
    void Click();
    void SetInteractable(bool on);
    bool interactable() const { return interactable_; }

private:
    engine::Vec2 rest_{1, 1};
    bool interactable_ = true;
};

// Gives the object's own audio source the click sound.
class UiAudioControl : public engine::Behaviour {
public:
    void Awake() override;
};

}  // namespace orchard::blocks1010
