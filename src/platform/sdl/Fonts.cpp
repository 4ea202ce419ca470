/*
 * Finds the label fonts by fixed paths, opens them with SDL_ttf on first use and turns text
 * surfaces into engine images. Open only picks the paths, the CJK ones first; ForLineHeight opens
 * or resizes a face from the requested line height, using a ratio measured once. The glyph source
 * draws emoji through the separate emoji font held by the same object, so that object must outlive
 * it.
 */
#include "platform/sdl/Fonts.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace orchard::sdl {

namespace {

constexpr const char* kCjkRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kCjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
constexpr int kCjkSimplifiedChinese = 2;  // the faces in the collection: JP, KR, SC, TC, HK
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr int kEmojiStrike = 109;  // the bitmap size the colour emoji font carries

bool Exists(const char* path) {
    // The error_code overload does not throw, so a path that cannot be examined counts as absent.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace

bool InitText(std::string& error) {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return false;
}

std::unique_ptr<Fonts> Fonts::Open(std::string& error) {
    if (!InitText(error)) return nullptr;
    std::unique_ptr<Fonts> f(new Fonts);
    if (Exists(kCjkRegular)) {
        f->regular_ = kCjkRegular;
        f->bold_ = Exists(kCjkBold) ? kCjkBold : kCjkRegular;
        f->faceIndex_ = kCjkSimplifiedChinese;
        f->cjk_ = true;
    } else if (Exists(kDejaVu)) {
        f->regular_ = kDejaVu;
        f->bold_ = Exists(kDejaVuBold) ? kDejaVuBold : kDejaVu;
    } else {
        error = std::string("no font for labels: install the Debian package fonts-noto-cjk (looked for ") + kCjkRegular +
                " and " + kDejaVu + ")";
        return nullptr;
    }
    return f;  // faces are opened when text is first drawn: a headless run may draw none
}

float Fonts::LineRatio() {
    if (lineRatio_ > 0) return lineRatio_;
    // Set before the attempt, so a failed open is not repeated here: the value is above zero from
    // now on. A face 145 pixels high at 100 points gives 1.45.
    lineRatio_ = 1.2f;  // a usual line skip, should the font not open
    // Measured on the regular face itself, which then serves every size.
    if ((regularFace_.font = TTF_OpenFontIndex(regular_.c_str(), 100, faceIndex_))) {
        regularFace_.points = 100;
        lineRatio_ = static_cast<float>(TTF_FontHeight(regularFace_.font)) / 100.0f;
    } else {
        std::fprintf(stderr, "orchard: cannot open the font %s: %s\n", regular_.c_str(), TTF_GetError());
    }
    return lineRatio_;
}

TTF_Font* Fonts::emoji() {
    if (!emojiTried_) {
        emojiTried_ = true;
        if (Exists(kEmoji)) emoji_ = TTF_OpenFont(kEmoji, kEmojiStrike);
    }
    return emoji_;
}

std::string Fonts::EmojiIdentity() const {
    struct stat st {};
    if (::stat(kEmoji, &st) != 0) return "no emoji font";
    return std::string(kEmoji) + " " + std::to_string(kEmojiStrike) + " px, " + std::to_string(st.st_size) + " bytes, " +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

Fonts::~Fonts() {
    for (const Face& face : {regularFace_, boldFace_})
        if (face.font) TTF_CloseFont(face.font);
    if (emoji_) TTF_CloseFont(emoji_);
}

Fonts::Sized Fonts::ForLineHeight(float lineHeight, bool bold) {
    // LineRatio has to run before the face is looked at, since it may open the regular face
    // itself. With a ratio of 1.45, a line height of 29 asks for 20 points; tiny heights stop at
    // 4.
    const int points = std::max(4, static_cast<int>(std::lround(lineHeight / LineRatio())));
    Face& face = bold ? boldFace_ : regularFace_;
    if (!face.font) {
        face.font = TTF_OpenFontIndex((bold ? bold_ : regular_).c_str(), points, faceIndex_);
        face.points = points;
    } else if (face.points != points && TTF_SetFontSize(face.font, points) == 0) {
        face.points = points;
    }
    return {face.font, face.points};
}

engine::Image ToImage(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA8888, 0);
    if (!rgba) return {};
    engine::Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are found by pitch, since a surface may pad its rows beyond the visible width.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) image.At(x, y) = row[x];
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

std::optional<engine::Image> SdlGlyphs::Emoji(std::string_view utf8, int /*pixels*/) const {
    TTF_Font* font = fonts_.emoji();
    if (!font) return std::nullopt;
    const std::string text(utf8);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return std::nullopt;
    engine::Image image = ToImage(s);
    SDL_FreeSurface(s);
    // A glyph the font lacks comes out as an empty box: treat it as missing.
    bool any = false;
    // White was the text colour, so a pixel proves a colour glyph only if it is visible and not
    // white: 0xffcc00ff counts, 0xffffffff does not. An image left empty by a failed conversion
    // also ends up as missing.
    for (auto p : image.pixels) any = any || ((p & 0xff) > 0 && (p >> 8) != 0xffffff);
    if (!any) return std::nullopt;
    return image;
}

}  // namespace orchard::sdl
