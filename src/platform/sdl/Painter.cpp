#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "engine/Canvas.h"
#include "engine/DiskCache.h"
#include "engine/Sprite.h"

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

Painter::Painter(SDL_Renderer* renderer, Fonts& fonts, bool software, Uint32 targetFormat, bool keepsPixels)
    : renderer_(renderer),
      fonts_(fonts),
      software_(software),
      keepsPixels_(keepsPixels),
      format_(TextureFormatFor(targetFormat)),
      opaqueFormat_(software && SDL_BYTESPERPIXEL(targetFormat) == 4 && !SDL_ISPIXELFORMAT_FOURCC(targetFormat) ? targetFormat
                                                                                                          : format_) {}

Painter::~Painter() {
    for (auto& [k, v] : images_) SDL_DestroyTexture(v.texture);
    for (auto& [k, v] : sized_) SDL_DestroyTexture(v.texture);
    for (auto& [k, v] : texts_) SDL_DestroyTexture(v.texture);
}

SDL_Texture* Painter::Upload(const void* pixels, int pitch, Uint32 format, int w, int h, Uint32 textureFormat) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, textureFormat, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    if (format == textureFormat) {
        SDL_UpdateTexture(t, nullptr, pixels, pitch);
    } else {
        scratch_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        SDL_ConvertPixels(w, h, format, pixels, pitch, textureFormat, scratch_.data(), w * 4);
        SDL_UpdateTexture(t, nullptr, scratch_.data(), w * 4);
    }
    return t;
}

// Pictures are RGBA8888 (0xRRGGBBAA); the entry's texture is made of `image` at w by h.
// Cropped, it leaves out transparent margins, which the blits would walk through for nothing.
Painter::ImageTexture* Painter::Cache(ImageTexture& entry, const std::shared_ptr<const engine::Image>& image, int w, int h,
                                      bool crop, std::string_view name) {
    if (entry.texture && entry.image.lock() != image) {  // another picture now lives at that address
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        const engine::Image* pixels = image.get();
        std::shared_ptr<const engine::Image> scaled;
        if (w != image->width || h != image->height) {
            scaled = Scaled(entry, *image, w, h, name);
            pixels = scaled.get();
        }
        SDL_Rect used{0, 0, w, h};
        if (crop) {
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
        const std::uint32_t* first = pixels->pixels.data() + static_cast<std::size_t>(used.y) * static_cast<std::size_t>(w) + used.x;
        // Opaque pictures (backgrounds) are copied, not blended, and in the output's format, so
        // that the copy converts nothing: much cheaper in software.
        entry.opaque = Opaque(*pixels);
        entry.texture = Upload(first, w * 4, SDL_PIXELFORMAT_RGBA8888, used.w, used.h, entry.opaque ? opaqueFormat_ : format_);
        if (!entry.texture) return nullptr;
        entry.serial = ++serials_;
        entry.image = image;
        entry.used = used;
    } else if (entry.unsaved && entry.lastUsed != frame_) {
        Save(entry);  // drawn again in a later frame: the size stays
    }
    entry.lastUsed = frame_;
    return &entry;
}

// `image` at w by h through our own filter. Kept on disk under the picture's name and size, for
// exactly these pixels (their hash is the key), so a warm start scales nothing.
std::shared_ptr<const engine::Image> Painter::Scaled(ImageTexture& entry, const engine::Image& image, int w, int h,
                                                     std::string_view name) {
    entry.cachePath.clear();
    if (diskCache_ && !name.empty()) {
        entry.cachePath = "output/" + std::string(name) + "@" + std::to_string(w) + "x" + std::to_string(h);
        std::uint64_t hash = 1469598103934665603ULL;
        for (std::uint32_t p : image.pixels) hash = (hash ^ p) * 1099511628211ULL;
        entry.cacheKey = std::to_string(image.width) + "x" + std::to_string(image.height) + " " + std::to_string(hash);
        if (auto kept = diskCache_->LoadSprite(entry.cachePath, entry.cacheKey);
            kept && kept->image && kept->image->width == w && kept->image->height == h) {
            ++scaledRead_;
            return kept->image;
        }
    }
    ++scaledMade_;
    engine::Canvas canvas(w, h);
    canvas.Blit(image, 0, 0, static_cast<float>(w), static_cast<float>(h));
    auto scaled = std::make_shared<const engine::Image>(std::move(canvas.image()));
    if (!entry.cachePath.empty()) {
        if (!entry.unsaved) ++unsaved_;
        entry.unsaved = scaled;
    }
    return scaled;
}

void Painter::KeepShown() {
    if (unsaved_ == 0) return;
    for (auto& [key, entry] : sized_)
        if (entry.unsaved && entry.lastUsed == frame_) Save(entry);
}

void Painter::Save(ImageTexture& entry) {
    engine::Sprite sprite;
    sprite.name = entry.cachePath;
    sprite.size = {static_cast<float>(entry.unsaved->width), static_cast<float>(entry.unsaved->height)};
    sprite.image = std::move(entry.unsaved);
    diskCache_->Store(entry.cachePath, entry.cacheKey, sprite);
    entry.unsaved.reset();
    --unsaved_;
}

Painter::ImageTexture* Painter::Texture(const std::shared_ptr<const engine::Image>& image) {
    return Cache(images_[image.get()], image, image->width, image->height, false, {});
}

// The software renderer scales slowly and without filtering, so pictures are scaled once by
// our own filter and kept at the size they are drawn at.
Painter::ImageTexture* Painter::SizedTexture(const std::shared_ptr<const engine::Image>& image, int w, int h, std::string_view name) {
    return Cache(sized_[{image.get(), w, h}], image, w, h, true, name);
}

const Painter::TextTexture* Painter::Text(Fonts::Sized font, std::string_view line, Uint32 rgb) {
    auto it = texts_.find(TextView{font.font, font.points, line, rgb});
    if (it == texts_.end()) {
        const std::string text(line);
        const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
        SDL_Surface* s = TTF_RenderUTF8_Blended(font.font, text.c_str(), colour);
        if (!s) return nullptr;
        TextTexture entry;
        SDL_LockSurface(s);
        entry.texture = Upload(s->pixels, s->pitch, s->format->format, s->w, s->h, format_);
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
    const bool sized = software_ && item.angle == 0 && static_cast<long>(w) * h <= 4096L * 4096L;
    p.texture = sized ? SizedTexture(item.image, w, h, item.spriteName) : Texture(item.image);
    if (sized && p.texture) {
        // Whole pixels, placed where SDL would truncate the corner to: a size one pixel short
        // of the texture's would mean a scaled blit.
        const SDL_Rect& u = p.texture->used;
        const int x = static_cast<int>(item.rect.x), y = static_cast<int>(item.rect.y);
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
        if (item.image && item.image->width > 0) return;  // nothing to show, or the upload failed
        op.kind = Op::Kind::Fill;
        Push(op);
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
    Push(op);
}

void Painter::DrawLabel(const DrawItem& item) {
    const Fonts::Sized font = fonts_.ForLineHeight(item.lineHeight, item.bold);
    if (!font.font) return;
    const std::string_view text = item.text;
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    const float skip = static_cast<float>(TTF_FontHeight(font.font));
    float y = item.rect.y - skip * lines / 2;
    const auto& c = item.color;
    const Uint32 rgb = (Uint32{Byte(c.r)} << 16) | (Uint32{Byte(c.g)} << 8) | Uint32{Byte(c.b)};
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
            Push(op);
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
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    // Drawn one to one only without a letterbox: what is repainted is named in output pixels.
    if (scale == 1 && sy == 1 && viewport.x == 0 && viewport.y == 0) return false;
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

bool Painter::Draw(const DrawList& list, Repaint repaint) {
    if (!ToOutputPixels(list)) return DrawItems(list, repaint);
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_RenderSetViewport(renderer_, nullptr);
    const bool drawn = DrawItems(scaled_, repaint);
    SDL_RenderSetLogicalSize(renderer_, lw, lh);  // input is read in the game's pixels
    return drawn;
}

namespace {

SDL_Rect Meet(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    if (!SDL_IntersectRect(&a, &b, &r)) return {};
    return r;
}

SDL_Rect Join(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    SDL_UnionRect(&a, &b, &r);
    return r;
}

long Area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

// Whether two rectangles are better drawn as one: they overlap or touch, or the box around
// both is hardly larger than the two.
bool WorthJoining(const SDL_Rect& a, const SDL_Rect& b) {
    const SDL_Rect grown{a.x - 1, a.y - 1, a.w + 2, a.h + 2};
    return SDL_HasIntersection(&grown, &b) || Area(Join(a, b)) <= (Area(a) + Area(b)) * 5 / 4;
}

// A hash of what an op draws, so that the ops of two frames are matched in one pass.
std::size_t HashOf(const SDL_Texture* texture, std::uint64_t serial, const SDL_FRect& dst, int kind) {
    std::size_t h = std::hash<const void*>{}(texture) ^ (serial * 0x9e3779b97f4a7c15ULL) ^ static_cast<std::size_t>(kind);
    for (float v : {dst.x, dst.y, dst.w, dst.h}) h = h * 31 + std::hash<float>{}(v);
    return h;
}

}  // namespace

// Every pixel the op can touch: its box, a pixel wider all round for SDL's rounding of float
// rectangles, turned pictures by the box around their corners, and within its clip.
void Painter::Push(Op op) {
    op.clipped = clip_.has_value();
    if (clip_)
        op.clip = {static_cast<int>(std::floor(clip_->x)), static_cast<int>(std::floor(clip_->y)),
                   static_cast<int>(std::ceil(clip_->w)), static_cast<int>(std::ceil(clip_->h))};
    float x0 = op.dst.x, y0 = op.dst.y, x1 = op.dst.x + op.dst.w, y1 = op.dst.y + op.dst.h;
    if (op.kind == Op::Kind::CopyEx && op.angle != 0) {
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const double rad = op.angle * 3.14159265358979323846 / 180;
        const float c = static_cast<float>(std::abs(std::cos(rad))), s = static_cast<float>(std::abs(std::sin(rad)));
        const float hw = (op.dst.w * c + op.dst.h * s) / 2, hh = (op.dst.w * s + op.dst.h * c) / 2;
        x0 = cx - hw;
        x1 = cx + hw;
        y0 = cy - hh;
        y1 = cy + hh;
    }
    const int margin = op.kind == Op::Kind::CopyEx ? 2 : 1;
    op.bounds = {static_cast<int>(std::floor(x0)) - margin, static_cast<int>(std::floor(y0)) - margin, 0, 0};
    op.bounds.w = static_cast<int>(std::ceil(x1)) + margin - op.bounds.x;
    op.bounds.h = static_cast<int>(std::ceil(y1)) + margin - op.bounds.y;
    if (op.clipped) op.bounds = Meet(op.bounds, op.clip);
    if (op.bounds.w <= 0 || op.bounds.h <= 0) return;  // clipped away: draws nothing
    ops_.push_back(op);
}

// The output pixels where this frame's ops and those of the frame shown differ. Ops are
// matched in order: a pixel that only matched ops touch is drawn by the same ops in the same
// order in both frames, so it is unchanged; an unmatched op marks its box in its frame.
void Painter::FindDamage(int outputW, int outputH) {
    damage_.clear();
    const SDL_Rect output{0, 0, outputW, outputH};
    std::unordered_multimap<std::size_t, std::size_t> shown;
    shown.reserve(shownOps_.size());
    for (std::size_t i = 0; i < shownOps_.size(); ++i) {
        const Op& o = shownOps_[i];
        shown.emplace(HashOf(o.texture, o.serial, o.dst, static_cast<int>(o.kind)), i);
    }
    matched_.assign(shownOps_.size(), 0);
    std::vector<SDL_Rect> changed;
    std::size_t last = 0;  // one past the shown op matched last
    for (const Op& o : ops_) {
        std::optional<std::size_t> match;
        auto [from, to] = shown.equal_range(HashOf(o.texture, o.serial, o.dst, static_cast<int>(o.kind)));
        for (auto it = from; it != to; ++it)
            if (it->second >= last && !matched_[it->second] && (!match || it->second < *match) && shownOps_[it->second] == o)
                match = it->second;
        if (match) {
            matched_[*match] = 1;
            last = *match + 1;
        } else {
            changed.push_back(o.kind == Op::Kind::Clear ? output : o.bounds);
        }
    }
    for (std::size_t i = 0; i < shownOps_.size(); ++i)
        if (!matched_[i]) changed.push_back(shownOps_[i].kind == Op::Kind::Clear ? output : shownOps_[i].bounds);
    // Few rectangles, so that each op is walked a few times at most; one when most of the screen changed.
    long total = 0;
    for (SDL_Rect r : changed) {
        r = Meet(r, output);
        if (r.w <= 0 || r.h <= 0) continue;
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t i = 0; i < damage_.size(); ++i)
                if (WorthJoining(damage_[i], r)) {
                    r = Join(r, damage_[i]);
                    damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(i));
                    joined = true;
                    break;
                }
        }
        damage_.push_back(r);
    }
    if (damage_.size() > 8) {
        SDL_Rect all = damage_.front();
        for (const SDL_Rect& r : damage_) all = Join(all, r);
        damage_ = {all};
    }
    for (const SDL_Rect& r : damage_) total += Area(r);
    if (total * 10 > Area(output) * 6) damage_ = {output};
}

bool Painter::DrawItems(const DrawList& list, Repaint repaint) {
    ++frame_;
    ops_.clear();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) SDL_QueryTexture(target, nullptr, nullptr, &ow, &oh);
    skippedClear_ = !list.items.empty() && CoversOutput(list.items.front());
    clip_.reset();
    if (!skippedClear_) {
        Op clear;
        clear.kind = Op::Kind::Clear;
        clear.r = Byte(list.background.r);
        clear.g = Byte(list.background.g);
        clear.b = Byte(list.background.b);
        clear.dst = {0, 0, static_cast<float>(ow), static_cast<float>(oh)};
        Push(clear);
    }
    for (const auto& item : list.items) {
        if (!SameClip(clip_, item.clip)) clip_ = item.clip;
        if (clip_ && (clip_->w <= 0 || clip_->h <= 0)) continue;
        if (item.kind == DrawItem::Kind::Sprite) DrawSprite(item);
        else DrawLabel(item);
    }
    if (frame_ % 120 == 0) Evict();
    // Only frames drawn to the window are remembered: a screenshot draws into a texture.
    const bool toOutput = SDL_GetRenderTarget(renderer_) == nullptr;
    const bool changedOnly = repaint == Repaint::Changed && toOutput && shownValid_;
    damage_.clear();
    if (changedOnly) {
        FindDamage(ow, oh);
        if (damage_.empty()) return false;
    }
    const bool whole = !changedOnly || !keepsPixels_ || (damage_.size() == 1 && damage_[0].w >= ow && damage_[0].h >= oh);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (whole) {
        damage_ = {SDL_Rect{0, 0, ow, oh}};
        for (const Op& op : ops_) Run(op, nullptr);
    } else {
        for (const SDL_Rect& area : damage_)
            for (const Op& op : ops_)
                if (SDL_HasIntersection(&op.bounds, &area)) Run(op, &area);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (toOutput) {
        std::swap(ops_, shownOps_);
        shownValid_ = true;
    }
    return true;
}

// Runs one op, only within `within` when given (a repaint of part of the output).
void Painter::Run(const Op& op, const SDL_Rect* within) {
    SDL_Rect clip = op.clip;
    if (within) clip = op.clipped ? Meet(op.clip, *within) : *within;
    SDL_RenderSetClipRect(renderer_, op.clipped || within ? &clip : nullptr);
    switch (op.kind) {
        case Op::Kind::Clear:
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, op.r, op.g, op.b, 255);
            // A clear ignores the clip: part of the output is filled instead.
            if (within) SDL_RenderFillRect(renderer_, within);
            else SDL_RenderClear(renderer_);
            return;
        case Op::Kind::Fill:
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, op.r, op.g, op.b, op.a);
            SDL_RenderFillRectF(renderer_, &op.dst);
            return;
        case Op::Kind::Copy:
        case Op::Kind::CopyEx:
            // Set only when they change: SDL picks a software texture's blitter again after any change.
            if (Uint8 r = 0, g = 0, b = 0; SDL_GetTextureColorMod(op.texture, &r, &g, &b) == 0 && (r != op.r || g != op.g || b != op.b))
                SDL_SetTextureColorMod(op.texture, op.r, op.g, op.b);
            if (Uint8 a = 0; SDL_GetTextureAlphaMod(op.texture, &a) == 0 && a != op.a) SDL_SetTextureAlphaMod(op.texture, op.a);
            if (SDL_BlendMode mode; SDL_GetTextureBlendMode(op.texture, &mode) == 0 && mode != op.mode)
                SDL_SetTextureBlendMode(op.texture, op.mode);
            if (op.kind == Op::Kind::Copy) SDL_RenderCopyF(renderer_, op.texture, nullptr, &op.dst);
            else SDL_RenderCopyExF(renderer_, op.texture, nullptr, &op.dst, op.angle, nullptr, op.flip);
            return;
    }
}

void Painter::Evict() {
    auto sweep = [this](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (frame_ - it->second.lastUsed > kKeepFrames) {
                if constexpr (requires { it->second.unsaved; })
                    if (it->second.unsaved) --unsaved_;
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
