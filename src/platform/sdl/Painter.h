#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <SDL.h>

#include "frontend/DrawList.h"
#include "platform/sdl/Fonts.h"

namespace orchard::sdl {

// The alpha format with the channel order of `target`: SDL's software blits between equal
// orders take their fast paths (a plain copy for opaque pictures) instead of converting
// every pixel.
Uint32 TextureFormatFor(Uint32 target);

// Draws the engine's draw list with an SDL renderer, keeping textures of pictures and of
// text lines between frames.
class Painter {
public:
    // `targetFormat` is the pixel format of what the renderer draws into.
    Painter(SDL_Renderer* renderer, Fonts& fonts, bool software, Uint32 targetFormat);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // In software, a list for a renderer scaled to a window (a logical size) is drawn in the
    // window's own pixels: pictures pre-scaled once, text set at the size it shows, instead of
    // every picture stretched by SDL on every frame.
    // A frame that comes to the same pixels as the last one drawn to the window (a picture
    // moved by less than a pixel) is left out unless `always`; false when it was.
    bool Draw(const DrawList& list, bool always = true);
    std::size_t cachedTextures() const { return images_.size() + sized_.size() + texts_.size(); }
    Uint32 textureFormat() const { return format_; }
    // Whether the last frame left out the clear because an opaque picture covered the screen.
    bool skippedClear() const { return skippedClear_; }

private:
    struct ImageTexture {
        std::weak_ptr<const engine::Image> image;
        SDL_Texture* texture = nullptr;
        std::uint64_t serial = 0;  // which upload: a new texture may take an old one's address
        bool opaque = false;
        SDL_Rect used{};  // the part of the picture that is not fully transparent: all that is uploaded
        long lastUsed = 0;
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        std::uint64_t serial = 0;
        int w = 0, h = 0;
        long lastUsed = 0;
    };
    // Text lines are drawn in their colour, so that blits need no colour modulation.
    struct TextKey {
        TTF_Font* font;
        int points;
        std::string text;
        Uint32 rgb;
    };
    struct TextView {
        TTF_Font* font;
        int points;
        std::string_view text;
        Uint32 rgb;
    };
    struct TextLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return std::tie(a.font, a.points, a.rgb, a.text) < std::tie(b.font, b.points, b.rgb, b.text);
        }
    };
    struct Placed {
        ImageTexture* texture = nullptr;
        SDL_FRect dst{};
    };
    // One call to the renderer; a frame is the list of them, so that two frames compare.
    struct Op {
        enum class Kind { Clear, Clip, Fill, Copy, CopyEx } kind = Kind::Copy;
        SDL_Texture* texture = nullptr;
        std::uint64_t serial = 0;
        SDL_FRect dst{};
        bool clipped = false;
        SDL_Rect clip{};
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        friend bool operator==(const Op& x, const Op& y) {
            auto same = [](const auto& p, const auto& q) { return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h; };
            return x.kind == y.kind && x.texture == y.texture && x.serial == y.serial && same(x.dst, y.dst) &&
                   x.clipped == y.clipped && same(x.clip, y.clip) && x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a &&
                   x.mode == y.mode && x.angle == y.angle && x.flip == y.flip;
        }
    };

    SDL_Texture* Upload(const void* pixels, int pitch, Uint32 format, int w, int h);
    ImageTexture* Texture(const std::shared_ptr<const engine::Image>& image);
    ImageTexture* SizedTexture(const std::shared_ptr<const engine::Image>& image, int w, int h);
    ImageTexture* Cache(ImageTexture& entry, const std::shared_ptr<const engine::Image>& image, int w, int h, bool crop);
    const TextTexture* Text(Fonts::Sized font, std::string_view line, Uint32 rgb);
    Placed Place(const DrawItem& item);
    bool CoversOutput(const DrawItem& item);
    void DrawSprite(const DrawItem& item);
    void DrawLabel(const DrawItem& item);
    bool DrawItems(const DrawList& list, bool always);
    void Run(const Op& op);
    bool ToOutputPixels(const DrawList& list);
    void Evict();

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    bool software_;
    Uint32 format_;
    long frame_ = 0;
    bool skippedClear_ = false;
    std::map<const engine::Image*, ImageTexture> images_;
    std::map<std::tuple<const engine::Image*, int, int>, ImageTexture> sized_;
    std::map<TextKey, TextTexture, TextLess> texts_;
    std::vector<std::uint32_t> scratch_;
    DrawList scaled_;  // the list in output pixels
    std::vector<Op> ops_, shownOps_;  // this frame's, and those of the last frame drawn to the window
    bool shownValid_ = false;
    std::uint64_t serials_ = 0;
};

}  // namespace orchard::sdl
