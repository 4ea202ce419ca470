/*
 * Builds the store overlay and registers it together with its art, its texts and the register
 * page. BuildStorePage puts a camera, a shade and a root into the scene, hangs the pictures,
 * labels and buttons off the root or its children, and adds the StorePage component to the root.
 * It then hands that component pointers to the balance label, the pack cards, the status line and
 * the motion. The root names and the pack button names come from StorePage's constants, which ties
 * the built objects to the page's own code.
 */
#include <string>

#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "scenes/art/StoreArt.h"
#include "store/Overlay.h"
#include "store/StorePage.h"

namespace orchard {

namespace {

using namespace scenekit;
using engine::Color;
using engine::GameObject;
using store::StorePage;

constexpr unsigned kInk = 0x5a2e12;

// tagText is read just when tag is set, so a pack without a tag leaves both null.
struct PackLook {
    const char* amount;  // as the card shows it
    const char* tag;     // picture of its tag, or none
    const char* tagText;
};
// Row i dresses StorePage::kPacks[i], so the two tables must keep the same order and this one
// needs a row for each pack. The amount is text typed here, not worked out from the pack.
constexpr PackLook kPackLooks[] = {
    {"1,888", nullptr, nullptr},
    {"8,888", "Store/TagHot", "store.tag_popular"},
    {"18,888", "Store/TagBest", "store.tag_best"},
};

// The store over the menu or over play: its title, the balance, three coin packs (the whole
// card is the button), a line on the payment, and the way home.
void BuildStorePage(engine::SceneBuilder& scene) {
    engine::Engine& e = scene.engine();
    scene.MarkOverlay();
    OverlayCamera(scene, StorePage::kRoots[0]);
    engine::SpriteRenderer& shade = OverlayShade(scene, StorePage::kRoots[1]);
    GameObject& root = OverlayRoot(scene, StorePage::kRoots[2], art::kStorePanel.x / 2);
    const int o = kOverlayOrder;

    Picture(e, &root, "StorePanel", {0, -0.4f}, "Store/Panel", o + 1);
    GameObject& ribbon = Picture(e, &root, "StoreRibbon", {0, 7.4f}, "Store/Ribbon", o + 5);
    Text(e, &ribbon, "StoreTitle", {0, 0.22f}, "store.title", {0.78f, Color::White(), o + 6, true});

    GameObject& balance = Picture(e, &root, "StoreBalance", {0, 5.55f}, "Store/Balance", o + 2);
    Picture(e, &balance, "StoreCoinIcon", {-2.2f, 0.02f}, "Store/Coin", o + 3);
    Text(e, &balance, "StoreBalanceCaption", {-0.95f, 0.02f}, "store.balance", {0.42f, Color::Hex(0xffe9b8), o + 4, false});
    GameObject& coins = Plain(e, &balance, "CoinLabel", {1.15f, 0.03f}, "0", {0.7f, Color::Hex(0xffd54a), o + 4, true});

    auto& page = root.AddComponent<StorePage>();
    page.CoinLabel = coins.GetComponent<engine::Label>();
    for (std::size_t i = 0; i < StorePage::kPacks.size(); ++i) {
        const PackLook& look = kPackLooks[i];
        // Cards stand 3.1 units apart from the top down: 3.05, -0.05 and -3.15 for the first
        // three.
        const float y = 3.05f - 3.1f * static_cast<float>(i);
        // Picture names count from one while the index counts from zero, so pack 0 shows
        // Store/Pack1.
        GameObject& card = Button(e, &root, StorePage::kPacks[i].button, {0, y}, "Store/Pack" + std::to_string(i + 1), o + 2);
        Plain(e, &card, "Amount", {0.55f, 0.3f}, look.amount, {0.82f, Color::Hex(kInk), o + 4, true});
        Text(e, &card, "Unit", {0.55f, -0.55f}, "store.coins", {0.42f, Color::Hex(0x8a5a2b), o + 4, false});
        Text(e, &card, "BuyText", {3.2f, 0.12f}, "store.buy", {0.52f, Color::White(), o + 4, true});
        if (look.tag) {
            GameObject& tag = Picture(e, &card, "Tag", {3.35f, 1.32f}, look.tag, o + 5);
            Text(e, &tag, "TagText", {0.12f, 0.02f}, look.tagText, {0.36f, Color::White(), o + 6, true});
        }
        page.PackCards[i] = &card;
    }
    GameObject& status = Plain(e, &root, "StoreStatus", {0, -5.4f}, "", {0.36f, Color::Hex(0x7a4a22), o + 3, false});
    page.StatusLabel = status.GetComponent<engine::Label>();
    Button(e, &root, "btnHomeStore", {0, -7.05f}, "Store/Home", o + 4);

    // The shade stands under its own root name, apart from the object that carries the motion, so
    // the motion gets a pointer to it.
    auto& motion = root.AddComponent<store::PageMotion>();
    motion.shade = &shade;
    page.motion = &motion;
}

}  // namespace

void RegisterStorePage(engine::Engine& engine) { engine.scenes().Register(StorePage::kSceneName, BuildStorePage); }

void RegisterStore(engine::Engine& engine) {
    art::RegisterStoreArt(engine);
    RegisterNativeTexts(engine);
    RegisterStorePage(engine);
    RegisterRegisterPage(engine);
}

}  // namespace orchard
