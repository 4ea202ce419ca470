#include "scenes/Scenes.h"

#include "engine/Engine.h"

namespace orchard {

void RegisterGame(engine::Engine& engine) {
    RegisterArt(engine);  // first: scenes and templates look their pictures up
    RegisterGallery(engine);
    RegisterFruitLinkPrefabs(engine);
    RegisterPlayground(engine);
    RegisterGame2048(engine);
    RegisterBlocks1010(engine);
    RegisterPopStar(engine);
    RegisterStore(engine);
}

// Until the splash and the menu exist, the most complete scene there is.
std::string DefaultFirstScene() { return "Game2048/Scenes/Game2048"; }

}  // namespace orchard
