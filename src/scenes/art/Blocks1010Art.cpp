/*
 * Draws the block game's pictures and synthesises its sounds in code, and registers a maker for
 * each under a path. A picture function paints a Canvas in layers, back to front, and passes it to
 * Make, which turns it into a sprite with a size in interface units. RegisterBlocks1010Art pairs
 * each name with a canvas size and a maker, and RegisterSounds1010 does the like for clips with a
 * sample rate key. Later layers cover earlier ones, so the order of the Fill and Outline calls is
 * part of each picture.
 */
#include "scenes/art/Blocks1010Art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/Canvas.h"
#include "scenes/art/Draw.h"
#include "scenes/art/Keys.h"
#include "scenes/art/Sounds.h"

namespace orchard::art {

namespace {

using namespace draw;

// The six block colours: coral, orange, sun, leaf, sky and grape.
constexpr std::array<unsigned, 6> kBlockColours = {0xff6b6b, 0xffa94d, 0xffd43b, 0x51cf66, 0x4dabf7, 0xb197fc};

// Moves the image out of the canvas, so this has to be the last thing done with it.
std::shared_ptr<const engine::Sprite> Make(std::string name, Vec2 size, Canvas& canvas) {
    return MakeSprite(std::move(name), size, std::move(canvas.image()));
}

float F(int v) { return static_cast<float>(v); }

Color White(float alpha) { return {1, 1, 1, alpha}; }

// A glossy block: a darker rim below, a lit face, a shine across the top.
std::shared_ptr<const engine::Sprite> Block(int kind) {
    // Kinds count from one: kind 1 takes entry 0, coral, and kind 6 takes entry 5, grape. A kind
    // of 0 would wrap to a huge index, so callers must stay within 1 to 6.
    const Color base = Color::Hex(kBlockColours[static_cast<std::size_t>(kind - 1)]);
    Canvas c(100, 100);
    // The rim reaches down to y 96 and the face to y 90, so six pixels of the dark colour stay
    // visible below the face.
    c.Fill(RoundedRect(4, 6, 92, 90, 17), Shade(base, 0.6f));
    c.Fill(RoundedRect(4, 4, 92, 86, 17), VerticalGradient(4, 90, Shade(base, 1.22f), Shade(base, 0.96f)));
    c.Fill(RoundedRect(13, 10, 74, 24, 12), White(0.3f));
    c.Fill(Circle(24, 24, 5), White(0.5f));
    return Make(std::to_string(kind), {100, 100}, c);
}

std::shared_ptr<const engine::Sprite> EmptyCell() {
    Canvas c(100, 100);
    c.Fill(RoundedRect(5, 5, 90, 90, 15), VerticalGradient(5, 95, Color::Hex(0x2b3576), Color::Hex(0x27306a)));
    c.Outline(RoundedRect(7, 7, 86, 86, 13), 2.5f, Color{0, 0, 0, 0.22f});
    return Make("Cell", {100, 100}, c);
}

std::shared_ptr<const engine::Sprite> Highlight() {
    Canvas c(100, 100);
    c.Fill(RoundedRect(4, 4, 92, 92, 17), White(0.2f));
    c.Outline(RoundedRect(6, 6, 88, 88, 15), 6, White(0.95f));
    return Make("Select", {100, 100}, c);
}

// A rounded panel drawn at `density` pixels a unit.
std::shared_ptr<const engine::Sprite> Panel(std::string name, Vec2 size, float density, Color top, Color bottom,
                                            Color border, float radius, float borderWidth) {
    // The canvas is measured in pixels but the sprite keeps its size in units, so a lower density
    // gives a coarser picture of the same extent. The product is cut to a whole number, not
    // rounded.
    const int w = static_cast<int>(size.x * density), h = static_cast<int>(size.y * density);
    Canvas c(w, h);
    const float r = radius * density, b = borderWidth * density;
    // The border is a full shape beneath the face, not a ring round it, so a translucent face lets
    // the border's colour through. A width of zero leaves it out.
    if (b > 0) c.Fill(RoundedRect(0.5f, 0.5f, F(w) - 1, F(h) - 1, r), border);
    // Taking the border off the radius keeps the inner corner concentric with the outer one. The
    // floor of 1 covers a border as wide as the radius or wider.
    c.Fill(RoundedRect(b + 0.5f, b + 0.5f, F(w) - 2 * b - 1, F(h) - 2 * b - 1, std::max(1.0f, r - b)),
           VerticalGradient(0, F(h), top, bottom));
    return Make(std::move(name), size, c);
}

// One unit large, so whoever shows it sets the real extent through scale.
std::shared_ptr<const engine::Sprite> Plain() {
    Canvas c(4, 4);
    c.Fill(Everywhere(), Color::White());
    return Make("Plain", {1, 1}, c);
}

std::shared_ptr<const engine::Sprite> Background() {
    // The colour changes just from top to bottom, so eight pixels of width are enough for any
    // stretch sideways.
    Canvas c(8, 256);
    c.Fill(Everywhere(), VerticalGradient(0, 256, Color::Hex(0x5a3d9a), Color::Hex(0x1f2f68)));
    return Make("Background", {1, 1}, c);
}

// A soft light that fades out from its centre, for the background.
std::shared_ptr<const engine::Sprite> BackgroundGlow() {
    Canvas c(128, 128);
    // The circle stops one pixel short of the light's radius, where the fade has already brought
    // the alpha to almost nothing, so no edge shows.
    c.Fill(Circle(64, 64, 63), draw::Glow(64, 64, 64, White(0.5f)));
    return Make("Glow", {256, 256}, c);
}

// A round button with a lit face and a rim.
void RoundButton(Canvas& c, Color base) {
    // The lowered rim just reaches the canvas edge: centre 0.5, drop 0.03 and radius 0.47 add up
    // to 1. On a 130 pixel canvas that is 65 + 3.9 + 61.1 = 130, so a larger drop or radius would
    // be cut off.
    RaisedDisc(c, {.drop = 0.03f, .rimRadius = 0.47f, .faceRadius = 0.46f, .ringRadius = 0.43f, .ringWidth = 0.025f,
                   .rim = Shade(base, 0.55f), .faceTop = Shade(base, 1.3f), .faceBottom = base, .ring = White(0.45f)});
}

std::shared_ptr<const engine::Sprite> PauseButton() {
    Canvas c(120, 120);
    c.Fill(Circle(60, 60, 56), White(0.16f));
    c.Outline(Circle(60, 60, 55), 3, White(0.35f));
    // The bars span x 40 to 54 and 66 to 80, which is even about the centre at 60.
    c.Fill(RoundedRect(40, 36, 14, 48, 6), Color::White());
    c.Fill(RoundedRect(66, 36, 14, 48, 6), Color::White());
    return Make("Pause", {120, 120}, c);
}

std::shared_ptr<const engine::Sprite> Crown() {
    Canvas c(84, 64);
    auto crown = Polygon({{6, 58}, {4, 14}, {24, 32}, {42, 6}, {60, 32}, {80, 14}, {78, 58}});
    c.Fill(crown, VerticalGradient(0, 64, Color::Hex(0xffe066), Color::Hex(0xf59f00)));
    c.Outline(crown, 3, Color::Hex(0xc77700));
    // The balls sit on the crown's three tips. The middle tip is at y 6 and the outer two at y 14,
    // so these points must move along with the polygon.
    for (float x : {4.0f, 42.0f, 80.0f}) c.Fill(Circle(x, x == 42 ? 6 : 14, 5), Color::Hex(0xfff3bf));
    return Make("Crown", {84, 64}, c);
}

// Tool icons: a turning arrow, a block taken off, a block put on.
std::shared_ptr<const engine::Sprite> ToolButton(int tool) {
    // Indexed by tool: 0 refreshes, 1 deletes and 2 adds. The same numbers choose the icon and the
    // sprite's name below.
    const unsigned colours[] = {0x339af0, 0xff6b6b, 0x51cf66};
    Canvas c(130, 130);
    RoundButton(c, Color::Hex(colours[tool]));
    const Color ink = Color::White();
    if (tool == 0) {
        // A segment of no length at the arc's first point gives the loop something to join to, so
        // the first step needs no special case.
        Canvas::Distance arc = Segment({65, 37}, {65, 37}, 6);
        const int steps = 14;
        for (int i = 0; i < steps; ++i) {
            auto at = [](int j) {
                // The angle runs from -0.5 pi to 1.1 pi, 288 degrees in all. With y pointing down
                // that goes clockwise from the top at (65, 37) round to about (38, 56), leaving a
                // gap at the upper left.
                const float a = std::numbers::pi_v<float> * (-0.5f + 1.6f * static_cast<float>(j) / steps);
                return Vec2{65 + 28 * std::cos(a), 65 + 28 * std::sin(a)};
            };
            arc = Union(arc, Segment(at(i), at(i + 1), 6.5f));
        }
        c.Fill(arc, ink);
        // The head covers the arc's start and points right, with its tip at (76, 37).
        c.Fill(Polygon({{52, 22}, {76, 37}, {52, 52}}), ink);
    } else {
        c.Outline(RoundedRect(40, 40, 50, 50, 10), 7, ink);
        // Both bars are centred on 65, 65: the flat one alone reads as a minus, and the upright
        // one turns it into a plus.
        c.Fill(RoundedRect(50, 61, 30, 8, 4), ink);
        if (tool == 2) c.Fill(RoundedRect(61, 50, 8, 30, 4), ink);
    }
    return Make(tool == 0 ? "ToolRefresh" : tool == 1 ? "ToolDelete" : "ToolAdd", {130, 130}, c);
}

std::shared_ptr<const engine::Sprite> Badge() {
    Canvas c(56, 56);
    c.Fill(Circle(28, 28, 26), VerticalGradient(0, 56, Color::Hex(0xffe066), Color::Hex(0xfab005)));
    c.Outline(Circle(28, 28, 25), 3, Color::Hex(0xe67700));
    return Make("Badge", {56, 56}, c);
}

std::shared_ptr<const engine::Sprite> MusicButton(bool on) {
    Canvas c(110, 110);
    // The speaker is the same in both states. On adds two bent waves to its right, each made of
    // two segments that meet at y 55, and off puts a cross in their place.
    RoundButton(c, Color::Hex(on ? 0x7950f2 : 0x868e96));
    const Color ink = Color::White();
    c.Fill(Polygon({{30, 45}, {44, 45}, {60, 30}, {60, 80}, {44, 65}, {30, 65}}), ink);
    if (on) {
        c.Fill(Segment({70, 44}, {74, 55}, 3.5f), ink);
        c.Fill(Segment({74, 55}, {70, 66}, 3.5f), ink);
        c.Fill(Segment({79, 36}, {85, 55}, 3.5f), ink);
        c.Fill(Segment({85, 55}, {79, 74}, 3.5f), ink);
    } else {
        c.Fill(Segment({68, 45}, {86, 65}, 4.5f), ink);
        c.Fill(Segment({86, 45}, {68, 65}, 4.5f), ink);
    }
    return Make(on ? "MusicOn" : "MusicOff", {110, 110}, c);
}

std::shared_ptr<const engine::Sprite> WideButton(std::string name, unsigned colour) {
    Canvas c(520, 130);
    const Color base = Color::Hex(colour);
    // The rim ends at y 128 and the face at y 113, which leaves a 15 pixel lip showing below.
    GlossyButton(c, base,
                 {.rim = {1, 10, 518, 118}, .face = {1, 1, 518, 112}, .shine = {40, 10, 440, 30},
                  .radius = 50, .shineRadius = 15, .rimShade = 0.6f, .faceLight = 1.25f, .shineAlpha = 0.3f});
    return Make(std::move(name), {520, 130}, c);
}

// A banner with folded tails, for the pause and lose titles.
std::shared_ptr<const engine::Sprite> Ribbon(std::string name, unsigned light, unsigned dark) {
    Canvas c(700, 170);
    const Color top = Color::Hex(light), bottom = Color::Hex(dark);
    auto tailL = Polygon({{4, 50}, {110, 50}, {110, 160}, {4, 160}, {44, 105}});
    auto tailR = Polygon({{696, 50}, {590, 50}, {590, 160}, {696, 160}, {656, 105}});
    // The tails and the small dark folds go down first because the band, from x 80 to 620, has to
    // cover the tails' inner ends at 110 and 590. The folds fill the corners between the band's
    // lower edge at y 140 and the tails' at y 160.
    c.Fill(tailL, Shade(bottom, 0.8f));
    c.Fill(tailR, Shade(bottom, 0.8f));
    c.Fill(Polygon({{80, 140}, {110, 160}, {110, 140}}), Shade(bottom, 0.5f));
    c.Fill(Polygon({{620, 140}, {590, 160}, {590, 140}}), Shade(bottom, 0.5f));
    c.Fill(RoundedRect(80, 10, 540, 130, 18), VerticalGradient(10, 140, Shade(top, 1.1f), bottom));
    c.Fill(RoundedRect(100, 18, 500, 28, 14), White(0.3f));
    return Make(std::move(name), {700, 170}, c);
}

std::shared_ptr<const engine::Sprite> CloseButton() {
    Canvas c(96, 96);
    RoundButton(c, Color::Hex(0xfa5252));
    c.Fill(Segment({34, 34}, {62, 62}, 6), Color::White());
    c.Fill(Segment({62, 34}, {34, 62}, 6), Color::White());
    return Make("Close", {96, 96}, c);
}

// The tool mode markers that follow the pointer over the grid.
std::shared_ptr<const engine::Sprite> ToolMarker(bool add) {
    Canvas c(120, 120);
    const Color ink = Color::Hex(add ? 0x51cf66 : 0xff6b6b);
    // The disc is a quarter opaque so that the cell under the marker stays visible.
    c.Fill(Circle(60, 60, 56), Color{ink.r, ink.g, ink.b, 0.25f});
    c.Outline(Circle(60, 60, 52), 8, ink);
    c.Fill(RoundedRect(36, 54, 48, 12, 6), Color::White());
    if (add) c.Fill(RoundedRect(54, 36, 12, 48, 6), Color::White());
    return Make(add ? "MarkerAdd" : "MarkerDelete", {120, 120}, c);
}

std::shared_ptr<const engine::Sprite> Shard() {
    Canvas c(30, 30);
    c.Fill(RoundedRect(2, 2, 26, 26, 6), Color::White());
    c.Fill(RoundedRect(6, 5, 18, 7, 3), Color{1, 1, 1, 0.6f});
    return Make("Shard", {30, 30}, c);
}

std::shared_ptr<const engine::Sprite> Ring() {
    Canvas c(160, 160);
    c.Outline(Circle(80, 80, 70), 14, Color::White());
    return Make("Ring", {160, 160}, c);
}

std::shared_ptr<const engine::Sprite> Spark() {
    Canvas c(60, 60);
    c.Fill(Star(30, 30, 28, 8, 4), Color::White());
    return Make("Spark", {60, 60}, c);
}


// Equal temperament: twelve semitones double the pitch, so 12 gives 880 Hz, -12 gives 220 Hz and 3
// gives about 523 Hz.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

std::shared_ptr<const engine::AudioClip> Named(const std::string& path, const Synth& s) { return s.Clip(path); }

// A calm loop: a pentatonic tune on a soft lead over a walking bass.
Synth Music() {
    using W = Synth::Wave;
    // One step of the tune in seconds. The 32 steps make a loop of 10.24 seconds, and the length
    // of the Synth has to follow if the step count changes.
    const double beat = 0.32;
    // Semitones from A4, one entry a step. 99 marks a rest, which the loop skips before it reaches
    // Note.
    const int melody[] = {3, 7, 10, 12, 10, 7, 5, 7, 3, 5, 7, 10, 7, 5, 3, 99,
                          5, 8, 12, 15, 12, 10, 8, 10, 7, 10, 12, 15, 17, 15, 12, 99};
    // One entry serves four steps, so eight entries span the 32 steps of the melody.
    const int bass[] = {-9, -9, -2, -2, -4, -4, -9, -9};
    Synth s(beat * 32);
    for (int i = 0; i < 32; ++i) {
        const double at = beat * i;
        if (melody[i] != 99) s.Tone(at, beat * 0.9, Note(melody[i]), Note(melody[i]), 0.16f, W::Triangle, 3);
        // Struck on even steps, so twice for each bass entry, and an octave lower than written: -9
        // sounds as -21, about 131 Hz. A length of 1.8 steps ends it just before the next strike.
        if (i % 2 == 0) s.Tone(at, beat * 1.8, Note(bass[(i / 4) % 8] - 12), Note(bass[(i / 4) % 8] - 12), 0.17f, W::Sine, 1.5);
        // A faint tick on the third step of every four, together with the second bass strike.
        if (i % 4 == 2) s.Noise(at, 0.05, 0.05f, 0.2f, 40);
    }
    return s;
}

void RegisterSounds1010(engine::Resources& res) {
    using W = Synth::Wave;
    auto add = [&res](const std::string& name, std::function<Synth()> make) {
        const std::string path = "Star1010/audio/" + name;
        // The stored maker outlives this call, so it holds its own copy of the path and of the
        // function instead of references.
        res.AddClip(path, SoundKey(kSampleRate), [path, make = std::move(make)] { return Named(path, make()); });
    };
    add("effect_click", [] { return Synth(0.07).Tone(0, 0.07, 1500, 1000, 0.45f, W::Sine, 35); });
    add("Drag", [] { return Synth(0.2).Noise(0, 0.2, 0.2f, 0.7f, 12); });
    add("Drop", [] {
        return Synth(0.18).Tone(0, 0.16, 240, 120, 0.55f, W::Triangle, 18).Noise(0, 0.05, 0.25f, 0.5f, 50);
    });
    add("effect_elimination", [] {
        Synth s(0.7);
        s.Noise(0, 0.35, 0.22f, 0.4f, 8).Tone(0, 0.3, 500, 1400, 0.25f, W::Sine, 5);
        // An A major chord climbing to the octave. The notes start 0.06 seconds apart and overlap,
        // and the last ends at 0.48, well inside the 0.7 second clip.
        const int up[] = {12, 16, 19, 24};
        for (int i = 0; i < 4; ++i) s.Tone(0.06 * i, 0.3, Note(up[i]), Note(up[i]), 0.22f, W::Triangle, 7);
        return s;
    });
    add("effect_item_2", [] {
        // The second, lower tone starts at 0.12, exactly when the first one stops.
        return Synth(0.3).Tone(0, 0.12, 330, 300, 0.35f, W::Square, 10).Tone(0.12, 0.16, 247, 220, 0.35f, W::Square, 10);
    });
    add("effect_level_win", [] {
        Synth s(1.4);
        const int run[] = {3, 7, 10, 15, 19};
        // The fifth note is held for 0.8 seconds. It starts at 0.52 and so ends at 1.32, which the
        // clip's 1.4 seconds must leave room for.
        for (int i = 0; i < 5; ++i) s.Tone(0.13 * i, i == 4 ? 0.8 : 0.18, Note(run[i]), Note(run[i]), 0.3f, W::Triangle, 3);
        return s;
    });
    add("effect_up", [] { return Synth(0.3).Tone(0, 0.3, 400, 900, 0.3f, W::Sine, 4); });
    add("music_game", Music);
}

}  // namespace

std::string Blocks1010Sprite(const std::string& name) { return "Star1010/Sprites/" + name; }

void RegisterBlocks1010Art(engine::Engine& engine) {
    engine::Resources& res = engine.resources();
    // Each picture is drawn `w` by `h` pixels; the disk cache keeps it under that size.
    auto add = [&res](const std::string& name, int w, int h, engine::Resources::SpriteMaker make) {
        // The size is stated here as well as in the maker, since the key is passed at
        // registration, and the two must agree. For a Panel it is units times density: 1040 at 0.5
        // gives 520 for the board, and 780 by 640 gives 390 by 320 for the reward panel.
        res.AddSprite(Blocks1010Sprite(name), PictureKey(w, h), std::move(make));
    };
    // The sprite names are the kinds themselves, "1" to "6". The maker copies kind because the
    // loop variable is gone by the time a later call could read it.
    for (int kind = 1; kind <= 6; ++kind) add(std::to_string(kind), 100, 100, [kind] { return Block(kind); });
    add("Cell", 100, 100, EmptyCell);
    add("Select", 100, 100, Highlight);
    add("Board", 520, 520, [] {
        return Panel("Board", {1040, 1040}, 0.5f, Color::Hex(0x1a2152, 0.92f), Color::Hex(0x161c47, 0.92f),
                     Color::Hex(0x6f7fe0, 0.55f), 34, 6);
    });
    add("Region", 170, 150, [] {
        return Panel("Region", {340, 300}, 0.5f, White(0.07f), White(0.04f), White(0.14f), 40, 4);
    });
    add("Plain", 4, 4, Plain);
    add("Background", 8, 256, Background);
    add("Glow", 128, 128, BackgroundGlow);
    add("Pause", 120, 120, PauseButton);
    add("Crown", 84, 64, Crown);
    add("ToolRefresh", 130, 130, [] { return ToolButton(0); });
    add("ToolDelete", 130, 130, [] { return ToolButton(1); });
    add("ToolAdd", 130, 130, [] { return ToolButton(2); });
    add("Badge", 56, 56, Badge);
    add("MusicOn", 110, 110, [] { return MusicButton(true); });
    add("MusicOff", 110, 110, [] { return MusicButton(false); });
    add("Panel", 400, 450, [] {
        return Panel("Panel", {800, 900}, 0.5f, Color::Hex(0xfdfbff), Color::Hex(0xe9e0ff), Color::Hex(0x7b5cc4), 60, 10);
    });
    add("RewardPanel", 390, 320, [] {
        return Panel("RewardPanel", {780, 640}, 0.5f, Color::Hex(0xfdfbff), Color::Hex(0xe9e0ff), Color::Hex(0x7b5cc4), 56, 10);
    });
    add("RibbonGold", 700, 170, [] { return Ribbon("RibbonGold", 0xffe066, 0xf08c00); });
    add("RibbonRed", 700, 170, [] { return Ribbon("RibbonRed", 0xff8787, 0xc92a2a); });
    add("ButtonGreen", 520, 130, [] { return WideButton("ButtonGreen", 0x40c057); });
    add("ButtonOrange", 520, 130, [] { return WideButton("ButtonOrange", 0xfd7e14); });
    add("ButtonBlue", 520, 130, [] { return WideButton("ButtonBlue", 0x4c6ef5); });
    add("Close", 96, 96, CloseButton);
    add("MarkerAdd", 120, 120, [] { return ToolMarker(true); });
    add("MarkerDelete", 120, 120, [] { return ToolMarker(false); });
    add("Shard", 30, 30, Shard);
    add("Ring", 160, 160, Ring);
    add("Spark", 60, 60, Spark);
    RegisterSounds1010(res);
}

}  // namespace orchard::art
