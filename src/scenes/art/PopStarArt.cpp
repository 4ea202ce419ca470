/*
 * Draws the star game's pictures and synthesises its sounds in code, handing both to the engine's
 * resources as closures, so the drawing is left for when a resource is made and is not done during
 * registration. RegisterPopStarArt is the way in: it passes pictures through the two Add overloads
 * and clips through AddSounds. The drawing functions work in canvas pixels, with y growing
 * downward, and paint from back to front, while registration states the shown size in world units
 * and the pixel size for the cache key. Star kinds run from 1 to 5 and select both a colour and an
 * emblem.
 */
#include "scenes/art/PopStarArt.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "scenes/art/Draw.h"
#include "scenes/art/Keys.h"
#include "scenes/art/Sounds.h"

namespace orchard::art {

namespace {

using namespace draw;

// At 0.64 world units across, 128 pixels give the star pictures 200 pixels per unit.
constexpr int kStarPixels = 128;
// The drawing functions and the shorter Add both use this density, so the pixel size in the cache
// key follows from the same rule as the canvas.
constexpr Density kUi{96, 2};

// Indexed by kind - 1, so kind 1 takes the first entry. Kind 0, the empty slot, has no entry.
constexpr std::array<unsigned, 5> kStarColours = {0x3d8bff, 0x34c759, 0xa05cf2, 0xff4b5c, 0xffc531};

int Px(float units) { return kUi.Px(units); }

// The emblem of each kind, centred on (c, c): a drop, a clover, a diamond, a heart, a star.
Canvas::Distance Emblem(int kind, float c, float s) {
    // s is the tile's full width and the offsets are fractions of it: at 128 pixels, 0.33 reaches
    // about 42 pixels from the centre. A kind without a case of its own, 5 included, gets the
    // star.
    switch (kind) {
        case 1:
            // The triangle's tip lies 0.32 above the centre and the circle ends at 0.12 + 0.21 =
            // 0.33 below it, which keeps the drop balanced in the tile.
            return Union(Circle(c, c + 0.12f * s, 0.21f * s),
                         Polygon({{c, c - 0.32f * s}, {c + 0.185f * s, c + 0.02f * s}, {c - 0.185f * s, c + 0.02f * s}}));
        case 2: {
            const float r = 0.115f * s, o = 0.12f * s;
            Canvas::Distance leaves = Union(Union(Circle(c - o, c - 0.03f * s, r), Circle(c + o, c - 0.03f * s, r)),
                                            Union(Circle(c, c - o - 0.03f * s, r), Circle(c, c + o - 0.03f * s, r)));
            // Opposite leaves are 0.24 apart from centre to centre but only 0.23 across, so the
            // four leave a pinhole in the middle; this circle closes it.
            leaves = Union(leaves, Circle(c, c - 0.03f * s, 0.08f * s));
            return Union(leaves, Segment({c, c + 0.05f * s}, {c + 0.1f * s, c + 0.3f * s}, 0.035f * s));
        }
        case 3:
            return Polygon({{c, c - 0.33f * s}, {c + 0.25f * s, c}, {c, c + 0.33f * s}, {c - 0.25f * s, c}});
        case 4:
            // The triangle's upper corners, 0.255 out and 0.02 up, land almost on the lobes'
            // outlines: at that height a lobe reaches 0.12 + sqrt(0.145^2 - 0.05^2) = 0.256.
            // Moving one part without the other puts a step in the heart's side.
            return Union(Union(Circle(c - 0.12f * s, c - 0.07f * s, 0.145f * s), Circle(c + 0.12f * s, c - 0.07f * s, 0.145f * s)),
                         Polygon({{c - 0.255f * s, c - 0.02f * s}, {c + 0.255f * s, c - 0.02f * s}, {c, c + 0.29f * s}}));
        default:
            return Star(c, c + 0.02f * s, 0.33f * s, 0.145f * s, 5);
    }
}

// A glossy tile in the kind's colour with a white emblem whose shape tells the kinds apart.
engine::Image StarTile(int kind) {
    const float p = static_cast<float>(kStarPixels), c = p / 2;
    Canvas canvas(kStarPixels, kStarPixels);
    // kind must be 1 to 5 here, because the index is not checked; the registration loop passes
    // just those values.
    const Color base = Color::Hex(kStarColours[static_cast<std::size_t>(kind - 1)]);
    const float inset = p * 0.045f;
    const Canvas::Distance tile = RoundedRect(inset, inset, p - 2 * inset, p - 2 * inset, p * 0.2f);
    // The tile's own shape, 3.84 pixels lower and darker, goes first and shows as a lip under the
    // face. With the inset of 5.76 it ends at 126.08, still inside the 128 pixels.
    canvas.Fill(RoundedRect(inset, inset + p * 0.03f, p - 2 * inset, p - 2 * inset, p * 0.2f), Shade(base, 0.45f));
    canvas.Fill(tile, VerticalGradient(inset, p - inset, Shade(base, 1.35f), Shade(base, 0.78f)));
    // The gloss fades to almost nothing at its lower edge, 0.4 of the tile, so no line shows where
    // it stops.
    canvas.Fill(RoundedRect(p * 0.13f, p * 0.1f, p * 0.74f, p * 0.3f, p * 0.14f),
                VerticalGradient(p * 0.1f, p * 0.4f, Color{1, 1, 1, 0.5f}, Color{1, 1, 1, 0.02f}));
    canvas.Outline(tile, p * 0.025f, Shade(base, 0.55f));
    const Canvas::Distance emblem = Emblem(kind, c, p);
    // Reading the distance at y - 3.2 moves the shape 3.2 pixels down: the shadow at y = 70 is the
    // emblem's value at 66.8. It has to come before the emblem, which covers most of it.
    canvas.Fill([&emblem, p](float x, float y) { return emblem(x, y - p * 0.025f); }, Color{0, 0, 0, 0.22f});
    canvas.Fill(emblem, VerticalGradient(c - p * 0.3f, c + p * 0.3f, Color{1, 1, 1, 1}, Shade(base, 1.75f)));
    return std::move(canvas.image());
}

engine::Image SelectFrame() {
    const float p = static_cast<float>(kStarPixels);
    Canvas canvas(kStarPixels, kStarPixels);
    const Canvas::Distance edge = RoundedRect(p * 0.035f, p * 0.035f, p * 0.93f, p * 0.93f, p * 0.21f);
    // The wide faint band goes under the narrow solid one; in the other order it would tint the
    // bright line. Nothing fills the middle, so the selected star stays visible.
    canvas.Outline(edge, p * 0.12f, Color{1, 0.95f, 0.55f, 0.45f});
    canvas.Outline(edge, p * 0.06f, Color{1, 1, 0.9f, 1});
    return std::move(canvas.image());
}

// Four corner brackets, for the keyboard's cursor.
engine::Image Cursor() {
    const float p = static_cast<float>(kStarPixels), a = p * 0.05f, b = p * 0.3f, w = p * 0.035f;
    Canvas canvas(kStarPixels, kStarPixels);
    for (int corner = 0; corner < 4; ++corner) {
        // Bit 0 of corner means right and bit 1 means bottom, and sx and sy point the arms inward.
        // Corner 3 starts at 121.6 in both directions and its arms end at 121.6 - 38.4 = 83.2.
        const float sx = corner % 2 ? -1.0f : 1.0f, sy = corner / 2 ? -1.0f : 1.0f;
        const float x0 = corner % 2 ? p - a : a, y0 = corner / 2 ? p - a : a;
        const Canvas::Distance l = Union(Segment({x0, y0}, {x0 + sx * b, y0}, w), Segment({x0, y0}, {x0, y0 + sy * b}, w));
        // The outline comes first so that the fill hides its inner part and leaves a dark edge
        // round the bracket, readable on light stars too.
        canvas.Outline(l, p * 0.03f, Color{0.1f, 0.1f, 0.25f, 0.8f});
        canvas.Fill(l, Color::Hex(0x7df9ff));
    }
    return std::move(canvas.image());
}

// A four-pointed shard of a popped star.
engine::Image Shard(int kind) {
    Canvas canvas(32, 32);
    const Color base = Color::Hex(kStarColours[static_cast<std::size_t>(kind - 1)]);
    canvas.Fill(Everywhere(), Glow(16, 16, 16, Color{base.r, base.g, base.b, 0.5f}));
    // The points reach 15 pixels from the centre at 16, which is why the gradient runs from 1 to
    // 31. The canvas size has to match the {32, 32} given at registration.
    canvas.Fill(Star(16, 16, 15, 5, 4), VerticalGradient(1, 31, Shade(base, 1.6f), base));
    return std::move(canvas.image());
}

// A short bright streak with soft ends, pointing right.
engine::Image Streak() {
    Canvas canvas(64, 16);
    canvas.Fill(Segment({10, 8}, {54, 8}, 6), [](float x, float) {
        // The capsule spans x from 4 to 60, so t goes from 0 at the tail to 1 at the head; at x =
        // 32 the alpha is 0.625. The clamp holds edge pixels just outside that span to the same
        // range.
        const float t = std::clamp((x - 4) / 56, 0.0f, 1.0f);
        return Color{1, 1, 1, 0.25f + 0.75f * t};
    });
    canvas.Fill(Segment({30, 8}, {56, 8}, 2.5f), Color::White());
    return std::move(canvas.image());
}

engine::Image Spark() {
    Canvas canvas(32, 32);
    // Sky stamps this picture for its stars as well, so a change here also changes the background.
    canvas.Fill(Everywhere(), Glow(16, 16, 16, Color{1, 1, 1, 1}));
    canvas.Fill(Circle(16, 16, 4), Color::White());
    return std::move(canvas.image());
}

// The night sky behind the board: a deep gradient, two soft clouds of light and small stars
// strewn by a fixed sequence, so that every start draws the same sky.
engine::Image Sky() {
    // 360 by 640 pixels over the registered 11.25 by 20 units makes 32 pixels per unit in both
    // directions, which keeps the stars round.
    const int w = 360, h = 640;
    Canvas canvas(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    canvas.Fill(Everywhere(), VerticalGradient(0, fh, Color::Hex(0x0e1440), Color::Hex(0x3a1d5c)));
    canvas.Fill(Everywhere(), Glow(fw * 0.2f, fh * 0.18f, fw * 0.55f, Color{0.35f, 0.3f, 0.85f, 0.35f}));
    canvas.Fill(Everywhere(), Glow(fw * 0.85f, fh * 0.78f, fw * 0.6f, Color{0.85f, 0.3f, 0.6f, 0.28f}));
    const engine::Image dot = Spark();
    std::uint32_t state = 0x2545f491u;
    // Each call advances the shared state by xorshift steps and returns a value from 0 to 0.9999.
    // The seed must not be zero, since zero would map to itself for ever.
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state % 10000) / 10000.0f;
    };
    for (int i = 0; i < 90; ++i) {
        // The product of two draws favours small stars: two halves give 3 + 9 * 0.25 = 5.25
        // pixels, and the size stays below 12. Adding or removing a call to next() shifts all the
        // stars that follow.
        const float x = next() * fw, y = next() * fh, size = 3 + 9 * next() * next();
        canvas.Blit(dot, x - size / 2, y - size / 2, size, size);
    }
    return std::move(canvas.image());
}

engine::Image Panel(Vec2 size, Color top, Color bottom, Color border, float radiusUnits, float borderUnits) {
    // The radius and the border come before the colours in this call but after them in Panel's own
    // parameters.
    return RoundedPanel(kUi, size, radiusUnits, borderUnits, top, bottom, border);
}

engine::Image Button(Vec2 size, Color base) {
    return PillButton(kUi, size, base,
                      {.faceHeight = 0.88f, .shineLeft = 0.1f, .shineWidth = 0.8f, .shineHeight = 0.24f, .corner = 0.42f,
                       .shineCorner = 0.12f, .rimShade = 0.55f, .faceLight = 1.3f});
}

// A round button with a white symbol on it.
engine::Image RoundButton(float units, Color base, const std::function<Canvas::Distance(float c, float s)>& symbol) {
    const int px = Px(units);
    Canvas canvas(px, px);
    const float p = static_cast<float>(px), c = p / 2;
    RaisedDisc(canvas, {.drop = 0.03f, .rimRadius = 0.46f, .faceRadius = 0.46f, .ringRadius = 0.43f, .ringWidth = 0.03f,
                        .rim = Shade(base, 0.5f), .faceTop = Shade(base, 1.35f), .faceBottom = base, .ring = Color{1, 1, 1, 0.5f}});
    // symbol receives the centre and the full canvas width in pixels, not the disc's radius, so
    // its fractions are of the whole picture.
    canvas.Fill(symbol(c, p), Color::White());
    return std::move(canvas.image());
}

// A finger's tap with one ring of ripples, or two for the double tap.
engine::Image TapMode(int rings) {
    const int px = Px(1.6f);
    Canvas canvas(px, px);
    const float p = static_cast<float>(px), c = p / 2;
    const Color base = Color::Hex(rings == 2 ? 0x5b6cff : 0x20b486);
    // This darker plate ends at 0.98 of the height and the face at 0.93, which leaves a lip of
    // 0.05 showing below.
    canvas.Fill(RoundedRect(p * 0.04f, p * 0.06f, p * 0.92f, p * 0.92f, p * 0.22f), Shade(base, 0.5f));
    canvas.Fill(RoundedRect(p * 0.04f, p * 0.03f, p * 0.92f, p * 0.9f, p * 0.22f), VerticalGradient(0, p, Shade(base, 1.3f), base));
    // The radii are 0.2 and then 0.31 of the width, so the double tap adds a ring outside the
    // first one.
    for (int i = 0; i < rings; ++i) canvas.Outline(Circle(c, c * 0.9f, p * (0.2f + 0.11f * static_cast<float>(i))), p * 0.04f, Color{1, 1, 1, 0.85f});
    canvas.Fill(Circle(c, c * 0.9f, p * 0.09f), Color::White());
    return std::move(canvas.image());
}

// A banner of praise: a ribbon with notched ends and a row of little stars over it, more and
// brighter for bigger groups.
engine::Image Ribbon(Vec2 size, Color base, int stars) {
    const int w = Px(size.x), h = Px(size.y);
    Canvas canvas(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float top = fh * 0.38f, bottom = fh * 0.96f, notch = fh * 0.16f;
    // The two middle points are pulled inward by notch, cutting a V into each end. The points go
    // round in order; swapping two would make the outline cross itself.
    const Canvas::Distance band = Polygon({{0, top}, {fw, top}, {fw - notch, (top + bottom) / 2}, {fw, bottom}, {0, bottom}, {notch, (top + bottom) / 2}});
    canvas.Fill([&band](float x, float y) { return band(x, y - 4); }, Color{0, 0, 0, 0.3f});
    canvas.Fill(band, VerticalGradient(top, bottom, Shade(base, 1.35f), Shade(base, 0.8f)));
    canvas.Outline(band, fh * 0.03f, Color{1, 1, 1, 0.8f});
    for (int i = 0; i < stars; ++i) {
        // A single star needs its own case, because stars - 1 would be zero. With five, t is 0,
        // 0.25, 0.5, 0.75 and 1, which puts them from 0.25 to 0.75 of the width.
        const float t = stars == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(stars - 1);
        // lift is added to y, so the outer stars hang lower, by 0.06 of the height at the ends.
        // Together with the smaller radius there, 0.14 against 0.17, the row forms an arch.
        const float x = fw * (0.5f + (t - 0.5f) * 0.5f), lift = std::abs(t - 0.5f) * fh * 0.12f;
        const float r = fh * (0.17f - std::abs(t - 0.5f) * 0.06f);
        const Canvas::Distance star = Star(x, fh * 0.2f + lift, r, r * 0.45f, 5);
        canvas.Fill(star, VerticalGradient(0, fh * 0.4f, Color::Hex(0xfff7a8), Color::Hex(0xffb300)));
        canvas.Outline(star, fh * 0.02f, Color::Hex(0xb36b00));
    }
    return std::move(canvas.image());
}

// A stamp for the level's target reached.
engine::Image Badge(Vec2 size) {
    const int w = Px(size.x), h = Px(size.y);
    Canvas canvas(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    canvas.Fill(RoundedRect(2, 2, fw - 4, fh - 4, fh * 0.45f), VerticalGradient(0, fh, Color::Hex(0xffe27a), Color::Hex(0xff9f1c)));
    canvas.Outline(RoundedRect(fh * 0.1f, fh * 0.1f, fw - fh * 0.2f, fh - fh * 0.2f, fh * 0.35f), fh * 0.05f, Color{1, 1, 1, 0.85f});
    return std::move(canvas.image());
}

// With all bits set, the pixel is opaque white whatever the order of the channels.
engine::Image Solid() { return engine::Image(4, 4, 0xffffffffu); }

using Draw = std::function<engine::Image()>;

// A picture of `pixels` (for the disk cache) shown `size` world units large.
void Add(engine::Resources& res, const std::string& name, Vec2 size, std::pair<int, int> pixels, Draw draw) {
    // name and size are copied because the closure runs after this call has returned. pixels goes
    // into the key alone and does not size the canvas, so it must be kept equal to what draw
    // produces.
    res.AddSprite("PopStarPng/" + name, PictureKey(pixels.first, pixels.second),
                  [name, size, draw = std::move(draw)] { return MakeSprite(name, size, draw()); });
}

// A picture drawn at the panels' density.
void Add(engine::Resources& res, const std::string& name, Vec2 size, Draw draw) {
    Add(res, name, size, {Px(size.x), Px(size.y)}, std::move(draw));
}

// Short sounds of our own: a pop like a bubble, a soft landing, fanfares, bursts.
void AddSounds(engine::Resources& res) {
    using W = Synth::Wave;
    auto add = [&res](const std::string& name, std::function<Synth()> make) {
        // make is moved into the closure, and the synthesis runs only when the clip is made.
        res.AddClip("PopStar/Audio/" + name, SoundKey(kSampleRate), [name, make = std::move(make)] { return make().Clip("PopStar" + name); });
    };
    // Counts equal-tempered semitones from 440 Hz: 12 gives 880 and 3 about 523. The sounds
    // capture it by value, since this local is gone by the time they are made.
    auto note = [](int semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); };
    // The lambda's deduced return type is a plain value, so the synth is moved out before the
    // temporary it was built on is destroyed.
    add("click", [] { return std::move(Synth(0.07).Tone(0, 0.06, 1600, 1100, 0.45f, W::Sine, 35)); });
    add("pop", [] {
        return std::move(Synth(0.12).Tone(0, 0.1, 520, 1500, 0.5f, W::Sine, 22).Noise(0, 0.025, 0.18f, 0.4f, 80));
    });
    add("landing", [] { return std::move(Synth(0.16).Tone(0, 0.14, 190, 80, 0.55f, W::Sine, 18).Noise(0, 0.05, 0.12f, 0.85f, 45)); });
    add("start", [note] {
        Synth s(0.75);
        const int steps[] = {3, 7, 10, 15};
        // Notes start 0.11 s apart, and the last begins at 0.33 and holds 0.4, ending at 0.73
        // within the 0.75 s clip. A longer note needs a longer Synth.
        for (int i = 0; i < 4; ++i) s.Tone(0.11 * i, i == 3 ? 0.4 : 0.12, note(steps[i]), note(steps[i]), 0.3f, W::Triangle, 4);
        return s;
    });
    add("stageclear", [note] {
        Synth s(1.3);
        const int steps[] = {10, 15, 19, 22, 27};
        // The same scheme as the start sound: the fifth note runs from 0.4 to 1.2 s, inside the
        // 1.3 s clip.
        for (int i = 0; i < 5; ++i) s.Tone(0.1 * i, i == 4 ? 0.8 : 0.12, note(steps[i]), note(steps[i]), 0.3f, W::Square, 3);
        return s;
    });
    add("gameover", [note] {
        Synth s(1.4);
        const int steps[] = {7, 3, 0, -5};
        for (int i = 0; i < 4; ++i) s.Tone(0.28 * i, i == 3 ? 0.6 : 0.26, note(steps[i]), note(steps[i]) * 0.98, 0.32f, W::Triangle, 2);
        return s;
    });
    for (int i = 1; i <= 3; ++i)
        add("firework" + std::to_string(i), [i] {
            // Delays the burst and the crackle a little more in each variant, so the three differ
            // in timing as well as pitch. In the third the last crackle ends at 0.4 + 0.12 + 0.35
            // + 0.03 = 0.9 s.
            const double at = 0.04 * i;
            Synth s(1.1);
            s.Tone(0, 0.25, 300 + 120.0 * i, 1400 + 200.0 * i, 0.12f, W::Sine, 6);
            s.Noise(0.25 + at, 0.5, 0.45f, 0.6f, 7);
            for (int k = 0; k < 6; ++k) s.Noise(0.4 + at + 0.07 * k, 0.03, 0.2f, 0.1f, 60);
            return s;
        });
}

}  // namespace

engine::Color PopStarColour(int kind) {
    // Unlike the drawing functions, this accepts any number; the empty slot's 0 comes back as
    // white and never reaches the table.
    if (kind < 1 || kind > 5) return Color::White();
    return Color::Hex(kStarColours[static_cast<std::size_t>(kind - 1)]);
}

void RegisterPopStarArt(engine::Engine& engine) {
    engine::Resources& res = engine.resources();
    constexpr Vec2 kStar{kPopStarSprite, kPopStarSprite};
    // An empty slot of a restored board asks for star0: it shows nothing.
    constexpr std::pair<int, int> kStarPx{kStarPixels, kStarPixels};
    Add(res, "star0", kStar, {4, 4}, [] { return engine::Image(4, 4, 0); });
    for (int kind = 1; kind <= 5; ++kind) {
        // kind is captured by value, as the loop has long ended when the star is drawn.
        Add(res, "star" + std::to_string(kind), kStar, kStarPx, [kind] { return StarTile(kind); });
        Add(res, "shard" + std::to_string(kind), {0.3f, 0.3f}, {32, 32}, [kind] { return Shard(kind); });
    }
    Add(res, "frame", kStar, kStarPx, SelectFrame);
    Add(res, "cursor", kStar, kStarPx, Cursor);
    Add(res, "spark", {0.32f, 0.32f}, {32, 32}, Spark);
    Add(res, "streak", {0.8f, 0.2f}, {64, 16}, Streak);
    Add(res, "background", {11.25f, 20}, {360, 640}, Sky);
    Add(res, "white", {1, 1}, {4, 4}, Solid);
    Add(res, "toolbar", {11.25f, 3.2f}, [] {
        // The size appears twice on purpose: the one given to Add sets the shown size and the
        // cache key, this one the canvas. Change both together, here and in the entries below.
        return Panel({11.25f, 3.2f}, Color{0.1f, 0.08f, 0.3f, 0.55f}, Color{0.18f, 0.1f, 0.35f, 0.75f}, Color{1, 1, 1, 0.18f}, 0.3f, 0.05f);
    });
    Add(res, "pause", {1.15f, 1.15f}, [] {
        return RoundButton(1.15f, Color::Hex(0x7c5cff), [](float c, float p) {
            // The bars cover -0.17 to -0.06 and 0.06 to 0.17 of the width, mirrored about the
            // centre, because RoundedRect takes a left edge and a width.
            return Union(RoundedRect(c - p * 0.17f, c - p * 0.2f, p * 0.11f, p * 0.4f, p * 0.03f),
                         RoundedRect(c + p * 0.06f, c - p * 0.2f, p * 0.11f, p * 0.4f, p * 0.03f));
        });
    });
    Add(res, "btnClose", {1.1f, 1.1f}, [] {
        return RoundButton(1.1f, Color::Hex(0xff5a5f), [](float c, float p) {
            const float d = p * 0.16f;
            return Union(Segment({c - d, c - d}, {c + d, c + d}, p * 0.055f), Segment({c - d, c + d}, {c + d, c - d}, p * 0.055f));
        });
    });
    Add(res, "btnGreen", {4.4f, 1.3f}, [] { return Button({4.4f, 1.3f}, Color::Hex(0x2fbf71)); });
    Add(res, "btnOrange", {3.4f, 1.2f}, [] { return Button({3.4f, 1.2f}, Color::Hex(0xff9b2f)); });
    Add(res, "btnBlue", {3.4f, 1.2f}, [] { return Button({3.4f, 1.2f}, Color::Hex(0x3d8bff)); });
    Add(res, "DoubleClick", {1.6f, 1.6f}, [] { return TapMode(2); });
    Add(res, "oneClick", {1.6f, 1.6f}, [] { return TapMode(1); });
    Add(res, "bonusBanner", {9.8f, 1.1f}, [] {
        return Panel({9.8f, 1.1f}, Color{0.12f, 0.06f, 0.3f, 0.8f}, Color{0.22f, 0.08f, 0.4f, 0.8f}, Color{1, 0.84f, 0.36f, 0.9f}, 0.55f, 0.05f);
    });
    Add(res, "stageClear", {2.7f, 1.0f}, [] { return Badge({2.7f, 1.0f}); });
    Add(res, "startWindow", {8.6f, 3.4f}, [] {
        return Panel({8.6f, 3.4f}, Color::Hex(0xfff4d6), Color::Hex(0xffd88a), Color::Hex(0xb8641e), 0.5f, 0.1f);
    });
    Add(res, "gameOver", {8.6f, 6.0f}, [] {
        return Panel({8.6f, 6.0f}, Color::Hex(0x3b2a7a), Color::Hex(0x1e1646), Color::Hex(0xffc531), 0.5f, 0.1f);
    });
    Add(res, "pausePanel", {9.2f, 10.4f}, [] {
        return Panel({9.2f, 10.4f}, Color::Hex(0xfdf6ff), Color::Hex(0xe4d9ff), Color::Hex(0x6b4fd8), 0.6f, 0.12f);
    });
    constexpr Vec2 kRibbon{7.2f, 2.6f};
    Add(res, "combo_good", kRibbon, [] { return Ribbon({7.2f, 2.6f}, Color::Hex(0x26b5a6), 1); });
    Add(res, "combo_cool", kRibbon, [] { return Ribbon({7.2f, 2.6f}, Color::Hex(0x3d8bff), 2); });
    Add(res, "combo_awesome", kRibbon, [] { return Ribbon({7.2f, 2.6f}, Color::Hex(0xff7a1a), 3); });
    Add(res, "combo_fantastic", kRibbon, [] { return Ribbon({7.2f, 2.6f}, Color::Hex(0xe2408f), 5); });
    AddSounds(res);
}

}  // namespace orchard::art
