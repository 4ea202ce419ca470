#pragma once

#include <functional>
#include <string>

#include "engine/Routine.h"

namespace engine {
class SceneManager;
}

namespace orchard {

inline constexpr const char* kMainMenuScene = "MainMenu";

// Leaves for `scene`: it loads in the background while the button's click sounds, and the
// switch comes after `seconds`. A load that fails has been logged by the scene manager;
// `failed` then lets the game go on as if nothing had been pressed.
engine::Routine LeaveFor(engine::SceneManager& scenes, std::string scene, double seconds,
                         std::function<void()> failed = {});

// Back to the menu, the way every game goes there.
inline engine::Routine BackToMenu(engine::SceneManager& scenes, double seconds, std::function<void()> failed = {}) {
    return LeaveFor(scenes, kMainMenuScene, seconds, std::move(failed));
}

}  // namespace orchard
