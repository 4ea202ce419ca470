/*
 * Turns a touch on the board into a selection, a link or a bomb, and pays the coins that links
 * earn. TouchBegun picks the action; a link or a bomb changes the map at once, and then either
 * BoardCleared ends the level or ShiftAfterWait moves what is left. Coins go to the profile first
 * and the counter on screen catches up later, which is why AddCoins and ShowCoins are separate
 * calls. A combo chain is paid either by a waiting addCoin routine or through ChainClosed, and the
 * shared combo object decides which of them may pay.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "link/FruitItem.h"
#include "link/Playground.h"
#include "link/SceneBoardView.h"
#include "link/ToolBar.h"
#include "profile/Config.h"
#include "kit/SoundEffect.h"
#include "kit/Texts.h"

namespace orchard {

// The order of the checks is the rule of play: stakes and ice are turned away first, then an armed
// bomb takes the tap, then a link is tried, and only what is left becomes the new selection. A
// second tap on the selected fruit does nothing, so it does not deselect.
void Playground::TouchBegun(engine::Vec2 pos) {
    if (State != GameState::Playing || !map || leaving()) return;
    const std::optional<GridCell> cell = CellAt(pos, data());
    if (!cell) return;
    Slot* slot = map->GetSlot(cell->x, cell->y);
    if (!slot || !slot->occupied() || slot == selected) return;
    // An open note goes away on the next tap that reaches a fruit or stake, and the same tap still
    // does its work below.
    if (GuidePannel) ShowGuide(false, nullptr);
    // Stakes and frozen fruits cannot be taken; the first Classic levels explain why.
    if (slot->isStake()) {
        if (attempt_.ExplainsStakes()) ShowGuide(true, slot);
        return;
    }
    // Like the stake above, a frozen fruit returns before the bomb is looked at, so an armed bomb
    // stays armed and unpaid.
    if (slot->isSpecial == Slot::kIce) {
        if (attempt_.ExplainsIce()) ShowGuide(true, slot);
        return;
    }
    if (PendingBomb) {
        UseBomb(*slot);
        return;
    }
    // A pair that cannot be linked is no error: the tap falls through and the tapped fruit
    // replaces the old selection.
    if (selected && map->canLink(*slot, *selected)) {
        LinkPair(*slot, *selected);
        return;
    }
    Select(*slot);
}

// With a fruit selected before, the marker slides over from it; without one it has no sensible
// place to come from and is set down directly.
void Playground::Select(Slot& slot) {
    Slot* previous = selected;
    engine::GameObject* marker = SelectSprite.get();
    if (previous && previous->Fruit) {
        PlayOn(&previous->Fruit->gameObject(), previous->isSpecial == Slot::kHidden ? "Hide" : "Idle");
        if (marker) {
            tweens().MoveTo(*marker, slot.Position, 0.2);
            marker->SetActive(true);
        }
    } else if (marker) {
        // A slide still running would pull the marker away from the position set next.
        tweens().Kill(*marker);
        marker->SetWorldPosition(slot.Position);
        marker->SetActive(true);
    }
    selected = &slot;
    if (FruitItem* fruit = slot.Fruit.get()) PlayOn(&fruit->gameObject(), "ItemSelect");
    PlaySound(SoundEffect::Click);
    UpdateCombo(slot.Position, false);
}

// Leaves the fruit's own animation as it is; UseRefresh, whose fruits stay on the board, sets that
// back before it calls this.
void Playground::ClearSelection() {
    selected = nullptr;
    if (engine::GameObject* marker = SelectSprite.get()) marker->SetActive(false);
}

// ShiftAfterWait asks for this once the board has moved, as the selected fruit may then sit in
// another cell.
void Playground::PlaceMarker(const Slot& slot) {
    engine::GameObject* marker = SelectSprite.get();
    if (!marker || State != GameState::Playing) return;
    tweens().MoveTo(*marker, slot.Position, 0.25);
}

void Playground::LinkPair(Slot& tapped, Slot& other) {
    PlaySound(SoundEffect::Link);
    EndFirstGuide();
    HideHintMark();
    const LinkPlan plan = map->Link(tapped, other);
    // This overload reads both slots before its first wait, so the shift that follows cannot
    // change what the pair earns.
    StartRoutine(addCoin(tapped, other));
    ClearSelection();
    // The link counts toward its chain before the board can end, so that the chain the win
    // closes includes it.
    UpdateCombo(tapped.Position, true);
    map->ThawIfDue();
    if (plan.cleared)
        BoardCleared();
    else
        StartRoutine(ShiftAfterWait(*map));
}

void Playground::UseBomb(Slot& slot) {
    // Disarmed before the balance is checked, so a refused bomb has to be armed again.
    PendingBomb = false;
    ToolBar* bar = toolbar.get();
    if (bar) PlayOn(&bar->gameObject(), "Idle");
    Config& config = profile();
    // The balance may have fallen below the price since the bomb was armed: no bomb on credit.
    if (config.MyCoin() < kBombPrice) {
        StartRoutine(GoStore());
        return;
    }
    config.Spend(kBombPrice);
    ShowCoins();
    ClearSelection();
    EndFirstGuide();
    HideHintMark();
    map->DoBomb(slot);
    PlaySound(SoundEffect::Bomb);
    // Asked after DoBomb, since the bomb may have taken the last blocks; a shift is started only
    // while some remain.
    if (map->remainingBlocks <= 0)
        BoardCleared();
    else
        StartRoutine(ShiftAfterWait(*map));
}

void Playground::BoardCleared() {
    StartRoutine(GameOver());
}

void Playground::ShowGuide(bool show, const Slot* s) {
    if (!show) {
        if (engine::GameObject* note = GuidePannel.get()) {
            // The note lives on for 0.3 seconds; under its new name a lookup by the old one does
            // not find it.
            note->SetName(note->name() + "Hiding");
            engine().Destroy(*note, 0.3);
        }
        // Dropped now rather than when the object is gone, so that a new note can take the place
        // at once.
        GuidePannel = nullptr;
        return;
    }
    if (!s) return;
    const char* path = s->isStake() ? "prefabs/noteStake" : s->isSpecial == Slot::kIce ? "prefabs/noteIce" : nullptr;
    if (!path) return;
    engine::GameObject* note = engine().Instantiate(path);
    if (!note) return;
    note->SetWorldPosition(s->Position);
    GuidePannel = note;
}

// Links that follow each other within comboThreshold seconds of game time form a chain.
void Playground::UpdateCombo(engine::Vec2 p, bool isLink) {
    if (!isLink) return;
    ComboPayout closed;
    // False means this link came too late to extend the chain; closed then holds what the old
    // chain is owed.
    if (!combo.Link(time().time, closed)) {
        // A slow link ends the chain; the chain is still paid.
        ChainClosed(closed);
        return;
    }
    if (engine::GameObject* text = ComboText.get()) text->SetActive(true);
    if (engine::Label* number = ComboNumber.get()) {
        number->enabled = true;
        number->text = "+" + std::to_string(combo.nCombo);
    }
    if (engine::GameObject* badge = ComboGameObject.get()) {
        badge->SetWorldPosition(p);
        PlayOn(badge, "ComboIdle");
        PlayOn(badge, "ComboShown");
    }
    // Each link that counts starts a routine of its own; Claim and Settle there keep the chain
    // from being paid once per link.
    StartRoutine(addCoin());
}

// Ends the running chain now instead of waiting for its time to run out.
void Playground::CloseComboChain() {
    ChainClosed(combo.Close());
}

// Length and coins are tested apart: a chain that earned nothing still has its badge hidden.
void Playground::ChainClosed(const ComboPayout& payout) {
    if (payout.length > 0)
        if (engine::GameObject* badge = ComboGameObject.get()) PlayOn(badge, "ComboHide");
    if (payout.coins <= 0) return;
    AddCoins(payout.coins);
    ShowComboReward(payout);
    // The pointer is a parameter and not a capture: captures live in the lambda object, which is
    // gone after this statement, while parameters are kept in the coroutine's frame.
    StartRoutine([](Playground* self) -> engine::Routine {
        co_await engine::Seconds(1.5);
        self->ShowCoins();
    }(this));
}

void Playground::ShowComboReward(const ComboPayout& payout) {
    const bool captioned = attempt_.CaptionsCombo();
    const std::string text =
        captioned ? Text(engine(), "play.combo_reward", {{"count", std::to_string(payout.length)}}) : std::string();
    const engine::GameObject* badge = ComboGameObject.get();
    const engine::Vec2 anchor = badge ? badge->WorldPosition() : engine::Vec2{};
    ShowCoinReward(anchor + engine::Vec2{captioned ? 0.0f : -2.0f, 2.84f}, payout.coins, text, 0.5, 0.5);
}

// Remembers which chain it was started for, waits while another routine holds the count, and gives
// up as soon as that chain no longer counts.
engine::Routine Playground::addCoin() {
    const int chain = combo.chain();
    while (combo.isCountingCombo) {
        co_await engine::Seconds(0.5);
        if (!combo.Counts(chain)) co_return;  // closed meanwhile, and paid as it closed
    }
    if (!combo.Claim(chain)) co_return;
    // The extra tenth of a second lets the time for a following link run out before the chain is
    // settled.
    co_await engine::Seconds(combo.comboThreshold + 0.1);
    // Extended since the claim: a later reward pays the longer chain. Closed: paid already.
    const std::optional<ComboPayout> paid = combo.Settle(chain);
    if (!paid) co_return;
    ShowComboReward(*paid);
    AddCoins(paid->coins);
    co_await engine::Seconds(1.5);
    ShowCoins();
    combo.Release();
}

engine::Routine Playground::addCoin(const Slot& s1, const Slot& s2) {
    const int nAdd = GrassReward(s1.isSpecial == Slot::kGrass, s2.isSpecial == Slot::kGrass, TimeLeft(), Time1);
    if (nAdd > 0) {
        const bool captioned = attempt_.CaptionsGrass();
        const std::string text = captioned ? Text(engine(), "play.lawn_bonus") : std::string();
        const engine::Vec2 mid = (s1.Position + s2.Position) * 0.5f;
        ShowCoinReward(mid + engine::Vec2{captioned ? 0.0f : -2.0f, 1.0f}, nAdd, text, 1.0, 1.0);
        // Coins are the player's at once; the counter follows the flying coins.
        AddCoins(nAdd);
    }
    // The reward starts its flight after 0.5 seconds and flies for 1.0, so the counter changes as
    // it lands.
    co_await engine::Seconds(1.5);
    ShowCoins();
}

// One reward object serves all payouts, so a new one cuts short the one still flying. Nothing is
// credited here; that is up to the caller.
void Playground::ShowCoinReward(engine::Vec2 at, int coins, const std::string& text, double rise, double fly) {
    engine::GameObject* reward = goAddCoin.get();
    if (!reward) return;
    if (engine::Label* number = AddCoinNumber.get()) number->text = "+" + std::to_string(coins);
    if (engine::Label* caption = AddCoinText.get()) caption->text = text;
    reward->SetActive(true);
    tweens().Kill(*reward);
    reward->SetWorldPosition(at);
    tweens().MoveBy(*reward, {0, 1}, rise);
    const engine::GameObject* counter = CoinLabel ? &CoinLabel->gameObject() : nullptr;
    if (counter) tweens().MoveTo(*reward, counter->WorldPosition(), fly).Delay(0.5);
    PlayOn(reward, "AddCoinFadeanim");
}

void Playground::AddCoins(int coins) {
    profile().Credit(coins);
}

// Reads the balance afresh, so late or overlapping calls still show the current amount.
void Playground::ShowCoins() {
    const int coins = profile().MyCoin();
    if (ToolBar* bar = toolbar.get()) bar->SetMyCoin(coins);
    if (engine::Label* label = CoinLabel.get()) label->text = std::to_string(coins);
}

void Playground::DoIceBreak() {
    // The board's view sounds and shows the thaw, only when there is one.
    if (map) map->ThawOne();
}

void Playground::doIceShine() {
    if (!map) return;
    for (Slot& s : map->Slots) {
        if (!s.occupied() || s.isSpecial != Slot::kIce) continue;
        FruitItem* fruit = s.Fruit.get();
        auto* animator = fruit ? fruit->gameObject().GetComponent<engine::Animator>() : nullptr;
        if (!animator) continue;
        // Set before the state is played, with a value worked out from the cell's column and row.
        animator->SetFloat("CycleOffset", IceShineOffset(s.X, s.Y));
        animator->Play("IceShine");
    }
}

}  // namespace orchard
