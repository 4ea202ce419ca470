/*
 * Turns a draw list into a list of renderer calls and runs it only if needed. Draw first converts
 * the list to output pixels where software scaling would apply, then DrawItems builds ops_ through
 * DrawSprite and DrawLabel, which get their textures from three caches, and compares the result
 * with shownOps_. Each cache hit stamps the entry with the current frame_, which Evict reads to
 * drop textures long out of use. Upload serials go into the ops, so equal lists mean equal
 * textures even when an address is reused.
 */
#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Canvas.h"

namespace orchard::sdl {

namespace {

constexpr long kKeepFrames = 600;  // textures unused this long are dropped

// Clamps before scaling, so colours outside 0 to 1 cannot wrap in the 8-bit cast; 0.5 gives 127.5,
// rounded to 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

bool Opaque(const engine::Image& image) {
    return std::all_of(image.pixels.begin(), image.pixels.end(), [](std::uint32_t p) { return (p & 0xff) == 0xff; });
}

bool SameClip(const std::optional<PixelRect>& a, const std::optional<PixelRect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

}  // namespace

Uint32 TextureFormatFor(Uint32 target) {
    switch (target) {
        case SDL_PIXELFORMAT_ABGR8888:
        case SDL_PIXELFORMAT_XBGR8888: return SDL_PIXELFORMAT_ABGR8888;
        case SDL_PIXELFORMAT_RGBA8888:
        case SDL_PIXELFORMAT_RGBX8888: return SDL_PIXELFORMAT_RGBA8888;
        case SDL_PIXELFORMAT_BGRA8888:
        case SDL_PIXELFORMAT_BGRX8888: return SDL_PIXELFORMAT_BGRA8888;
        // Each result has four bytes a pixel, which the pitch in Upload relies on.
        default: return SDL_PIXELFORMAT_ARGB8888;
    }
}

Painter::Painter(SDL_Renderer* renderer, Fonts& fonts, bool software, Uint32 targetFormat)
    : renderer_(renderer), fonts_(fonts), software_(software), format_(TextureFormatFor(targetFormat)) {}

Painter::~Painter() {
    for (auto& [k, v] : images_) SDL_DestroyTexture(v.texture);
    for (auto& [k, v] : sized_) SDL_DestroyTexture(v.texture);
    for (auto& [k, v] : texts_) SDL_DestroyTexture(v.texture);
}

SDL_Texture* Painter::Upload(const void* pixels, int pitch, Uint32 format, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    // Matching formats go straight up with the caller's pitch, which may be wider than the row.
    // Otherwise the pixels are converted into scratch_, packed at four bytes each, a buffer reused
    // between uploads.
    if (format == format_) {
        SDL_UpdateTexture(t, nullptr, pixels, pitch);
    } else {
        scratch_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        SDL_ConvertPixels(w, h, format, pixels, pitch, format_, scratch_.data(), w * 4);
        SDL_UpdateTexture(t, nullptr, scratch_.data(), w * 4);
    }
    return t;
}

// Pictures are RGBA8888 (0xRRGGBBAA); the entry's texture is made of `image` at w by h.
// Cropped, it leaves out transparent margins, which the blits would walk through for nothing.
Painter::ImageTexture* Painter::Cache(ImageTexture& entry, const std::shared_ptr<const engine::Image>& image, int w, int h,
                                      bool crop) {
    // The weak pointer is compared, not the address: once the old picture is gone, lock gives null
    // and cannot match the new one.
    if (entry.texture && entry.image.lock() != image) {  // another picture now lives at that address
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        const engine::Image* pixels = image.get();
        std::optional<engine::Canvas> scaled;
        if (w != image->width || h != image->height) {
            scaled.emplace(w, h);
            scaled->Blit(*image, 0, 0, static_cast<float>(w), static_cast<float>(h));
            pixels = &scaled->image();
        }
        SDL_Rect used{0, 0, w, h};
        if (crop) {
            // The bounds start inside out, so the first visible pixel sets all four. Visible
            // columns 10 to 19 end as x0 = 10 and x1 = 20, a width of 10. A wholly transparent
            // picture leaves x1 at 0, and the full rectangle stays in use.
            int x0 = w, y0 = h, x1 = 0, y1 = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (pixels->At(x, y) & 0xff) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x + 1);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y + 1);
                    }
            if (x1 > x0) used = {x0, y0, x1 - x0, y1 - y0};
        }
        // Points at the first pixel of the used part; with the full row as pitch, the crop needs
        // no copy.
        const std::uint32_t* first = pixels->pixels.data() + static_cast<std::size_t>(used.y) * static_cast<std::size_t>(w) + used.x;
        entry.texture = Upload(first, w * 4, SDL_PIXELFORMAT_RGBA8888, used.w, used.h);
        if (!entry.texture) return nullptr;
        entry.serial = ++serials_;
        entry.image = image;
        entry.used = used;
        // Opaque pictures (backgrounds) are copied, not blended: much cheaper in software.
        entry.opaque = Opaque(*pixels);
    }
    entry.lastUsed = frame_;
    return &entry;
}

Painter::ImageTexture* Painter::Texture(const std::shared_ptr<const engine::Image>& image) {
    return Cache(images_[image.get()], image, image->width, image->height, false);
}

// The software renderer scales slowly and without filtering, so pictures are scaled once by
// our own filter and kept at the size they are drawn at.
Painter::ImageTexture* Painter::SizedTexture(const std::shared_ptr<const engine::Image>& image, int w, int h) {
    return Cache(sized_[{image.get(), w, h}], image, w, h, true);
}

const Painter::TextTexture* Painter::Text(Fonts::Sized font, std::string_view line, Uint32 rgb) {
    // Looking up with a view avoids building a string for a line already cached. The font pointer
    // alone would not do as a key, because one face is resized to serve every size.
    auto it = texts_.find(TextView{font.font, font.points, line, rgb});
    if (it == texts_.end()) {
        const std::string text(line);
        // Alpha stays out of the key and is applied when drawn, so a fading label keeps using one
        // texture.
        const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
        SDL_Surface* s = TTF_RenderUTF8_Blended(font.font, text.c_str(), colour);
        if (!s) return nullptr;
        TextTexture entry;
        SDL_LockSurface(s);
        entry.texture = Upload(s->pixels, s->pitch, s->format->format, s->w, s->h);
        SDL_UnlockSurface(s);
        entry.w = s->w;
        entry.h = s->h;
        entry.serial = ++serials_;
        SDL_FreeSurface(s);
        if (!entry.texture) return nullptr;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        it = texts_.emplace(TextKey{font.font, font.points, text, rgb}, entry).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

Painter::Placed Painter::Place(const DrawItem& item) {
    Placed p;
    p.dst = {item.rect.x, item.rect.y, item.rect.w, item.rect.h};
    if (!item.image || item.image->width == 0) return p;
    const int w = static_cast<int>(std::lround(item.rect.w)), h = static_cast<int>(std::lround(item.rect.h));
    if (w <= 0 || h <= 0) return p;
    // Rotated pictures keep their full texture, so that they turn about the centre of the whole
    // picture, not of a cropped part. The limit of 4096 by 4096 pixels bounds the size of a scaled
    // copy.
    const bool sized = software_ && item.angle == 0 && static_cast<long>(w) * h <= 4096L * 4096L;
    p.texture = sized ? SizedTexture(item.image, w, h) : Texture(item.image);
    if (sized && p.texture) {
        // Whole pixels, placed where SDL would truncate the corner to: a size one pixel short
        // of the texture's would mean a scaled blit.
        const SDL_Rect& u = p.texture->used;
        const int x = static_cast<int>(item.rect.x), y = static_cast<int>(item.rect.y);
        // Mirroring swaps the margins. In a picture 100 wide with used.x = 10 and used.w = 60, the
        // right margin of 30 becomes the left one.
        const int left = item.flipX ? w - u.x - u.w : u.x;
        p.dst = {static_cast<float>(x + left), static_cast<float>(y + u.y), static_cast<float>(u.w), static_cast<float>(u.h)};
    }
    return p;
}

// An opaque unclipped picture over the whole output makes the clear under it a waste: it
// overwrites every pixel. Only when drawing one to one (no letterbox around the game).
bool Painter::CoversOutput(const DrawItem& item) {
    if (item.kind != DrawItem::Kind::Sprite || item.clip || item.angle != 0 || item.flipX || Byte(item.color.a) != 255) return false;
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0) return false;
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // Under a scale or an offset viewport the item's pixels are not output pixels, so the
    // comparison below would mean nothing. Draw resets both before it passes on a converted list.
    if (sx != 1 || sy != 1 || viewport.x != 0 || viewport.y != 0 || viewport.w != ow || viewport.h != oh) return false;
    // Place may fill the cache here; DrawSprite then finds the same texture when the item is
    // drawn.
    const Placed p = Place(item);
    if (!p.texture || !p.texture->opaque) return false;
    const int x = static_cast<int>(p.dst.x), y = static_cast<int>(p.dst.y);  // as SDL places it
    return x <= 0 && y <= 0 && x + static_cast<int>(p.dst.w) >= ow && y + static_cast<int>(p.dst.h) >= oh;
}

void Painter::DrawSprite(const DrawItem& item) {
    const auto& c = item.color;
    const Placed p = Place(item);
    Op op;
    op.dst = p.dst;
    op.r = Byte(c.r);
    op.g = Byte(c.g);
    op.b = Byte(c.b);
    op.a = Byte(c.a);
    if (!p.texture) {
        // Only an item without a picture, or with one of width 0, becomes a plain rectangle. One
        // whose picture has no texture is left out, or it would show as a solid block.
        if (item.image && item.image->width > 0) return;  // nothing to show, or the upload failed
        op.kind = Op::Kind::Fill;
        ops_.push_back(op);
        return;
    }
    op.texture = p.texture->texture;
    op.serial = p.texture->serial;
    // A faded opaque picture blends after all.
    op.mode = p.texture->opaque && op.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (item.angle != 0 || item.flipX) {
        op.kind = Op::Kind::CopyEx;
        op.angle = item.angle;
        op.flip = item.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    }
    ops_.push_back(op);
}

void Painter::DrawLabel(const DrawItem& item) {
    // The font keeps this size only until the next call, so every line of the label is rendered
    // before another size is asked for.
    const Fonts::Sized font = fonts_.ForLineHeight(item.lineHeight, item.bold);
    if (!font.font) return;
    const std::string_view text = item.text;
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    const float skip = static_cast<float>(TTF_FontHeight(font.font));
    // rect.y is the vertical middle of the block: three lines of 20 pixels around y = 100 start at
    // 70.
    float y = item.rect.y - skip * lines / 2;
    const auto& c = item.color;
    const Uint32 rgb = (Uint32{Byte(c.r)} << 16) | (Uint32{Byte(c.g)} << 8) | Uint32{Byte(c.b)};
    // The <= lets a text ending in a newline yield its last empty line, in step with the count
    // above. For "a\n" start goes 0, 2, 3 and two lines are passed. An empty line draws nothing
    // but still moves y.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t nl = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, nl - start);
        // Texts written for another platform end their lines with "\r\n"; the "\r" draws nothing.
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (const TextTexture* t = line.empty() ? nullptr : Text(font, line, rgb)) {
            float x = item.rect.x - static_cast<float>(t->w) / 2;
            if (item.align == engine::TextAlign::Left) x = item.rect.x;
            if (item.align == engine::TextAlign::Right) x = item.rect.x - static_cast<float>(t->w);
            Op op;
            op.texture = t->texture;
            op.serial = t->serial;
            op.a = Byte(c.a);
            op.dst = {std::round(x), std::round(y), static_cast<float>(t->w), static_cast<float>(t->h)};
            ops_.push_back(op);
        }
        y += skip;
        start = nl + 1;
    }
}

// Places the list's items in output pixels as SDL's logical scaling would, into scaled_;
// false when the renderer draws one to one anyway.
bool Painter::ToOutputPixels(const DrawList& list) {
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    if (!software_ || lw == 0 || SDL_GetRenderTarget(renderer_)) return false;
    float scale = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &scale, &sy);
    if (scale == 1 && sy == 1) return false;
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    // SDL reports the viewport in scaled units, so its corner is multiplied back to output pixels.
    // A 400 by 300 game in a 1000 by 600 window has scale 2 and viewport.x 50: dx is 100, and an
    // item at x = 10 lands at 120.
    const float dx = static_cast<float>(viewport.x) * scale, dy = static_cast<float>(viewport.y) * scale;
    auto place = [&](PixelRect r) { return PixelRect{dx + r.x * scale, dy + r.y * scale, r.w * scale, r.h * scale}; };
    scaled_.background = list.background;
    scaled_.screen = list.screen * scale;
    scaled_.items.resize(list.items.size());
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        DrawItem& item = scaled_.items[i];
        item = list.items[i];
        item.rect = place(item.rect);
        if (item.clip) item.clip = place(*item.clip);
        item.lineHeight *= scale;
    }
    return true;
}

bool Painter::Draw(const DrawList& list, bool always) {
    if (!ToOutputPixels(list)) return DrawItems(list, always);
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    // With scale 1 and the full viewport, converted coordinates are used as they are. Setting the
    // logical size again afterwards makes SDL work out scale and viewport anew.
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderSetViewport(renderer_, nullptr);
    const bool drawn = DrawItems(scaled_, always);
    SDL_RenderSetLogicalSize(renderer_, lw, lh);  // input is read in the game's pixels
    return drawn;
}

bool Painter::DrawItems(const DrawList& list, bool always) {
    ++frame_;
    ops_.clear();
    skippedClear_ = !list.items.empty() && CoversOutput(list.items.front());
    if (!skippedClear_) {
        Op clear;
        clear.kind = Op::Kind::Clear;
        clear.r = Byte(list.background.r);
        clear.g = Byte(list.background.g);
        clear.b = Byte(list.background.b);
        ops_.push_back(clear);
    }
    std::optional<PixelRect> clip;
    for (const auto& item : list.items) {
        // A clip change becomes one operation and holds until the next change, so neighbours with
        // equal clips share it. Each frame starts with no clip.
        if (!SameClip(clip, item.clip)) {
            clip = item.clip;
            Op op;
            op.kind = Op::Kind::Clip;
            op.clipped = clip.has_value();
            if (clip)
                op.clip = {static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
                           static_cast<int>(std::ceil(clip->w)), static_cast<int>(std::ceil(clip->h))};
            ops_.push_back(op);
        }
        if (clip && (clip->w <= 0 || clip->h <= 0)) continue;
        if (item.kind == DrawItem::Kind::Sprite) DrawSprite(item);
        else DrawLabel(item);
    }
    // Textures in ops_ were stamped with this frame, so the sweep cannot destroy one that is about
    // to be drawn.
    if (frame_ % 120 == 0) Evict();
    // Only frames drawn to the window are remembered: a screenshot draws into a texture.
    const bool toWindow = SDL_GetRenderTarget(renderer_) == nullptr;
    // Returns before any drawing; ops_ is simply rebuilt next time while shownOps_ goes on
    // describing the window.
    if (!always && toWindow && shownValid_ && ops_ == shownOps_) return false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (const Op& op : ops_) Run(op);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (toWindow) {
        std::swap(ops_, shownOps_);
        shownValid_ = true;
    }
    return true;
}

void Painter::Run(const Op& op) {
    switch (op.kind) {
        case Op::Kind::Clear:
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, op.r, op.g, op.b, 255);
            SDL_RenderClear(renderer_);
            return;
        case Op::Kind::Clip:
            SDL_RenderSetClipRect(renderer_, op.clipped ? &op.clip : nullptr);
            return;
        case Op::Kind::Fill:
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, op.r, op.g, op.b, op.a);
            SDL_RenderFillRectF(renderer_, &op.dst);
            return;
        case Op::Kind::Copy:
        case Op::Kind::CopyEx:
            SDL_SetTextureColorMod(op.texture, op.r, op.g, op.b);
            SDL_SetTextureAlphaMod(op.texture, op.a);
            // A software texture's blitter is chosen again after any change of mode: only on a change.
            if (SDL_BlendMode mode; SDL_GetTextureBlendMode(op.texture, &mode) == 0 && mode != op.mode)
                SDL_SetTextureBlendMode(op.texture, op.mode);
            // A null source rectangle takes the whole texture, which is already cropped where that
            // applies, and the null centre turns the picture about the middle of dst.
            if (op.kind == Op::Kind::Copy) SDL_RenderCopyF(renderer_, op.texture, nullptr, &op.dst);
            else SDL_RenderCopyExF(renderer_, op.texture, nullptr, &op.dst, op.angle, nullptr, op.flip);
            return;
    }
}

void Painter::Evict() {
    auto sweep = [this](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            // A texture last used in frame 100 goes at the first sweep past frame 700, which is
            // frame 720 with one sweep every 120 frames. erase returns the next iterator, so the
            // loop must not step again after it.
            if (frame_ - it->second.lastUsed > kKeepFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(images_);
    sweep(sized_);
    sweep(texts_);
}

}  // namespace orchard::sdl
