#include "scenes/Scenes.h"

#include "engine/Engine.h"

namespace orchard {

void RegisterGame(engine::Engine& engine) {
    RegisterSandbox(engine);
    RegisterFruitLinkPrefabs(engine);
}

// Until the splash and the menu exist, the most complete scene there is.
std::string DefaultFirstScene() { return "Sandbox"; }

}  // namespace orchard
