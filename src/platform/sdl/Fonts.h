#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <SDL_ttf.h>

#include "engine/Canvas.h"

namespace orchard::sdl {

// Turns SDL_ttf's own start-up on; safe to call again.
bool InitText(std::string& error);

// The label fonts (Noto Sans CJK, else DejaVu for Latin text) at any pixel size, and the
// colour emoji font.
class Fonts {
public:
    // Null with a message naming the package to install when no label font is there.
    static std::unique_ptr<Fonts> Open(std::string& error);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // A font whose lines are about `lineHeight` pixels apart, and its size in points. One face
    // a weight serves every size (a face of the CJK font holds some 2 MiB), so the font is at
    // that size only until the next call.
    struct Sized {
        TTF_Font* font = nullptr;
        int points = 0;
    };
    Sized ForLineHeight(float lineHeight, bool bold);
    // The colour emoji font, opened on first use (a start whose fruit faces are all in the disk
    // cache never opens it); null when it is not installed.
    TTF_Font* emoji();
    // The emoji font's file, size and date; what fruit faces made from it depend on.
    std::string EmojiIdentity() const;
    bool hasChinese() const { return cjk_; }

private:
    Fonts() = default;
    std::string regular_, bold_;
    int faceIndex_ = 0;
    bool cjk_ = false;
    float LineRatio();
    float lineRatio_ = 0;  // line skip per point of size, measured on first use
    struct Face {
        TTF_Font* font = nullptr;
        int points = 0;
    };
    Face regularFace_, boldFace_;
    TTF_Font* emoji_ = nullptr;
    bool emojiTried_ = false;
};

// Colour glyphs for the pictures, from the emoji font.
class SdlGlyphs : public engine::GlyphSource {
public:
    explicit SdlGlyphs(Fonts& fonts) : fonts_(fonts) {}
    std::optional<engine::Image> Emoji(std::string_view utf8, int pixels) const override;
    std::string Identity() const override { return fonts_.EmojiIdentity(); }

private:
    Fonts& fonts_;
};

// SDL surface to and from the engine's RGBA images.
engine::Image ToImage(SDL_Surface* surface);

}  // namespace orchard::sdl
