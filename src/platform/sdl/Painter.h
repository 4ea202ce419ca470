#pragma once

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <SDL.h>

#include "frontend/DrawList.h"
#include "platform/sdl/Fonts.h"

namespace engine {
class DiskCache;
}

namespace orchard::sdl {

// The alpha format with the channel order of `target`: SDL's software blits between equal
// orders take their fast paths (a plain copy for opaque pictures) instead of converting
// every pixel.
Uint32 TextureFormatFor(Uint32 target);

// How much of a frame to draw: all of it, or only the pixels that differ from the last frame
// drawn to the output (which the output must still hold).
enum class Repaint { All, Changed };

// Draws the engine's draw list with an SDL renderer, keeping textures of pictures and of
// text lines between frames.
class Painter {
public:
    // `targetFormat` is the pixel format of what the renderer draws into. `keepsPixels`: the
    // output still holds the last frame when the next is drawn (a software renderer's surface),
    // so that a frame may repaint only what changed.
    Painter(SDL_Renderer* renderer, Fonts& fonts, bool software, Uint32 targetFormat, bool keepsPixels = false);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // In software, a list for a renderer scaled to a window (a logical size) is drawn in the
    // window's own pixels: pictures pre-scaled once, text set at the size it shows, instead of
    // every picture stretched by SDL on every frame.
    // With Repaint::Changed, a frame that comes to the same pixels as the last one drawn to the
    // output (a picture moved by less than a pixel) is left out, and returns false; one that
    // differs repaints only the rectangles where it does, when the output keeps its pixels.
    bool Draw(const DrawList& list, Repaint repaint = Repaint::All);
    // Pictures scaled to the size they are drawn at are kept there, so that a later start reads
    // them instead of scaling them again.
    void SetDiskCache(std::shared_ptr<engine::DiskCache> cache) { diskCache_ = std::move(cache); }
    // The screen has come to rest: the scaled pictures it shows have the size to stay, and go to
    // the disk cache (also done as they are drawn again in a later frame).
    void KeepShown();
    // How many pictures were scaled by our filter, and how many read from the disk instead.
    int picturesScaled() const { return scaledMade_; }
    int picturesRead() const { return scaledRead_; }
    // The rectangles of the output (its pixels) that the last Draw to it repainted.
    const std::vector<SDL_Rect>& damage() const { return damage_; }
    std::size_t cachedTextures() const { return images_.size() + sized_.size() + texts_.size(); }
    Uint32 textureFormat() const { return format_; }
    // Opaque pictures are kept in the output's own format: SDL copies them row by row.
    Uint32 opaqueFormat() const { return opaqueFormat_; }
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
        // A scaled picture is kept on disk once it is drawn in a second frame at that size: the
        // sizes a picture passes through while it grows or shrinks are not worth a file.
        std::shared_ptr<const engine::Image> unsaved;
        std::string cachePath, cacheKey;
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
        enum class Kind { Clear, Fill, Copy, CopyEx } kind = Kind::Copy;
        SDL_Texture* texture = nullptr;
        std::uint64_t serial = 0;
        SDL_FRect dst{};
        bool clipped = false;
        SDL_Rect clip{};
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Rect bounds{};  // every output pixel it may touch; not compared (it follows from the rest)
        friend bool operator==(const Op& x, const Op& y) {
            auto same = [](const auto& p, const auto& q) { return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h; };
            return x.kind == y.kind && x.texture == y.texture && x.serial == y.serial && same(x.dst, y.dst) &&
                   x.clipped == y.clipped && same(x.clip, y.clip) && x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a &&
                   x.mode == y.mode && x.angle == y.angle && x.flip == y.flip;
        }
    };

    SDL_Texture* Upload(const void* pixels, int pitch, Uint32 format, int w, int h, Uint32 textureFormat);
    ImageTexture* Texture(const std::shared_ptr<const engine::Image>& image);
    ImageTexture* SizedTexture(const std::shared_ptr<const engine::Image>& image, int w, int h, std::string_view name);
    ImageTexture* Cache(ImageTexture& entry, const std::shared_ptr<const engine::Image>& image, int w, int h, bool crop,
                        std::string_view name);
    std::shared_ptr<const engine::Image> Scaled(ImageTexture& entry, const engine::Image& image, int w, int h, std::string_view name);
    void Save(ImageTexture& entry);
    const TextTexture* Text(Fonts::Sized font, std::string_view line, Uint32 rgb);
    Placed Place(const DrawItem& item);
    void Push(Op op);
    void FindDamage(int outputW, int outputH);
    bool CoversOutput(const DrawItem& item);
    void DrawSprite(const DrawItem& item);
    void DrawLabel(const DrawItem& item);
    bool DrawItems(const DrawList& list, Repaint repaint);
    void Run(const Op& op, const SDL_Rect* within);
    bool ToOutputPixels(const DrawList& list);
    void Evict();

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    bool software_;
    bool keepsPixels_;
    Uint32 format_, opaqueFormat_;
    long frame_ = 0;
    bool skippedClear_ = false;
    std::map<const engine::Image*, ImageTexture> images_;
    std::map<std::tuple<const engine::Image*, int, int>, ImageTexture> sized_;
    std::map<TextKey, TextTexture, TextLess> texts_;
    std::vector<std::uint32_t> scratch_;
    DrawList scaled_;  // the list in output pixels
    std::vector<Op> ops_, shownOps_;  // this frame's, and those of the last frame drawn to the window
    bool shownValid_ = false;
    std::optional<PixelRect> clip_;  // of the items being turned into ops
    std::vector<SDL_Rect> damage_;
    std::vector<char> matched_;
    std::uint64_t serials_ = 0;
    std::shared_ptr<engine::DiskCache> diskCache_;
    int scaledMade_ = 0, scaledRead_ = 0;
    int unsaved_ = 0;  // entries with a scaled picture not yet on disk
};

}  // namespace orchard::sdl
