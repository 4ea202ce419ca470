// Play's input routed to its moves: the store's and the rating prompt's hold on the keys, the
// pause keys, the end of the level's keys, the press table and the keyboard's cell cursor.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "kit/EndCard.h"
#include "kit/PlayPause.h"
#include "kit/SoundEffect.h"
#include "link/Playground.h"

namespace orchard {

void Playground::Update() {
    if (leaving()) return;
    WatchStore();
    if (engine::GameObject* hint = HintMark.get();
        hint && hint->activeSelf() && !guiding_ && (State != GameState::Playing || time().time - hintShownAt_ >= kHintSeconds))
        HideHintMark();
    // The store over play takes the keys and the presses while it is open, also while it loads.
    if (IsShowingStorePage) return;
    const PauseKeys keys = PlayPause::KeysOf(*this);
    if (keys.back && GoRateIt) {
        AnswerRate(false);  // Escape says "not now"
        return;
    }
    // The end of the level: the back key leaves, Return or Space press the panel's default
    // button, but not in the end's first moment, when they were meant for the board.
    if (State == GameState::GameOver && !GoRateIt) {
        const CardAnswer answer = endCard_.Answer({.tapped = std::nullopt, .confirm = keys.confirm, .back = keys.back}, time());
        if (answer == CardAnswer::Other) {
            StartRoutine(GoBack());
            return;
        }
        if (answer == CardAnswer::Default && PanelKeys()) return;
        if (keys.back || keys.confirm) return;
    }
    // The back key pauses and resumes; a game controller's Start (or the Pause key) only pauses.
    if (State == GameState::Playing || State == GameState::Paused) {
        const PauseAsk ask = pause_.Ask(keys);
        if (ask == PauseAsk::Pause) {
            StartRoutine(DoPause());
            return;
        }
        if (ask == PauseAsk::Resume && keys.back) {
            StartRoutine(DoContinue());
            return;
        }
    }
    if (keys.back) return;
    if (keys.confirm && PanelKeys()) return;
    HandleKeys();
    // The engine's tap service: one tap per new press, none while a page or dialog is over us.
    if (const auto tap = TapThisFrame()) HandlePress(*tap);
}

// Return or Space presses the open panel's default button, the one its ring shows: rate now,
// continue, next level after a win, retry after a loss.
void Playground::OpenEndCard(std::string defaultButton) {
    endCard_ = EndCard({.defaultButton = std::move(defaultButton), .otherButton = "btnBack"});
    endCard_.Open(time());
}

bool Playground::PanelKeys() {
    if (GoRateIt) {
        AnswerRate(true);
        return true;
    }
    auto press = [this](const char* name) {
        pressed_ = engine().Find(name);
        return presses_.Dispatch(name);
    };
    if (State == GameState::Paused && pausedPanel_) return press("btnContinue");
    if (State == GameState::GameOver && engine().Find("FailedPanel")) return press("btnRetry");
    if (State == GameState::GameOver && engine().Find("WinPanelFrame")) return press("btnNext");
    return false;
}

void Playground::BuildPresses() {
    auto playing = [this] { return State == GameState::Playing; };
    auto paused = [this] { return State == GameState::Paused; };
    auto over = [this] { return State == GameState::GameOver; };
    auto stopped = [this] { return State == GameState::Paused || State == GameState::GameOver; };
    auto go = [this](engine::Routine (Playground::*routine)()) {
        return [this, routine] {
            Clicked();
            StartRoutine((this->*routine)());
        };
    };
    auto tool = [this](void (Playground::*use)()) {
        return [this, use] {
            Clicked();
            (this->*use)();
        };
    };
    presses_ = {
        {"btnPause", playing, [this] {
             PlaySound(SoundEffect::Click);
             Clicked();
             StartRoutine(DoPause());
         }},
        {"BuyCoin", playing, tool(&Playground::GoStoreNow)},
        {"btnHint", playing, tool(&Playground::UseHint)},
        {"btnRefresh", playing, tool(&Playground::UseRefresh)},
        {"btnBomb", playing, [this] { ToggleBomb(); }},
        {"levelText", playing, [this] { TapLevelLabel(); }},
        {"btnBack", stopped, go(&Playground::GoBack)},
        {"btnRetry", stopped, go(&Playground::DoRetry)},
        {"btnNext", over, go(&Playground::DoNext)},
        {"btnTime", over, go(&Playground::DoAdd5Sec)},
        {"btnContinue", paused, go(&Playground::DoContinue)},
    };
    ratePresses_ = {
        {"RateYes", {}, [this] { AnswerRate(true); }},
        {"RateNo", {}, [this] { AnswerRate(false); }},
    };
}

void Playground::Clicked() const {
    PlayOn(pressed_.get(), "btnClicked");
}

void Playground::HandlePress(const engine::Tap& tap) {
    // The store page takes the presses while it is open, also while it is still loading.
    if (IsShowingStorePage) return;
    pressed_ = tap.object;
    // The rating prompt takes every press; only its two buttons answer.
    if (GoRateIt) {
        ratePresses_.Dispatch(tap.name);
        return;
    }
    // Any other press is a touch on the board, which does nothing unless the level is played.
    if (!presses_.Dispatch(tap.name)) TouchBegun(tap.world);
}

// Arrow keys move a cursor over the cells; Space or Return taps the cell under it.
void Playground::HandleKeys() {
    if (State != GameState::Playing || !map || IsShowingStorePage || GoRateIt || !PressesReachMe()) return;
    const engine::Input& in = input();
    const int dx = (in.GetKeyDown(engine::Key::Right) ? 1 : 0) - (in.GetKeyDown(engine::Key::Left) ? 1 : 0);
    const int dy = (in.GetKeyDown(engine::Key::Up) ? 1 : 0) - (in.GetKeyDown(engine::Key::Down) ? 1 : 0);
    const bool press = in.GetKeyDown(engine::Key::Space) || in.GetKeyDown(engine::Key::Return);
    if (dx != 0 || dy != 0) MoveCursor(dx, dy);
    if (!press) return;
    if (!cursorShown_) {
        MoveCursor(0, 0);
        return;
    }
    TouchBegun(CellPosition(cursor_.x, cursor_.y, data()));
}

void Playground::MoveCursor(int dx, int dy) {
    cursor_.x = std::clamp(cursor_.x + dx, 0, std::max(0, map->XMax() - 1));
    cursor_.y = std::clamp(cursor_.y + dy, 0, std::max(0, map->YMax() - 1));
    engine::GameObject* cursor = KeyCursor.get();
    if (!cursor) return;
    const engine::Vec2 at = CellPosition(cursor_.x, cursor_.y, data());
    if (!cursorShown_) {
        cursor->SetWorldPosition(at);
        cursor->SetActive(true);
        cursorShown_ = true;
    } else {
        tweens().MoveTo(*cursor, at, 0.08).Ease("easeOutQuad");
    }
}

}  // namespace orchard
