#pragma once

#include <optional>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Prefs;
}

namespace orchard::sdl {

// A desktop window's place: where it stands, its size in the desktop's pixels, and whether it
// is fullscreen. Kept in the profile's store, so that the next start opens it as it was left.
struct WindowPlace {
    int x = 0, y = 0, w = 0, h = 0;
    bool fullscreen = false;
};

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The store's keys (integers).
inline constexpr const char* kWindowKeys[] = {"WindowX", "WindowY", "WindowW", "WindowH", "WindowFullscreen"};

// The place last stored; none when the store has no whole place (a first start).
std::optional<WindowPlace> LoadWindowPlace(engine::Prefs& prefs);
void SaveWindowPlace(engine::Prefs& prefs, const WindowPlace& place);

// The smallest window in which the game's texts can still be read: the game's shape, 480
// pixels high (a phone's screen 270 by 480).
ScreenRect MinimumWindowSize(engine::Vec2 gameScreen);

// `place` moved and shrunk until it lies whole on the screen it overlaps most (the first one
// when it overlaps none), and grown to the minimum where that screen has room for it. With no
// screens known it is only grown to the minimum.
WindowPlace ClampOntoScreens(WindowPlace place, const std::vector<ScreenRect>& screens, ScreenRect minimum);

}  // namespace orchard::sdl

namespace orchard::sdl {

// How the window behaves, as the command line asks.
struct WindowOptions {
    bool fullscreen = false;  // start fullscreen whatever was stored
    bool focusPause = true;   // losing focus pauses (minimising and hiding always do)
};

}  // namespace orchard::sdl
