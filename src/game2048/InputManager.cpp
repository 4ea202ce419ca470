/*
 * Turns arrow keys, swipes and button presses into GameManager calls. Keys and swipes pass the
 * same gate, TakesInput, and share MoveAndPlay; the buttons skip that gate, so they still answer
 * once the game has ended.
 */
#include "game2048/InputManager.h"

#include <cmath>

#include "engine/Engine.h"
#include "game2048/GameManager.h"

namespace orchard::game2048 {

namespace {

// The state leaves Playing while a move is animated, so a key pressed meanwhile is dropped, not
// queued.
bool TakesInput(const GameManager* gm) { return gm && gm->state == GameState2048::Playing && !gm->leaving(); }

void MoveAndPlay(GameManager& gm, MoveDirection direction) {
    gm.Move(direction);
    if (gm.soundManager) gm.PlaySound(gm.soundManager->mergeTile, 1);
}

}  // namespace

void InputManager::Update() {
    if (!TakesInput(gameManager) || !PressesReachMe()) return;
    const auto& in = input();
    constexpr std::pair<engine::Key, MoveDirection> kKeys[] = {
        {engine::Key::Right, MoveDirection::Right},
        {engine::Key::Left, MoveDirection::Left},
        {engine::Key::Up, MoveDirection::Up},
        {engine::Key::Down, MoveDirection::Down},
    };
    // At most one move a frame, in table order: Right and Down pressed together move right.
    for (auto [key, direction] : kKeys)
        if (in.GetKeyDown(key)) {
            MoveAndPlay(*gameManager, direction);
            return;
        }
}

void Game2048Buttons::Start() {
    // The handlers use gameManager unchecked; Update returns on null before it dispatches to them.
    presses_ = {
        {"NewGameButton", {}, [this] { gameManager->NewGameButtonHandler(); }},
        {"BackButton", {}, [this] { gameManager->BackToMainMenu(); }},
    };
}

void Game2048Buttons::Update() {
    if (!gameManager) return;
    const EndCard& card = gameManager->endCard();
    if (card.settling(time())) return;  // a press in its first moment was aimed at the board
    // Every handled answer returns, so one press cannot also count as Back or as a tap below.
    switch (card.Read(*this)) {
        case CardAnswer::Default: gameManager->NewGameButtonHandler(); return;
        case CardAnswer::Other: gameManager->BackToMainMenu(); return;
        case CardAnswer::None: break;
    }
    if (BackPressed()) {
        gameManager->BackToMainMenu();
        return;
    }
    if (const auto tap = TapThisFrame()) presses_.Dispatch(tap->name);
}

std::optional<MoveDirection> SwipeMove(engine::Vec2 d, double seconds, float minDistance, float maxSeconds) {
    // Both limits are strict, and the negated form also turns down a NaN.
    if (!(seconds < maxSeconds) || !(d.Length() > minDistance)) return std::nullopt;
    // An exact diagonal counts as vertical: (30, 30) is Up, while (-40, 30) is Left.
    if (std::abs(d.x) > std::abs(d.y)) return d.x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return d.y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

void TouchInputManager::Update() {
    // This also runs during a move's animation, so a finger still down when play resumes starts a
    // new swipe from where it is then.
    if (!TakesInput(gameManager) || !PressesReachMe()) {
        lastTouchCount = 0;  // a swipe begun under an overlay or a dialog is no swipe
        return;
    }
    const auto& in = input();
    std::optional<engine::Vec2> pressed;
    // A touch that ended in this frame still counts as down here, as on a phone.
    if (in.touchCount() > 0)
        pressed = in.GetTouch(0).position;
    else if (in.GetMouseButton(0))
        pressed = in.mousePosition();

    if (pressed) {
        if (lastTouchCount == 0) {
            isSwipe = true;
            fingerStartTime = time().time;
            fingerStartPos = *pressed;
        }
        // Kept every frame because the release is noticed only in a frame without a press, which
        // has no position of its own to measure to.
        lastTouchPos = *pressed;
        lastTouchCount = 1;
    } else if (lastTouchCount == 1) {
        EvaluateSwipe(lastTouchPos);
        lastTouchCount = 0;
    }
}

void TouchInputManager::EvaluateSwipe(engine::Vec2 end) {
    if (!isSwipe) return;
    const double held = time().time - fingerStartTime;
    if (auto direction = SwipeMove(end - fingerStartPos, held, minSwipeDist, maxSwipeTime))
        MoveAndPlay(*gameManager, *direction);
}

}  // namespace orchard::game2048
