/*
 * Builds the opening scene: scenery without trees under "bg", a logo carrying the title, a loading
 * line, and then the objects holding the pause and splash controllers.
 */
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "kit/PauseController.h"
#include "menu/SplashScene.h"

namespace orchard {

namespace {

using namespace scenekit;

void BuildSplash(engine::SceneBuilder& scene) {
    engine::Engine& e = scene.engine();
    // The component is used unchecked, so the scene's camera object must already carry a Camera.
    scene.Camera().GetComponent<engine::Camera>()->background = Color::Hex(0xa9e3f8);
    GameObject& bg = scene.Object("bg");
    Scenery(e, &bg, false);
    GameObject& logo = Picture(e, nullptr, "SplashLogo", {0, 1.5f}, "Shell/Logo", 40);
    // The title's shadow lands at order 42, between the logo at 40 and the title at 43.
    Text(e, &logo, "SplashTitle", {0, 0}, "splash.title", {1.15f, Color::White(), 43, true, engine::TextAlign::Center, Color::Hex(0x3e2410, 0.55f)});
    Text(e, nullptr, "SplashLoading", {0, -1.6f}, "splash.loading", {0.45f, Color::Hex(0x4e6b2e), 40});
    scene.Object(PauseController::kObjectName).AddComponent<PauseController>();
    scene.Object("SplashScene").AddComponent<SplashScene>();
}

}  // namespace

void RegisterSplash(engine::Engine& engine) { engine.scenes().Register(SplashScene::kSceneName, BuildSplash); }

}  // namespace orchard
