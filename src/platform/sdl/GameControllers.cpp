/*
 * Turns SDL controller events into key presses and releases on the engine's input. Handle is the
 * entry point: device events open or close a controller, while button and left-stick events update
 * that controller's recorded state and pass changes on to Hold. Hold counts sources per key across
 * all controllers, so two of them can share a key without one releasing it for the other. The
 * per-controller maps share the joystick instance id as key, and a controller's holds must be
 * given back before its entries are erased.
 */
#include "platform/sdl/GameControllers.h"

#include <cstdlib>

namespace orchard::sdl {

namespace {

// A stick leans once it is past this and comes back only below the lower mark, so that a
// stick held near the edge does not flicker a key.
constexpr int kLean = 16000;
constexpr int kBack = 8000;

}  // namespace

GameControllers::GameControllers() {
    // Controllers plugged in before the start come as "added" events too.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

GameControllers::~GameControllers() {
    // Controllers are closed while the subsystem still runs; the quit after it balances only an
    // init that succeeded.
    for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<engine::Key> GameControllers::KeyOfButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return engine::Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return engine::Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return engine::Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return engine::Key::Right;
        case SDL_CONTROLLER_BUTTON_A: return engine::Key::Return;
        case SDL_CONTROLLER_BUTTON_B: return engine::Key::Escape;
        case SDL_CONTROLLER_BUTTON_START: return engine::Key::Pause;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return engine::Key::PageUp;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return engine::Key::PageDown;
        default: return std::nullopt;
    }
}

void GameControllers::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    // An added event carries a device index, which shifts as devices come and go; a removed event
    // carries the instance id, so the maps use that.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (open_.count(id)) {
        SDL_GameControllerClose(controller);  // SDL counts opens; one is enough
        return;
    }
    open_[id] = controller;
    lean_[id] = {0, 0};
    held_[id] = {};
}

// Erases the record of what this controller holds without touching the key counts, so Handle
// releases its keys first.
void GameControllers::Close(SDL_JoystickID id) {
    auto it = open_.find(id);
    if (it == open_.end()) return;
    SDL_GameControllerClose(it->second);
    open_.erase(it);
    lean_.erase(id);
    held_.erase(id);
}

void GameControllers::Hold(engine::Input& input, engine::Key key, bool down) {
    int& holds = holds_[static_cast<std::size_t>(key)];
    if (down) {
        // With d-pad left and stick left both held the count is 2: releasing one leaves 1 and the
        // key stays down, releasing the other sends KeyUp.
        if (holds++ == 0) input.KeyDown(key);
    } else if (holds > 0 && --holds == 0) {
        input.KeyUp(key);
    }
}

void GameControllers::Stick(engine::Input& input, SDL_JoystickID id, int axis, int value) {
    auto it = lean_.find(id);
    if (it == lean_.end()) return;
    int& lean = it->second[axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1];
    // From rest, 12000 gives 0 and 17000 gives 1; falling back to 12000 keeps 1, and 7999 gives 0.
    // A jump to -17000 goes straight from 1 to -1.
    const int now = value > kLean ? 1 : value < -kLean ? -1 : std::abs(value) < kBack ? 0 : lean;
    if (now == lean) return;
    const bool x = axis == SDL_CONTROLLER_AXIS_LEFTX;
    // SDL's y axis grows downwards, as the screen's rows do.
    auto keyOf = [x](int dir) { return x ? (dir < 0 ? engine::Key::Left : engine::Key::Right) : (dir < 0 ? engine::Key::Up : engine::Key::Down); };
    // The old direction is released before the new one is pressed, so a flip never holds both
    // opposite keys for this stick.
    if (lean != 0) Hold(input, keyOf(lean), false);
    if (now != 0) Hold(input, keyOf(now), true);
    lean = now;
}

bool GameControllers::Handle(const SDL_Event& ev, engine::Input& input) {
    switch (ev.type) {
        case SDL_CONTROLLERDEVICEADDED: Open(ev.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // A controller pulled out while a button or the stick was held lets it go.
            const SDL_JoystickID id = ev.cdevice.which;
            if (auto it = lean_.find(id); it != lean_.end()) {
                // A value of 0 is below the lower mark, so it releases whichever direction leans.
                Stick(input, id, SDL_CONTROLLER_AXIS_LEFTX, 0);
                Stick(input, id, SDL_CONTROLLER_AXIS_LEFTY, 0);
            }
            if (auto it = held_.find(id); it != held_.end())
                for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
                    if (it->second[static_cast<std::size_t>(b)])
                        if (auto key = KeyOfButton(b)) Hold(input, *key, false);
            Close(id);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        {
            auto it = held_.find(ev.cbutton.which);
            if (it == held_.end() || ev.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return true;
            const bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
            bool& held = it->second[ev.cbutton.button];
            // A repeated state must not reach Hold, or one button would count twice and its key
            // would stay down after release.
            if (held == down) return true;
            held = down;
            if (auto key = KeyOfButton(ev.cbutton.button)) Hold(input, *key, down);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                Stick(input, ev.caxis.which, ev.caxis.axis, ev.caxis.value);
            return true;
        default: return false;
    }
}

}  // namespace orchard::sdl
