#pragma once

#include "engine/Behaviour.h"

namespace orchard {

// The first scene: it hands over to the main menu at once.
class SplashScene : public engine::Behaviour {
public:
    static constexpr const char* kSceneName = "Splash";
    static constexpr double kWait = 0.1;
    void Start() override;

private:
    engine::Routine GoMainMenu();
};

}  // namespace orchard
