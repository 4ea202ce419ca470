#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Renderers.h"

namespace orchard {

// The stars of the win panel: after `firstDelay` the first of `ea` stars shows, then one more
// every `delay` seconds. Each star object plays "StarShow" as it appears.
class StarFx : public engine::Behaviour {
public:
    int ea = 0;
    float firstDelay = 0.3f;
    float delay = 0.35f;
    std::vector<engine::Ref<engine::GameObject>> stars;

    void Show(int count);
    int shown() const { return shown_; }

private:
    engine::Routine ShowStars();
    int shown_ = 0;
};

// The panel of a won level: time used, combo links and score, and the star effect.
class WinPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Label> timeUsed;
    engine::Ref<engine::Label> ComboNumber;
    engine::Ref<engine::Label> Score;
    engine::Ref<StarFx> starFxController;

    void UpdateResult(double TimeUsed, std::int32_t comboNumber, std::int32_t score, int star);
};

// Seconds with up to two decimals, as the panel shows them: 28.5, 28.52, 30.
std::string SecondsText(double seconds);

}  // namespace orchard
