/*
 * Builds the seven-day check-in overlay: camera, shade and fitted root first, then the panel with
 * its ribbon, the day cards, a hint and a home button. Each card is made with its button and its
 * tick hidden, so neither shows until something turns it on. The controller and the motion
 * component go on the root last, because they are handed the hint and the shade, which must exist
 * by then.
 */
#include <string>

#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/art/StoreArt.h"
#include "store/Overlay.h"
#include "store/RegisterPage.h"

namespace orchard {

namespace {

using namespace scenekit;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using store::RegisterPage;

constexpr unsigned kInk = 0x5a2e12;

// Days 1 to 4 in the top row, 5 and 6 below with the wide day 7 beside them.
Vec2 DayPlace(int day) {
    constexpr float pitch = 2.44f, top = 3.3f, bottom = -0.3f;
    // Centres four columns on zero: day 1 gives 2.44 * -1.5 = -3.66 and day 4 gives 3.66. Days 5
    // and 6 reuse the first two columns, and day 7 at 2.44 lies midway between the third (1.22)
    // and the fourth (3.66).
    if (day <= 4) return {pitch * (static_cast<float>(day) - 2.5f), top};
    if (day <= 6) return {pitch * (static_cast<float>(day - 4) - 2.5f), bottom};
    return {pitch, bottom};
}

const char* DayCoins(int day) {
    // Tested first, because day 7 would otherwise fall through to the picture of days 5 and 6.
    if (day == 7) return "Store/BigDayCoins";
    return day <= 2 ? "Store/DayCoins1" : day <= 4 ? "Store/DayCoins2" : "Store/DayCoins3";
}

// "Register"k: the day's card. Its first child is the day's button, shown only on the day it
// is offered; "Done" ticks a day already collected in this run of days.
GameObject& BuildDay(engine::Engine& e, GameObject& root, int day) {
    const int o = kOverlayOrder;
    const bool big = day == 7;
    const Vec2 cell = big ? art::kBigDayCell : art::kDayCell;
    GameObject& card = Picture(e, &root, "Register" + std::to_string(day), DayPlace(day), big ? "Store/BigDay" : "Store/Day", o + 2);
    // The button's picture reaches below the card for its pill, so it sits that much lower.
    constexpr float below = art::kDayPickBelow;
    // The names, like the bonuses further down, are indexed from 0, so day 1 reads entry 0.
    GameObject& button = Button(e, &card, RegisterPage::RegButtonNames[static_cast<std::size_t>(day - 1)], {0, -below / 2},
                                       big ? "Store/BigDayPick" : "Store/DayPick", o + 6);
    // Seen from the card this is -below / 2 + (below - cell.y) / 2 + 0.03 = 0.03 - cell.y / 2, so
    // the label stays at the card's lower edge however deep the pill hangs.
    Text(e, &button, "CollectText", {0, (below - cell.y) / 2 + 0.03f}, "checkin.collect", {0.4f, Color::White(), o + 7, true});
    button.SetActive(false);
    GameObject& done = Picture(e, &card, "Done", {cell.x / 2 - 0.5f, -0.1f}, "Store/Tick", o + 5);
    done.SetActive(false);

    const std::string n = std::to_string(day);
    Text(e, &card, "DayName", {0, cell.y / 2 - 0.4f}, "checkin.day", {0.42f, Color::White(), o + 4, true}, {{"day", n}});
    Picture(e, &card, "DayCoins", {0, 0.12f}, DayCoins(day), o + 3);
    Plain(e, &card, "DayBonus", {0, -0.86f}, std::to_string(RegisterPage::regBonus[static_cast<std::size_t>(day - 1)]), {0.5f, Color::Hex(kInk), o + 4, true});
    return card;
}

// The seven-day check-in over the menu.
void BuildRegisterPage(engine::SceneBuilder& scene) {
    engine::Engine& e = scene.engine();
    scene.MarkOverlay();
    OverlayCamera(scene, RegisterPage::kRoots[0]);
    engine::SpriteRenderer& shade = OverlayShade(scene, RegisterPage::kRoots[1]);
    GameObject& root = OverlayRoot(scene, RegisterPage::kRoots[2], art::kCheckInPanel.x / 2);
    const int o = kOverlayOrder;

    Picture(e, &root, "RegisterPanel", {0, 0.5f}, "Store/CheckInPanel", o + 1);
    GameObject& ribbon = Picture(e, &root, "RegisterRibbon", {0, 6.95f}, "Store/Ribbon", o + 5);
    Text(e, &ribbon, "RegisterTitle", {0, 0.22f}, "checkin.title", {0.78f, Color::White(), o + 6, true});
    Text(e, &root, "RegisterSubtitle", {0, 5.45f}, "checkin.subtitle", {0.42f, Color::Hex(0x8a5a2b), o + 3, false});
    for (int day = 1; day <= 7; ++day) BuildDay(e, root, day);
    GameObject& hint = Text(e, &root, "Success", {0, -2.9f}, "checkin.hint", {0.4f, Color::Hex(0x7a4a22), o + 3, false});
    Button(e, &root, "btnHomeReg", {0, -4.75f}, "Store/Home", o + 4);

    auto& page = root.AddComponent<RegisterPage>();
    page.Success = &hint;
    // `page` is used again after this second component joins the object, so adding one must not
    // move those already there.
    auto& motion = root.AddComponent<store::PageMotion>();
    motion.shade = &shade;
    page.motion = &motion;
}

}  // namespace

void RegisterRegisterPage(engine::Engine& engine) { engine.scenes().Register(RegisterPage::kSceneName, BuildRegisterPage); }

}  // namespace orchard
