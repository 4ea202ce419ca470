#pragma once

#include <memory>
#include <optional>
#include <string>

#include <SDL.h>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "frontend/DrawList.h"
#include "frontend/FrontEnd.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Painter.h"

namespace orchard::sdl {

// Draws frames into a surface of the device's size with SDL's software renderer: no display
// needed. Used for headless screenshots, tests and the benchmark.
class SoftwareDrawer : public FrameDrawer {
public:
    SoftwareDrawer(Fonts& fonts, engine::Vec2 screen);
    ~SoftwareDrawer() override;
    SoftwareDrawer(const SoftwareDrawer&) = delete;
    SoftwareDrawer& operator=(const SoftwareDrawer&) = delete;

    // Draws the engine's frame; Repaint::Changed repaints only what differs from the last one
    // drawn, as a window does (false when nothing did).
    bool Draw(engine::Engine& engine, Repaint repaint = Repaint::All);
    engine::Image Pixels() const;
    const Painter* painter() const { return painter_.get(); }
    // Where pictures scaled to the screen's size are kept between runs.
    void SetDiskCache(std::shared_ptr<engine::DiskCache> cache) { diskCache_ = std::move(cache); }
    bool SavePng(engine::Engine& engine, const std::string& file, std::string& error) override;

private:
    Fonts& fonts_;
    bool Ready();
    engine::Vec2 screen_;
    bool triedToMake_ = false;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    std::shared_ptr<engine::DiskCache> diskCache_;
    DrawList list_;  // kept, so that its storage is reused frame after frame
};

bool SavePng(SDL_Surface* surface, const std::string& file, std::string& error);
std::optional<engine::Image> LoadPng(const std::string& file);

}  // namespace orchard::sdl
