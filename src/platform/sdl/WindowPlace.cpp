/*
 * Keeps a window's place in the prefs and fits a place onto the desktop's screens. Loading is all
 * or nothing, and a loaded place is not checked against any screen; ClampOntoScreens does that,
 * with a minimum such as MinimumWindowSize gives.
 */
#include "platform/sdl/WindowPlace.h"

#include <algorithm>
#include <cmath>

#include "engine/Prefs.h"

namespace orchard::sdl {

namespace {

long long Overlap(const WindowPlace& p, const ScreenRect& s) {
    const long long w = std::min<long long>(p.x + p.w, s.x + s.w) - std::max(p.x, s.x);
    const long long h = std::min<long long>(p.y + p.h, s.y + s.h) - std::max(p.y, s.y);
    // Both sides are tested before multiplying: for a screen lying diagonally off, two negatives
    // would make a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

std::optional<WindowPlace> LoadWindowPlace(engine::Prefs& prefs) {
    for (const char* key : kWindowKeys)
        if (!prefs.HasKey(key)) return std::nullopt;
    WindowPlace p;
    p.x = prefs.GetInt("WindowX");
    p.y = prefs.GetInt("WindowY");
    p.w = prefs.GetInt("WindowW");
    p.h = prefs.GetInt("WindowH");
    p.fullscreen = prefs.GetInt("WindowFullscreen") != 0;
    return p;
}

void SaveWindowPlace(engine::Prefs& prefs, const WindowPlace& place) {
    engine::PrefsBatch batch(prefs);
    prefs.SetInt("WindowX", place.x);
    prefs.SetInt("WindowY", place.y);
    prefs.SetInt("WindowW", place.w);
    prefs.SetInt("WindowH", place.h);
    prefs.SetInt("WindowFullscreen", place.fullscreen ? 1 : 0);
}

ScreenRect MinimumWindowSize(engine::Vec2 gameScreen) {
    constexpr int kReadableHeight = 480;
    // A 1080 by 1920 screen gives 0.5625, so 270 wide; a zero height takes the same shape instead
    // of dividing by zero.
    const float aspect = gameScreen.y > 0 ? gameScreen.x / gameScreen.y : 9.0f / 16;
    return {0, 0, std::max(1, static_cast<int>(std::lround(kReadableHeight * aspect))), kReadableHeight};
}

WindowPlace ClampOntoScreens(WindowPlace p, const std::vector<ScreenRect>& screens, ScreenRect minimum) {
    p.w = std::max(p.w, minimum.w);
    p.h = std::max(p.h, minimum.h);
    if (screens.empty()) return p;
    const ScreenRect* best = &screens.front();
    long long most = 0;
    for (const ScreenRect& s : screens)
        if (const long long o = Overlap(p, s); o > most) most = o, best = &s;
    const ScreenRect& s = *best;
    // Shrinking after growing lets the screen win over the minimum, and keeps the upper bounds of
    // the clamps below from falling under their lower ones.
    p.w = std::min(p.w, s.w);
    p.h = std::min(p.h, s.h);
    if (most == 0) {
        // Off every screen: centred on the first.
        p.x = s.x + (s.w - p.w) / 2;
        p.y = s.y + (s.h - p.h) / 2;
    }
    // On a screen from 0 to 1920, a window 800 wide at 1500 moves to 1120.
    p.x = std::clamp(p.x, s.x, s.x + s.w - p.w);
    p.y = std::clamp(p.y, s.y, s.y + s.h - p.h);
    return p;
}

}  // namespace orchard::sdl
