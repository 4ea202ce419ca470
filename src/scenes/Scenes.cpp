/*
 * Runs the registration of the game's parts in order, pictures first, and links the native side's
 * dialogs to the text catalogs. The shell's own art likewise goes in before its scenes.
 */
#include "scenes/Scenes.h"

#include "bridge/DesktopNative.h"
#include "engine/Engine.h"
#include "kit/Texts.h"
#include "menu/SplashScene.h"
#include "scenes/art/ShellArt.h"

namespace orchard {

void RegisterGame(engine::Engine& engine) {
    RegisterArt(engine);  // first: scenes and templates look their pictures up
    RegisterGallery(engine);
    RegisterFruitLinkPrefabs(engine);
    RegisterPlayground(engine);
    RegisterGame2048(engine);
    RegisterBlocks1010(engine);
    RegisterPopStar(engine);
    RegisterShell(engine);
    RegisterStore(engine);
}

std::string DefaultFirstScene() { return SplashScene::kSceneName; }

void RegisterNativeTexts(engine::Engine& engine) {
    // The lambda keeps a reference, so the engine must outlive this callback. Each call looks the
    // text up afresh instead of using one stored at registration.
    bridge::NativeTextsOf(engine).say = [&engine](std::string_view key, const bridge::TextValues& values) {
        return Text(engine, key, values);
    };
}

void RegisterShell(engine::Engine& engine) {
    art::RegisterShellArt(engine);
    RegisterNativeTexts(engine);
    RegisterSplash(engine);
    RegisterMainMenu(engine);
    RegisterMainMenuPrefabs(engine);
    RegisterLevelSelect(engine);
    RegisterPrivacyPage(engine);
}

}  // namespace orchard
