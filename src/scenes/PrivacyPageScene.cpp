#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/art/StoreArt.h"
#include "menu/PrivacyPage.h"

namespace orchard {

namespace {

using namespace scenekit;
using engine::Color;
using engine::GameObject;

// The privacy statement over the menu: a panel with the statement of this installation, in
// the player's language, and a button that closes it.
void BuildPrivacyPage(engine::SceneBuilder& scene) {
    engine::Engine& e = scene.engine();
    scene.MarkOverlay();
    OverlayCamera(scene, "PrivacyCamera");
    OverlayShade(scene, "PrivacyShade");
    GameObject& root = OverlayRoot(scene, PrivacyPage::kRootName, art::kStorePanel.x / 2);
    const int o = kOverlayOrder;
    Picture(e, &root, "PrivacyPanel", {0, -0.4f}, "Store/Panel", o + 1);
    Text(e, &root, "PrivacyTitle", {0, 6.5f}, "privacy.title", {0.72f, Color::Hex(0x5a2e12), o + 4, true});
    // Chinese lines are shorter and take a larger size; the statement is this installation's, so
    // the page (made anew at each opening) writes it whole.
    const float size = Texts::Of(e).language() == "zh" ? 0.4f : 0.36f;
    Plain(e, &root, "PrivacyText", {0, 0.2f}, PrivacyPage::Statement(e), {size, Color::Hex(0x5a2e12), o + 4, false});
    GameObject& close = Button(e, &root, PrivacyPage::kCloseButton, {0, -6.6f}, "Sprites/ButtonOrange", o + 4);
    Text(e, &close, "PrivacyCloseText", {0, 0.02f}, "privacy.close", {0.46f, Color::White(), o + 5, true});
    root.AddComponent<PrivacyPage>();
}

}  // namespace

void RegisterPrivacyPage(engine::Engine& engine) { engine.scenes().Register(PrivacyPage::kSceneName, BuildPrivacyPage); }

}  // namespace orchard
