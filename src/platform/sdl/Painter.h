#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <SDL.h>

#include "frontend/DrawList.h"
#include "platform/sdl/Fonts.h"

namespace orchard::sdl {

// Draws the engine's draw list with an SDL renderer, keeping textures of pictures and of
// text lines between frames.
class Painter {
public:
    Painter(SDL_Renderer* renderer, Fonts& fonts, bool software);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void Draw(const DrawList& list);
    std::size_t cachedTextures() const { return images_.size() + sized_.size() + texts_.size(); }

private:
    struct ImageTexture {
        std::weak_ptr<const engine::Image> image;
        SDL_Texture* texture = nullptr;
        long lastUsed = 0;
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        long lastUsed = 0;
    };
    SDL_Texture* Texture(const std::shared_ptr<const engine::Image>& image);
    SDL_Texture* SizedTexture(const std::shared_ptr<const engine::Image>& image, int w, int h);
    const TextTexture* Text(TTF_Font* font, const std::string& line);
    void DrawSprite(const DrawItem& item);
    void DrawLabel(const DrawItem& item);
    void Evict();

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    bool software_;
    long frame_ = 0;
    std::map<const engine::Image*, ImageTexture> images_;
    std::map<std::tuple<const engine::Image*, int, int>, ImageTexture> sized_;
    std::map<std::pair<TTF_Font*, std::string>, TextTexture> texts_;
};

}  // namespace orchard::sdl
