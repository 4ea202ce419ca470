#pragma once

#include <optional>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "game2048/Rules2048.h"
#include "kit/Presses.h"

namespace orchard::game2048 {

class GameManager;

// Arrow keys to moves.
class InputManager : public engine::Behaviour {
public:
    GameManager* gameManager = nullptr;

    void Update() override;
};

// The scene's buttons and the back key: a press on a button acts at once, one action a press.
// Once the game has ended its card takes the presses: Return or Space press its Restart, which
// shows the focus, and the back key its Back.
class Game2048Buttons : public engine::Behaviour {
public:
    GameManager* gameManager = nullptr;

    void Start() override;
    void Update() override;

private:
    PressTable presses_;
};

// The move a finished swipe asks for: `d` from the press to the release in screen pixels (y up),
// held for `seconds`. Too short (at most `minDistance`) or too slow (`maxSeconds` or more): none.
std::optional<MoveDirection> SwipeMove(engine::Vec2 d, double seconds, float minDistance, float maxSeconds);

// Swipes of a finger or of the mouse with its left button held, in the device's pixels.
class TouchInputManager : public engine::Behaviour {
public:
    double fingerStartTime = 0;
    engine::Vec2 fingerStartPos;
    bool isSwipe = false;
    float minSwipeDist = 50;
    float maxSwipeTime = 1.5f;
    GameManager* gameManager = nullptr;
    int lastTouchCount = 0;
    engine::Vec2 lastTouchPos;

    void Update() override;

private:
    void EvaluateSwipe(engine::Vec2 end);
};

}  // namespace orchard::game2048
