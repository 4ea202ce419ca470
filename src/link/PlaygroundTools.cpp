// The paid tools of play, the store over play, extra time after a lost level and the rating
// prompt.
#include <string>

#include "bridge/AdsManager.h"
#include "bridge/NativeBridge.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "link/FruitItem.h"
#include "link/Playground.h"
#include "link/ToolBar.h"
#include "profile/Config.h"
#include "kit/MenuSettings.h"
#include "kit/SoundEffect.h"
#include "kit/Texts.h"

namespace orchard {

namespace {

constexpr const char* kStoreScene = "StorePage";
constexpr const char* kFailedPanel = "FailedPanel";
constexpr const char* kRatePrompt = "RateIt";

}  // namespace

Playground::Playground() {
    OnMessage("AddTimeBought", [this](const std::string&) { AddTimeBought(); });
    OnMessage("GoStorePages", [this](const std::string& type) { GoStorePages(type); });
    OnMessage("OpenContinue", [this](const std::string&) { OpenContinue(); });
    BuildPresses();
    // The back key on the pause panel goes on playing (in play it leaves only after the level).
    pause_.backWhilePaused = PauseAsk::Resume;
}

// Short of coins for `price`, the player is sent to the store (or told why there is none).
bool Playground::AffordsOrOffersStore(int price) {
    if (CanAfford(profile().MyCoin(), price)) return true;
    StartRoutine(GoStore());
    return false;
}

// The hint is paid only when it shows a pair: a board with none left costs nothing.
void Playground::UseHint() {
    if (!AffordsOrOffersStore(kHintPrice) || !map) return;
    Config& config = profile();
    if (!map->FindCanLink()) {
        log().Info("hint: no pair to show; nothing is charged");
        return;
    }
    map->DoHint();
    const Slot* a = map->lastLink1;
    const Slot* b = map->lastLink2;
    if (!a || !b || a == b || !a->occupied() || !b->occupied()) {
        log().Info("hint: no pair to show; nothing is charged");
        return;
    }
    PlaySound(SoundEffect::Hint);
    config.Spend(kHintPrice);
    ShowCoins();
    ShowHintMark(*a, *b);
}

void Playground::ShowHintMark(const Slot& a, const Slot& b) {
    engine::GameObject* mark = HintMark.get();
    if (!mark || !map || !map->canLink(a.X, a.Y, b.X, b.Y)) return;
    // The path from a over its corners to b; the corner next to b comes last.
    const std::vector<engine::Vec2> path = LinkPathPoints(map->LastPath(a, b), data());
    const float cell = map->CellScale();
    const float thick = 0.22f * cell * 1.92f;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* line = mark->Find("HintLine" + std::to_string(i));
        if (!line) continue;
        const bool used = static_cast<std::size_t>(i + 1) < path.size();
        line->SetActive(used);
        if (!used) continue;
        const engine::Vec2 from = path[static_cast<std::size_t>(i)], to = path[static_cast<std::size_t>(i) + 1];
        line->SetWorldPosition((from + to) * 0.5f);
        line->localScale = {std::abs(to.x - from.x) + thick, std::abs(to.y - from.y) + thick};
    }
    const Slot* ends[] = {&a, &b};
    for (int i = 0; i < 2; ++i)
        if (engine::GameObject* frame = mark->Find("HintFrame" + std::to_string(i + 1))) {
            frame->SetWorldPosition(ends[i]->Position);
            frame->localScale = {cell, cell};
        }
    mark->SetActive(true);
    hintShownAt_ = time().time;
    hintFruits_ = {a.Fruit, b.Fruit};
}

void Playground::HideHintMark() {
    if (engine::GameObject* mark = HintMark.get()) mark->SetActive(false);
    // The pair's glow ends with the mark; a fruit since selected or linked shows that instead.
    if (map)
        for (const Slot& s : map->Slots)
            for (const auto& hinted : hintFruits_)
                if (s.occupied() && &s != selected && hinted && s.Fruit.get() == hinted.get())
                    PlayOn(&hinted->gameObject(), s.isSpecial == Slot::kHidden ? "Hide" : "Idle");
    hintFruits_.clear();
}

// A paid shuffle leaves a pair to link: it shuffles again, as the shift does, while none is.
void Playground::UseRefresh() {
    if (!AffordsOrOffersStore(kRefreshPrice) || !map) return;
    Config& config = profile();
    // The selected fruit is about to change cells.
    if (Slot* previous = selected)
        if (FruitItem* fruit = previous->Fruit.get())
            PlayOn(&fruit->gameObject(), previous->isSpecial == Slot::kHidden ? "Hide" : "Idle");
    ClearSelection();
    EndFirstGuide();
    HideHintMark();
    PlaySound(SoundEffect::Refresh);
    if (const int again = map->RefreshUntilLinkable(); again > 0) log().Info("shuffle: shuffled " + std::to_string(again) + " more times for a linkable pair");
    config.Spend(kRefreshPrice);
    ShowCoins();
}

void Playground::ToggleBomb() {
    ToolBar* bar = toolbar.get();
    engine::GameObject* barObject = bar ? &bar->gameObject() : nullptr;
    // Disarming spends nothing, so it needs no coins either.
    if (PendingBomb) {
        PendingBomb = false;
        PlayOn(barObject, "Idle");
        return;
    }
    if (CanAfford(profile().MyCoin(), kBombPrice)) {
        PlaySound(SoundEffect::Click);
        PendingBomb = true;
        PlayOn(barObject, "PendingBomb");
        return;
    }
    PlayOn(barObject, "SelectBomb");
    StartRoutine(GoStore());
}

engine::Routine Playground::GoStore() {
    Config& config = profile();
    if (config.IsSupportIAP()) {
        co_await engine::Seconds(0.5);
        Tips(1, "play.store_offer_title", "play.store_offer_text", "play.store_offer_go", "play.store_offer_cancel");
        co_return;
    }
    NoStore("play.no_store_text");
}

// Coins cannot be bought here: the channel's own words, or that the store is not available.
void Playground::NoStore(const char* why) {
    if (profile().ChannelString == "huawei")
        Tile(1, 100, "play.earn_title", "play.earn_text", "play.earn_ok");
    else
        Tile(1, 100, "play.no_store_title", why, "play.no_store_ok");
}

void Playground::Tile(int type, int sky, const char* title, const char* content, const char* button, const TextArgs& args) {
    engine::Engine& e = engine();
    AdsManager::ShowTile(e, type, sky, Text(e, title), Text(e, content, args), Text(e, button));
}

void Playground::Tips(int type, const char* title, const char* content, const char* ok, const char* no) {
    engine::Engine& e = engine();
    AdsManager::ShowTips(e, type, Text(e, title), Text(e, content), Text(e, ok), Text(e, no));
}

void Playground::GoStoreNow() {
    Config& config = profile();
    if (config.IsSupportIAP()) {
        OpenStore();
        return;
    }
    NoStore("play.no_store_earn_text");
}

void Playground::GoStorePages(const std::string& type) {
    if (type == "2") ShowByCoinPage = true;
    OpenStore();
}

// The clock stands while the flag is up, so it goes up only when a store is really on its way:
// not when one is there already (also one still closing), not when the build has none.
void Playground::OpenStore() {
    if (IsShowingStorePage || leaving()) return;
    if (scenes().Get(kStoreScene)) {
        log().Info("play: a store is still over play; no second one");
        return;
    }
    if (!scenes().Has(kStoreScene)) {
        log().Warning("play cannot open \"StorePage\": it is not in this build");
        return;
    }
    IsShowingStorePage = true;
    storeSeen_ = false;
    scenes().LoadAdditive(kStoreScene);
}

void Playground::BackFromStore() {
    IsShowingStorePage = false;
    storeSeen_ = false;
    ShowCoins();
}

// A store that went without its return message (a scene change took it) must not keep the
// clock stopped.
void Playground::WatchStore() {
    if (!IsShowingStorePage) return;
    if (scenes().Get(kStoreScene)) {
        storeSeen_ = true;
    } else if (storeSeen_) {
        log().Warning("play: the store went without returning; the clock runs again");
        BackFromStore();
    }
}

engine::Routine Playground::DoAdd5Sec() {
    // One purchase per lost level: a second press while the first is charged or paid is ignored.
    if (timePurchase_ != TimePurchase::None || State != GameState::GameOver || !engine().Find(kFailedPanel)) co_return;
    timePurchase_ = TimePurchase::Asking;
    co_await engine::Seconds(0.5);
    if (leaving() || State != GameState::GameOver || !engine().Find(kFailedPanel)) {
        timePurchase_ = TimePurchase::None;
        co_return;
    }
    Config& config = profile();
    if (config.IsSupportIAP()) {
        // The time comes with the native side's report of this payment (AddTimeBought).
        const bool asked = bridge::Native(engine()).Call("doPay", {kTimePurchase});
        timePurchase_ = asked ? TimePurchase::Paid : TimePurchase::None;
        co_return;
    }
    timePurchase_ = TimePurchase::None;
    if (CanAfford(config.MyCoin(), kTimePrice)) {
        config.Spend(kTimePrice);
        GrantTime(false);
        ShowCoins();
        co_return;
    }
    Tile(1, 100, "play.time_short_title", "play.time_short_text", "play.time_short_ok");
}

void Playground::AddTimeBought() {
    // Only the report of the payment asked for this lost level counts, once.
    if (timePurchase_ != TimePurchase::Paid || State != GameState::GameOver || !engine().Find(kFailedPanel)) {
        log().Info("play: an extra-time report with no purchase pending grants nothing");
        return;
    }
    timePurchase_ = TimePurchase::None;
    GrantTime(true);
}

void Playground::GrantTime(bool purchased) {
    if (purchased) {
        AddCoins(kTimePurchaseCoins);
        ShowCoins();
        Tile(2, 1, "play.time_bought_title", "play.time_bought_text", "play.time_bought_ok",
             {{"coins", std::to_string(kTimePurchaseCoins)}});
    }
    State = GameState::Playing;
    endCard_.Close();
    SetTimeLeft(kExtraSeconds);
    boughtMillis_ += static_cast<std::int64_t>(kExtraSeconds * 1000);
    if (engine::GameObject* panel = engine().Find(kFailedPanel)) {
        // Gone for presses and for lookups at once; it slides away.
        panel->SetName("FailedPanelHiding");
        panel->ForEach([](engine::GameObject& part) {
            if (auto* c = part.GetComponent<engine::Collider2D>()) c->enabled = false;
        });
        tweens().Kill(*panel);
        // Its shade goes at once and its card shrinks as it slides, so that nothing of it is
        // left dimming part of the screen or peeking up from the bottom edge.
        if (engine::GameObject* shade = panel->Find("Shade")) shade->SetActive(false);
        PlayOn(panel, "PanelHide");
        tweens().MoveTo(*panel, {0, -16}, 0.1);
        engine().Destroy(*panel, 0.2);
    }
    if (map)
        for (Slot& s : map->Slots) {
            FruitItem* fruit = s.occupied() ? s.Fruit.get() : nullptr;
            if (!fruit) continue;
            if (engine::GameObject* seg = s.Seg.get()) seg->SetActive(true);
            fruit->StopDrop();
            // Bought by a purchase, the game pauses and the continue brings the fruits home.
            if (!purchased) {
                tweens().Kill(fruit->gameObject());
                tweens().MoveTo(fruit->gameObject(), s.Position, 1);
            }
        }
    if (purchased) {
        StartRoutine(DoPause());
        return;
    }
    ShowSelectionMarks();
}

void Playground::TapLevelLabel() {
    if (++LevelClicked < 10) return;
    LevelClicked = 0;
    AskRate(true);
}

void Playground::AskRate(bool forceRate) {
    if (!forceRate && profile().Rated()) return;
    if (GoRateIt) return;
    const int r = random().RangeInclusive(0, 99);
    if (!OffersRating(forceRate, profile().Rated(), r, attempt_.level)) return;
    // Rating opens the configured rating page; where there is none, nobody is asked to rate.
    if (MenuSettingsOf(engine()).ratePage.empty()) return;
    engine::GameObject* prompt = engine().Instantiate("Prefabs/RateIt", PanelPool.get());
    if (!prompt) return;
    prompt->SetName(kRatePrompt);
    GoRateIt = prompt;
    rateAnswered_ = false;
}

// The first answer closes the prompt for input at once; it stays (and the clock with it) until
// it has gone.
void Playground::AnswerRate(bool yes) {
    engine::GameObject* prompt = GoRateIt.get();
    if (!prompt || rateAnswered_) return;
    rateAnswered_ = true;
    PlaySound(SoundEffect::Click);
    PlayOn(prompt, "PanelHide");
    engine().Destroy(*prompt, 0.5);
    if (yes) StartRoutine(RateAfterASec());
}

engine::Routine Playground::RateAfterASec() {
    co_await engine::Seconds(0.5);
    GoRate();
}

// The reward is paid once per profile; the rating page opens every time.
void Playground::GoRate() {
    Config& config = profile();
    // The reward and the mark that it was paid persist together.
    engine::PrefsBatch batch(prefs());
    const bool first = !config.Rated();
    config.SetRated(true);
    config.SetRateDate(engine().MinuteNumber());
    if (first)
        AddCoins(kRateReward);
    else
        log().Info("rating: rated before; no reward");
    batch.Commit();
    ShowCoins();
    bridge::Native(engine()).Call("GoRate", {1});
}

}  // namespace orchard
