#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/Math.h"
#include "engine/Platform.h"
#include "frontend/CommandLine.h"
#include "frontend/FramePacer.h"
#include "frontend/FrontEnd.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SoftwareDrawer.h"
#include "platform/sdl/WindowPlace.h"

namespace orchard::sdl {

// Whether a window can be opened here; the reason when not.
bool DisplayAvailable(std::string& why);

// Links open in the desktop's browser or store handler, and are recorded as on any platform.
class SdlPlatform : public engine::Platform {
public:
    void OpenURL(std::string_view url) override;
};

class GameControllers;

// A real window: the device's pixels scaled to fit the desktop, mouse, touch, keys and game
// controllers as the engine's input, focus and minimising as pause (no clock, no sound). F11 and
// Alt+Enter switch fullscreen; the size, place and fullscreen are kept in the profile's store
// and restored onto a screen at the next start, never below a readable minimum. A frame is drawn only when it differs from
// the one shown; while nothing moves the window sleeps until an event or the engine's next
// timed wake-up (see FramePacer).
class WindowFrontEnd : public FrontEnd {
public:
    static std::unique_ptr<WindowFrontEnd> Create(engine::Engine& engine, Fonts& fonts, std::string& error,
                                                  RendererKind renderer = RendererKind::Automatic, WindowOptions options = {});
    ~WindowFrontEnd() override;

    // Sleeps as the last frame's plan says, then feeds the events that came in.
    bool PollEvents(engine::Engine& engine) override;
    void Present(engine::Engine& engine) override;
    double FrameTime() override;
    bool Screenshot(engine::Engine& engine, const std::string& file, std::string& error) override;
    bool interactive() const override { return true; }
    void SetFixedFrames(bool fixed) override { pacer_.SetFixedFrames(fixed); }
    bool software() const { return software_; }
    const FramePacer& pacer() const { return pacer_; }
    const FramePlan& plan() const { return plan_; }
    // Frames drawn and shown in the window.
    std::int64_t presented() const { return presented_; }
    // The window's pixels the last frame shown repainted.
    const std::vector<SDL_Rect>& shownRects() const { return shownRects_; }
    bool fullscreen() const;
    void ToggleFullscreen();
    // The place the window had when last windowed, and whether it is fullscreen now.
    WindowPlace place() const;
    int controllers() const;

private:
    WindowFrontEnd() = default;
    bool MakeRenderer(engine::Engine& engine, RendererKind kind, std::string& error);
    engine::Vec2 ToGame(float x, float y) const;  // logical pixels, y down -> screen pixels, y up
    engine::Vec2 FingerToGame(float nx, float ny) const;
    void SetPaused(engine::Engine& engine, bool paused);
    void WindowEvent(engine::Engine& engine, const SDL_WindowEvent& ev);
    // F11 and Alt+Enter: true when the key was the switch's, not the game's.
    bool FullscreenKey(const SDL_KeyboardEvent& key);
    void RememberPlace();
    void Sleep();
    void PresentDamage();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    FramePacer pacer_;
    FramePlan plan_;
    bool planned_ = false;  // a frame was presented since the last sleep
    bool repaint_ = false;  // the window was exposed or resized
    std::int64_t presented_ = 0;
    bool partialPresent_ = false;
    std::vector<SDL_Rect> shownRects_;
    Uint64 reportFrom_ = 0;  // ticks; 0: no report
    std::int64_t reported_ = 0, presentedPixels_ = 0;
    bool reportFirstFrame_ = false;
    DrawList list_;  // screenshots
    engine::Vec2 screen_;
    bool software_ = false;
    bool paused_ = false;
    WindowOptions options_;
    engine::Engine* engine_ = nullptr;  // the store the place is kept in
    WindowPlace windowed_;              // the last place while not fullscreen
    bool hidden_ = false;               // minimised or hidden
    bool unfocused_ = false;
    bool swallowedReturn_ = false;      // Alt+Enter's Return is not the game's
    std::unique_ptr<GameControllers> controllers_;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    Uint64 lastFrame_ = 0;
    double slept_ = 0;  // the seconds the last sleep was allowed, counted into the next frame's time
};

}  // namespace orchard::sdl
