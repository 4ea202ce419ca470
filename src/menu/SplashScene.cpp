#include "menu/SplashScene.h"

#include "engine/Engine.h"

namespace orchard {

void SplashScene::Start() { StartRoutine(GoMainMenu()); }

engine::Routine SplashScene::GoMainMenu() {
    engine::SceneLoad load = scenes().LoadInBackground("MainMenu");
    co_await engine::Seconds(kWait);
    load.AllowSwitch();
}

}  // namespace orchard
