#pragma once

#include <string>
#include <string_view>

namespace orchard::art {

// Bump when a picture or sound comes out differently, so that what the disk cache kept of an
// earlier drawing is made anew (a rebuilt program starts afresh anyway; this covers the rest).
inline constexpr int kArtVersion = 1;

// The disk cache key of a picture `w` by `h` pixels; `fonts` names the fonts whose glyphs it shows.
inline std::string PictureKey(int w, int h, std::string_view fonts = {}) {
    std::string key = "art " + std::to_string(kArtVersion) + " picture " + std::to_string(w) + "x" + std::to_string(h);
    if (!fonts.empty()) key.append(" fonts ").append(fonts);
    return key;
}

inline std::string SoundKey(int sampleRate) {
    return "art " + std::to_string(kArtVersion) + " sound " + std::to_string(sampleRate) + " Hz";
}

}  // namespace orchard::art
