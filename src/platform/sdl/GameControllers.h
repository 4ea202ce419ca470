#pragma once

#include <array>
#include <map>
#include <optional>

#include <SDL.h>

#include "engine/Input.h"

namespace orchard::sdl {

// Game controllers through SDL's game controller layer, plugged in and out while the game runs.
// Each becomes keys of the keyboard the game already knows: the d-pad and the left stick the
// arrows, A Return, B the back key (Escape), Start Pause, the shoulder buttons PageUp and
// PageDown. Nothing rumbles.
class GameControllers {
public:
    GameControllers();
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Takes the controller events (true) and turns them into key presses; others are left.
    bool Handle(const SDL_Event& ev, engine::Input& input);
    int connected() const { return static_cast<int>(open_.size()); }

    // The key a controller button stands for, if any.
    static std::optional<engine::Key> KeyOfButton(int button);

private:
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);
    // A hold of `key` by one source (a button, a stick's direction): down on the first, up after the last.
    void Hold(engine::Input& input, engine::Key key, bool down);
    void Stick(engine::Input& input, SDL_JoystickID id, int axis, int value);

    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    // Per controller, the direction each left-stick axis leans (-1, 0, 1).
    std::map<SDL_JoystickID, std::array<int, 2>> lean_;
    // Per controller, the buttons held down.
    std::map<SDL_JoystickID, std::array<bool, SDL_CONTROLLER_BUTTON_MAX>> held_;
    std::array<int, static_cast<std::size_t>(engine::Key::Count)> holds_{};
};

}  // namespace orchard::sdl
