/*
 * Starts loading the main menu in the background and allows the switch only after kWait, 0.1
 * seconds.
 */
#include "menu/SplashScene.h"

#include "engine/Engine.h"
#include "menu/MainMenu.h"

namespace orchard {

void SplashScene::Start() { StartRoutine(GoMainMenu()); }

engine::Routine SplashScene::GoMainMenu() {
    engine::SceneLoad load = scenes().LoadInBackground(MainMenu::kSceneName);
    co_await engine::Seconds(kWait);
    load.AllowSwitch();
}

}  // namespace orchard
