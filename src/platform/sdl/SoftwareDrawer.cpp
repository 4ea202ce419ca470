/*
 * Renders the engine's frames into a memory surface and turns that surface into images or PNG
 * files. Draw and the member SavePng go through Ready, which builds surface, renderer and painter,
 * each on top of the one before. Draw then collects the draw list for the painter. Pixels builds
 * nothing, so it gives an empty image while there is no surface.
 */
#include "platform/sdl/SoftwareDrawer.h"

#include <SDL_image.h>

#include "engine/Engine.h"

namespace orchard::sdl {

bool SavePng(SDL_Surface* surface, const std::string& file, std::string& error) {
    if (IMG_SavePNG(surface, file.c_str()) == 0) return true;
    error = "cannot write " + file + ": " + IMG_GetError();
    return false;
}

std::optional<engine::Image> LoadPng(const std::string& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return std::nullopt;
    engine::Image image = ToImage(s);
    SDL_FreeSurface(s);
    return image;
}

SoftwareDrawer::SoftwareDrawer(Fonts& fonts, engine::Vec2 screen) : fonts_(fonts), screen_(screen) {}

bool SoftwareDrawer::Ready() {
    // Made at the first picture asked for: a headless run that takes none needs no frame.
    if (painter_ || triedToMake_) return painter_ != nullptr;
    // Set before the attempt, so a failure is final for this object: later calls return false
    // without trying again.
    triedToMake_ = true;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(screen_.x), static_cast<int>(screen_.y), 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_) painter_ = std::make_unique<Painter>(renderer_, fonts_, true, surface_->format->format, true);
    // The painter gets the cache only here, so SetDiskCache has to come before the first draw.
    if (painter_) painter_->SetDiskCache(diskCache_);
    return painter_ != nullptr;
}

SoftwareDrawer::~SoftwareDrawer() {
    // Reverse order of making: the painter was given the renderer, which draws into the surface.
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

bool SoftwareDrawer::Draw(engine::Engine& engine, Repaint repaint) {
    if (!Ready()) return false;
    CollectDrawList(engine, list_);
    return painter_->Draw(list_, repaint);
}

engine::Image SoftwareDrawer::Pixels() const { return surface_ ? ToImage(surface_) : engine::Image{}; }

bool SoftwareDrawer::SavePng(engine::Engine& engine, const std::string& file, std::string& error) {
    if (!Ready()) {
        error = std::string("cannot draw without a display: ") + SDL_GetError();
        return false;
    }
    Draw(engine);
    return sdl::SavePng(surface_, file, error);
}

}  // namespace orchard::sdl
