#pragma once

#include <array>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Renderers.h"
#include "kit/Presses.h"
#include "store/Overlay.h"

namespace orchard::store {

// The coin store, an overlay page over the menu or over fruit-link play. A pack's coin amount
// goes to the native side's payment ("doPay"), and the purchase is recorded in the profile as
// it is asked; the native side's success report (UpdateCoin) completes it, crediting its coins
// once, whether or not the page is still open. On leaving it tells the scene below through
// "ToolBar" (play) or "bg" (the menu), then goes.
class StorePage : public engine::Behaviour {
public:
    struct Pack {
        const char* button;
        int coins;
    };
    static constexpr const char* kSceneName = "StorePage";
    static constexpr std::array<Pack, 3> kPacks{{{"Buy1Button", 1888}, {"Buy3Button", 8888}, {"Buy6Button", 18888}}};
    static constexpr std::array<const char*, 3> kRoots{"StorePageCamera", "StoreBack", "StoreUIRoot"};

    static inline engine::Ref<StorePage> Instance;
    // True from the store's start until its return begins (one store of this engine at a time).
    static bool Valid(engine::Engine& engine);
    // Set by play before it opens the store from its store dialog; the store never reads it.
    static bool ShowByCoinPage(engine::Engine& engine);
    static void SetShowByCoinPage(engine::Engine& engine, bool value);

    engine::Ref<engine::Label> CoinLabel;
    // A line under the packs: what the store is waiting for, or what it just credited.
    engine::Ref<engine::Label> StatusLabel;
    // The three packs' cards, in the order of kPacks; the ones that cannot be chosen now are dimmed.
    std::array<engine::Ref<engine::GameObject>, 3> PackCards;
    engine::Ref<PageMotion> motion;

    // The pack last chosen; 0 before any choice.
    int coin2buy = 0;

    StorePage();
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The native side's success report of a store payment; the text is not read.
    void UpdateCoin(const std::string& msg);

    // Shows the balance and the state after a report (`credited` coins, 0 when none).
    void Refresh(int credited);

    // Whether a payment of coin2buy was asked for and its success is not yet reported.
    bool paymentPending() const { return paymentSent_; }
    bool returning() const { return returning_; }

private:
    PressTable MakePresses();
    void ChoosePack(engine::GameObject& button, int coins);
    engine::Routine RequestPayment();
    void StartReturn();
    engine::Routine Return();
    void ShowCoins();
    void ShowState();

    PressTable presses_;
    bool requesting_ = false;   // a pack was chosen; its payment is asked for after the button's animation
    bool paymentSent_ = false;  // see paymentPending()
    int lastCredited_ = 0;
    bool returning_ = false;
};

}  // namespace orchard::store
