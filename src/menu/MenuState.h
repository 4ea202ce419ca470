#pragma once

#include "engine/Engine.h"

namespace orchard {

// What the shell keeps for the whole run (one per engine): whether the menu's first start has
// run, and whether the menu should open its mode page when it comes back, as it does when the
// player walks back from the level chooser.
struct MenuState {
    bool started = false;
    bool openModePage = false;
};

inline MenuState& MenuStateOf(engine::Engine& engine) { return engine.Shared<MenuState>(); }

}  // namespace orchard
