#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>

#include "scenes/art/Canvas.h"

namespace orchard::sdl {

namespace {

constexpr long kKeepFrames = 600;  // textures unused this long are dropped

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

SDL_Texture* Upload(SDL_Renderer* renderer, const engine::Image& image) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
    // Opaque pictures (backgrounds) are copied, not blended: much cheaper in software.
    const bool opaque = std::all_of(image.pixels.begin(), image.pixels.end(), [](std::uint32_t p) { return (p & 0xff) == 0xff; });
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, Fonts& fonts, bool software) : renderer_(renderer), fonts_(fonts), software_(software) {}

Painter::~Painter() {
    for (auto& [k, v] : images_) SDL_DestroyTexture(v.texture);
    for (auto& [k, v] : sized_) SDL_DestroyTexture(v.texture);
    for (auto& [k, v] : texts_) SDL_DestroyTexture(v.texture);
}

SDL_Texture* Painter::Texture(const std::shared_ptr<const engine::Image>& image) {
    auto& entry = images_[image.get()];
    if (entry.texture && entry.image.lock() != image) {  // another picture now lives at that address
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        entry.texture = Upload(renderer_, *image);
        entry.image = image;
    }
    entry.lastUsed = frame_;
    return entry.texture;
}

// The software renderer scales slowly and without filtering, so pictures drawn at another
// size are scaled once by our own filter and kept at that size.
SDL_Texture* Painter::SizedTexture(const std::shared_ptr<const engine::Image>& image, int w, int h) {
    auto& entry = sized_[{image.get(), w, h}];
    if (entry.texture && entry.image.lock() != image) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        art::Canvas canvas(w, h);
        canvas.Blit(*image, 0, 0, static_cast<float>(w), static_cast<float>(h));
        entry.texture = Upload(renderer_, canvas.image());
        entry.image = image;
    }
    entry.lastUsed = frame_;
    return entry.texture;
}

const Painter::TextTexture* Painter::Text(TTF_Font* font, const std::string& line) {
    auto& entry = texts_[{font, line}];
    if (!entry.texture) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return nullptr;
        entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
        entry.w = s->w;
        entry.h = s->h;
        SDL_FreeSurface(s);
        if (!entry.texture) return nullptr;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    entry.lastUsed = frame_;
    return &entry;
}

void Painter::DrawSprite(const DrawItem& item) {
    const auto& c = item.color;
    if (!item.image || item.image->width == 0) {
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        const SDL_FRect r{item.rect.x, item.rect.y, item.rect.w, item.rect.h};
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    const int w = static_cast<int>(std::lround(item.rect.w)), h = static_cast<int>(std::lround(item.rect.h));
    if (w <= 0 || h <= 0) return;
    const bool resize = software_ && item.angle == 0 && (w != item.image->width || h != item.image->height) &&
                        static_cast<long>(w) * h <= 4096L * 4096L;
    SDL_Texture* t = resize ? SizedTexture(item.image, w, h) : Texture(item.image);
    if (!t) return;
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (c.a < 1 && SDL_GetTextureBlendMode(t, &mode) == 0 && mode == SDL_BLENDMODE_NONE)
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);  // a faded opaque picture blends after all
    const SDL_FRect dst{item.rect.x, item.rect.y, item.rect.w, item.rect.h};
    if (item.angle == 0 && !item.flipX) {
        SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        return;
    }
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, item.angle, nullptr, item.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void Painter::DrawLabel(const DrawItem& item) {
    TTF_Font* font = fonts_.ForLineHeight(item.lineHeight, item.bold);
    if (!font) return;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nl = item.text.find('\n', start);
        lines.push_back(item.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const float skip = static_cast<float>(TTF_FontHeight(font));
    float y = item.rect.y - skip * static_cast<float>(lines.size()) / 2;
    const auto& c = item.color;
    for (const auto& line : lines) {
        if (const TextTexture* t = line.empty() ? nullptr : Text(font, line)) {
            float x = item.rect.x - static_cast<float>(t->w) / 2;
            if (item.align == engine::TextAlign::Left) x = item.rect.x;
            if (item.align == engine::TextAlign::Right) x = item.rect.x - static_cast<float>(t->w);
            SDL_SetTextureColorMod(t->texture, Byte(c.r), Byte(c.g), Byte(c.b));
            SDL_SetTextureAlphaMod(t->texture, Byte(c.a));
            const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(t->w), static_cast<float>(t->h)};
            SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
        }
        y += skip;
    }
}

void Painter::Draw(const DrawList& list) {
    ++frame_;
    const auto& bg = list.background;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    std::optional<PixelRect> clip;
    for (const auto& item : list.items) {
        if (item.clip.has_value() != clip.has_value() ||
            (clip && (clip->x != item.clip->x || clip->y != item.clip->y || clip->w != item.clip->w || clip->h != item.clip->h))) {
            clip = item.clip;
            if (clip) {
                const SDL_Rect r{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
                                 static_cast<int>(std::ceil(clip->w)), static_cast<int>(std::ceil(clip->h))};
                SDL_RenderSetClipRect(renderer_, &r);
            } else {
                SDL_RenderSetClipRect(renderer_, nullptr);
            }
            if (clip && (clip->w <= 0 || clip->h <= 0)) continue;
        }
        if (clip && (clip->w <= 0 || clip->h <= 0)) continue;
        if (item.kind == DrawItem::Kind::Sprite) DrawSprite(item);
        else DrawLabel(item);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (frame_ % 120 == 0) Evict();
}

void Painter::Evict() {
    auto sweep = [this](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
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
