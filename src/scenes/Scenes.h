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
// The shell: the splash, the main menu with its templates, the level chooser.
void RegisterShell(engine::Engine& engine);
void RegisterSplash(engine::Engine& engine);
void RegisterMainMenu(engine::Engine& engine);
void RegisterMainMenuPrefabs(engine::Engine& engine);
void RegisterLevelSelect(engine::Engine& engine);
void RegisterPrivacyPage(engine::Engine& engine);
// The catalogs' texts for the dialogs the desktop's native side shows itself.
void RegisterNativeTexts(engine::Engine& engine);
// The coin store and the daily check-in (overlay pages) and their pictures.
void RegisterStore(engine::Engine& engine);
void RegisterStorePage(engine::Engine& engine);
void RegisterRegisterPage(engine::Engine& engine);

}  // namespace orchard
