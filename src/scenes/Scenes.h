#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace orchard {

// Registers every scene, template, sprite and sound of the game with the engine.
void RegisterGame(engine::Engine& engine);

// The scene the game opens with.
std::string DefaultFirstScene();

void RegisterFruitLinkPrefabs(engine::Engine& engine);
void RegisterPlayground(engine::Engine& engine);
void RegisterGame2048(engine::Engine& engine);
void RegisterBlocks1010(engine::Engine& engine);
void RegisterPopStar(engine::Engine& engine);
void RegisterArt(engine::Engine& engine);
void RegisterGallery(engine::Engine& engine);
// The coin store and the daily check-in (overlay pages), their pictures, and a page in the
// menu's place to open them from ("OverlayStandIn").
void RegisterStore(engine::Engine& engine);
void RegisterStorePage(engine::Engine& engine);
void RegisterRegisterPage(engine::Engine& engine);
void RegisterOverlayStandIn(engine::Engine& engine);

}  // namespace orchard
