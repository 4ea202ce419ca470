#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>

#include "engine/Math.h"
#include "engine/Platform.h"
#include "frontend/CommandLine.h"
#include "frontend/FrontEnd.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SoftwareDrawer.h"

namespace orchard::sdl {

// Whether a window can be opened here; the reason when not.
bool DisplayAvailable(std::string& why);

// Links open in the desktop's browser or store handler, and are recorded as on any platform.
class SdlPlatform : public engine::Platform {
public:
    void OpenURL(std::string_view url) override;
};

// A real window: the device's pixels scaled to fit the desktop, mouse, touch and keys as the
// engine's input, focus and minimising as pause, frames paced to the display.
class WindowFrontEnd : public FrontEnd {
public:
    static std::unique_ptr<WindowFrontEnd> Create(engine::Engine& engine, Fonts& fonts, std::string& error);
    ~WindowFrontEnd() override;

    bool PollEvents(engine::Engine& engine) override;
    void Present(engine::Engine& engine) override;
    double FrameTime() override;
    bool Screenshot(engine::Engine& engine, const std::string& file, std::string& error) override;
    bool interactive() const override { return true; }
    bool software() const { return software_; }

private:
    WindowFrontEnd() = default;
    engine::Vec2 ToGame(float x, float y) const;  // logical pixels, y down -> screen pixels, y up
    engine::Vec2 FingerToGame(float nx, float ny) const;
    void SetPaused(engine::Engine& engine, bool paused);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    DrawList list_;
    engine::Vec2 screen_;
    bool software_ = false;
    bool paused_ = false;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    Uint64 lastFrame_ = 0;
    Uint64 lastPresent_ = 0;
};

}  // namespace orchard::sdl
