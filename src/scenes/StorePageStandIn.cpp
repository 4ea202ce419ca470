/*
 * Builds a plain page with a coin count, a status line and two buttons, one for the store and one
 * for the check-in. The OverlayStandIn component gets the two labels; the buttons are left to be
 * found by their names, "OpenStore" and "OpenCheckIn".
 */
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "scenes/Scenes.h"
#include "scenes/art/StoreKit.h"
#include "store/OverlayStandIn.h"

namespace orchard {

namespace {

using art::OverlayButton;
using art::OverlayPicture;
using art::OverlayText;
using engine::Color;
using engine::GameObject;

// A plain page in the menu's place, from which the store and the check-in open over it.
void BuildOverlayStandIn(engine::SceneBuilder& scene) {
    engine::Engine& e = scene.engine();
    scene.Camera();
    GameObject& bg = OverlayPicture(e, nullptr, "bg", {0, 0}, "Sprites/Background", 0);
    const engine::Vec2 screen = e.platform().screenSize;
    // Width of a view 20 units high at the screen's proportions: 1080 by 1920 gives 20 * 1080 /
    // 1920 = 11.25. A height of zero falls back to 20 and avoids the division.
    const float width = screen.y > 0 ? 20 * screen.x / screen.y : 20;
    // At a width of 11.25 the scale is 1.01, the extra 0.01 being a little overlap at the sides.
    // It is worked out once, while the scene is built.
    bg.localScale = {width / 11.25f + 0.01f, 1};

    GameObject& page = scene.Object("StandInPage");
    OverlayText(e, &page, "StandInTitle", {0, 6.5f}, "果园", "Orchard", 1.2f, Color::Hex(0x5a2e12), 10);
    OverlayText(e, &page, "StandInNote", {0, 5.2f}, "（菜单完成前的临时页面）", "(stands in for the menu)", 0.45f,
                Color::Hex(0x7a4a22), 10, false);
    OverlayPicture(e, &page, "StandInCoin", {-1.2f, 3.4f}, "Sprites/Coin", 5);
    GameObject& coins = OverlayText(e, &page, "StandInCoins", {0.4f, 3.4f}, "0", "", 0.7f, Color::Hex(0x5a2e12), 10);
    GameObject& store = OverlayButton(e, &page, "OpenStore", {0, 1.2f}, "Sprites/ButtonOrange", 5);
    OverlayText(e, &store, "Text", {0, 0.08f}, "金币商店", "Coin store", 0.5f, Color::White(), 10);
    GameObject& checkIn = OverlayButton(e, &page, "OpenCheckIn", {0, -0.8f}, "Sprites/ButtonGreen", 5);
    OverlayText(e, &checkIn, "Text", {0, 0.08f}, "每日签到", "Check-in", 0.5f, Color::White(), 10);
    GameObject& status = OverlayText(e, &page, "StandInStatus", {0, -3}, "", "", 0.45f, Color::Hex(0x5a2e12), 10, false);

    auto& standIn = bg.AddComponent<store::OverlayStandIn>();
    standIn.CoinLabel = coins.GetComponent<engine::Label>();
    standIn.StatusLabel = status.GetComponent<engine::Label>();
}

}  // namespace

void RegisterOverlayStandIn(engine::Engine& engine) { engine.scenes().Register("OverlayStandIn", BuildOverlayStandIn); }

}  // namespace orchard
