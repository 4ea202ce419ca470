/*
 * Makes the 2048 game's plain white boxes and short tones, and registers them to be made on
 * demand. RoundedBox draws a box from a size in world units, and Tones computes a clip sample by
 * sample from a list of pitches. Both the key and the drawing take their pixel size from Px, so
 * the two agree.
 */
#include "scenes/art/Game2048Art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "scenes/art/Draw.h"
#include "scenes/art/Keys.h"

namespace orchard::art {

namespace {

using namespace draw;

// 40 pixels a world unit, and no side under 8 pixels.
constexpr Density kDensity{40, 8};
constexpr float kPixelsPerUnit = kDensity.ppu;

int Px(float units) { return kDensity.Px(units); }

// A white rounded rectangle with soft edges.
std::shared_ptr<const engine::Sprite> RoundedBox(std::string name, Vec2 size, float cornerUnits) {
    const int w = Px(size.x), h = Px(size.y);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    Canvas canvas(w, h);
    // The corner is held to half the shorter side, beyond which a rounded rectangle has no
    // meaning.
    canvas.Fill(RoundedRect(0, 0, fw, fh, std::min({cornerUnits * kPixelsPerUnit, fw * 0.5f, fh * 0.5f})), Color::White());
    return MakeSprite(std::move(name), size, std::move(canvas.image()));
}

// A short tone or run of tones, with a soft start and end so that it does not click.
std::shared_ptr<const engine::AudioClip> Tones(std::string name, const std::vector<double>& hertz, double noteSeconds,
                                               double glide = 1.0) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    const int rate = clip->sampleRate;
    const int perNote = static_cast<int>(noteSeconds * rate);
    double phase = 0;
    for (double f0 : hertz)
        for (int i = 0; i < perNote; ++i) {
            const double t = static_cast<double>(i) / perNote;
            // The pitch slides towards f0 times glide over the note: 520 Hz with 1.5 nears 780 Hz,
            // and 1.0 holds it steady.
            const double f = f0 * std::pow(glide, t);
            // Phase is summed and carried over from note to note, so a changing pitch causes no
            // jump in the wave.
            phase += 2 * std::numbers::pi * f / rate;
            // Rises over the first twentieth of the note, then falls to nothing by its end.
            const double envelope = std::min(1.0, t * 20) * std::pow(1 - t, 2);
            // The weights add up to 1 and are halved, so a sample stays within half of the 16 bit
            // range.
            const double v = (std::sin(phase) * 0.8 + std::sin(2 * phase) * 0.2) * envelope * 0.5;
            clip->samples.push_back(static_cast<std::int16_t>(std::lround(v * 32767)));
        }
    clip->length = static_cast<double>(clip->samples.size()) / rate;
    return clip;
}

}  // namespace

void RegisterGame2048Art(engine::Engine& engine) {
    engine::Resources& res = engine.resources();
    auto box = [&res](const char* path, const char* name, Vec2 size, float corner) {
        // The maker keeps the name as a bare pointer, so callers must pass text that lives on,
        // such as a literal.
        res.AddSprite(path, PictureKey(Px(size.x), Px(size.y)), [=] { return RoundedBox(name, size, corner); });
    };
    box(kGame2048Button, "Game2048Button", {3.4f, 1.1f}, 0.3f);
    box(kGame2048ScoreBox, "Game2048ScoreBox", {2.2f, 1.5f}, 0.25f);
    box(kGame2048Board, "Game2048Board", {kGame2048BoardSize, kGame2048BoardSize}, 0.35f);
    box(kGame2048Cell, "Game2048Cell", {kGame2048CellSize, kGame2048CellSize}, 0.22f);

    // Read from a default clip because Tones uses that same default rate.
    const std::string key = SoundKey(engine::AudioClip{}.sampleRate);
    res.AddClip(kGame2048MergeClip, key, [] { return Tones(kGame2048MergeClip, {520}, 0.09, 1.5); });
    res.AddClip(kGame2048ClickClip, key, [] { return Tones(kGame2048ClickClip, {880}, 0.05); });
    res.AddClip(kGame2048WinClip, key, [] { return Tones(kGame2048WinClip, {523.25, 659.25, 783.99, 1046.5}, 0.14); });
    res.AddClip(kGame2048GameOverClip, key, [] { return Tones(kGame2048GameOverClip, {392, 329.63, 261.63}, 0.22, 0.94); });
}

}  // namespace orchard::art
