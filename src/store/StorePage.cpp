#include "store/StorePage.h"

#include <algorithm>

#include "bridge/NativeBridge.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "kit/OverlayReturn.h"
#include "kit/Texts.h"
#include "profile/Config.h"
#include "store/Overlay.h"

namespace orchard::store {

namespace {

struct StoreFlags {
    bool valid = false;
    bool showByCoinPage = false;
};

StoreFlags& Flags(engine::Engine& e) { return e.Shared<StoreFlags>(); }

bool IsPack(int coins) {
    return std::any_of(StorePage::kPacks.begin(), StorePage::kPacks.end(), [coins](const auto& p) { return p.coins == coins; });
}

void Tint(engine::GameObject& card, float alpha) {
    card.ForEach([alpha](engine::GameObject& o) {
        if (auto* s = o.GetComponent<engine::SpriteRenderer>()) s->color.a = alpha;
        if (auto* l = o.GetComponent<engine::Label>()) l->color.a = alpha;
    });
}

constexpr double kLeaveWait = 0.8;

}  // namespace

bool StorePage::Valid(engine::Engine& engine) { return Flags(engine).valid; }
bool StorePage::ShowByCoinPage(engine::Engine& engine) { return Flags(engine).showByCoinPage; }
void StorePage::SetShowByCoinPage(engine::Engine& engine, bool value) { Flags(engine).showByCoinPage = value; }

StorePage::StorePage() : presses_(MakePresses()) {
    OnMessage("UpdateCoin", [this](const std::string& msg) { UpdateCoin(msg); });
}

namespace {

// Bound to the payment's call: the report reaches the profile even after the page has gone.
// It takes the place of a wait the menu set up at start for a purchase of an earlier run.
void AwaitPaymentReport(engine::Engine& engine) {
    bridge::AwaitAnswer(engine, "UpdateCoin", [&engine](const std::string&) {
        const int coins = Config::Of(engine).CompletePurchase();
        StorePage* page = StorePage::Instance.get();
        if (page && &page->engine() == &engine && !page->gameObject().destroyed()) page->Refresh(coins);
    });
}

}  // namespace

void StorePage::Start() {
    Instance = this;
    // Opened before anything read the profile (a page on its own): read it, so that a credit
    // adds to the stored balance rather than replacing it.
    if (Config& config = Config::Of(engine()); !config.IsLoaded()) config.LoadAll();
    Flags(engine()).valid = true;
    // A purchase asked for on an earlier page may still be reported; a new choice replaces it
    // (that one was cancelled).
    if (IsPack(Config::Of(engine()).PendingPurchase())) AwaitPaymentReport(engine());
    ShowCoins();
    ShowState();
}

void StorePage::OnDestroy() {
    // A store taken away by a scene change has ended too; play must be able to open the next.
    Flags(engine()).valid = false;
}

PressTable StorePage::MakePresses() {
    PressTable presses{HomePress(*this, "btnHomeStore", [this] { StartReturn(); })};
    for (const Pack& pack : kPacks)
        presses.Add({pack.button, {}, [this, pack] {
                         if (engine::GameObject* button = PageObject(*this, pack.button)) ChoosePack(*button, pack.coins);
                     }});
    return presses;
}

void StorePage::Update() {
    HandlePresses(*this, returning_, [this] { StartReturn(); }, presses_);
}

void StorePage::ChoosePack(engine::GameObject& button, int coins) {
    // One payment at a time, and the credit follows the pack that was paid: while one is on its
    // way, the other packs wait. The same pack may be asked again (after a cancelled payment).
    if (requesting_) return;
    if (paymentSent_ && coins != coin2buy) {
        log().Info("store: the payment of " + std::to_string(coin2buy) + " coins is pending; " + button.name() + " waits");
        return;
    }
    ClickButton(button);
    coin2buy = coins;
    requesting_ = true;
    ShowState();
    StartRoutine(RequestPayment());
}

engine::Routine StorePage::RequestPayment() {
    co_await engine::Seconds(0.5);
    requesting_ = false;
    // Leaving meanwhile drops the choice: nothing would be here to ask for it.
    if (!returning_ && coin2buy != 0) {
        engine::Engine& e = engine();
        Config& config = Config::Of(e);
        // Recorded before it is asked, so that a report never finds no purchase to complete.
        const int before = config.PendingPurchase();
        config.RecordPurchase(coin2buy);
        AwaitPaymentReport(e);
        if (bridge::Native(e).Call("doPay", {coin2buy}))
            paymentSent_ = true;
        else
            config.RecordPurchase(before);
    }
    ShowState();
}

void StorePage::UpdateCoin(const std::string&) {
    // Each payment is credited once: its report completes the recorded purchase, so a repeated
    // or late report, or one with no payment asked for, adds nothing.
    Refresh(Config::Of(engine()).CompletePurchase());
}

void StorePage::Refresh(int credited) {
    if (credited != 0) {
        lastCredited_ = credited;
        paymentSent_ = false;
    }
    ShowCoins();
    ShowState();
}

void StorePage::StartReturn() {
    if (returning_) return;
    returning_ = true;
    ShowState();
    if (motion) motion->Leave(kLeaveWait);
    StartRoutine(Return());
}

engine::Routine StorePage::Return() {
    co_await engine::Seconds(kLeaveWait);
    engine::Engine& e = engine();
    Flags(e).valid = false;
    // Play shows the coins on its tool bar and lets its clock run again; the menu brings its
    // page back.
    const StoreClosed closed{Config::Of(e).MyCoin()};
    if (OverlayReturn* play = OverlayReturnOn(e, "ToolBar")) play->BackFromStore(closed);
    else if (OverlayReturn* menu = OverlayReturnOn(e, "bg")) menu->BackFromStore(closed);
    else log().Info("store: no scene below to return to");
    co_await engine::Seconds(0.5);
    CloseOverlay(*this, {kRoots[0], kRoots[1], kRoots[2]});
}

void StorePage::ShowCoins() {
    if (CoinLabel) CoinLabel->text = std::to_string(Config::Of(engine()).MyCoin());
}

void StorePage::ShowState() {
    engine::Engine& e = engine();
    const bool waiting = (requesting_ || paymentSent_) && !returning_;
    for (std::size_t i = 0; i < kPacks.size(); ++i)
        if (engine::GameObject* card = PackCards[i].get()) Tint(*card, waiting && kPacks[i].coins != coin2buy ? 0.4f : 1.0f);
    if (!StatusLabel) return;
    const std::string status = waiting               ? Text(e, "store.waiting", {{"coins", std::to_string(coin2buy)}})
                               : lastCredited_ != 0 ? Text(e, "store.credited", {{"coins", std::to_string(lastCredited_)}})
                                                    : Text(e, "store.price_note");
    StatusLabel->text = status;
}

}  // namespace orchard::store
