#include "scenes/art/Pictures.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "scenes/art/Draw.h"
#include "scenes/art/Keys.h"

namespace orchard::art {

namespace {

using namespace draw;

constexpr Density kDensity{96, 1};

// Each face is a different fruit or vegetable, so kinds differ in outline, not just colour (the
// two apples, kinds 1 and 20, in colour and leaf). A board deals its kinds from 1 up, so the
// first kFruitOnlyKinds are fruits: apple, pear, tangerine, lemon, banana, watermelon, grapes,
// strawberry, blueberries, melon, cherries, peach, mango, pineapple, coconut, kiwi, tomato,
// avocado, olive, green apple. Only the large boards that deal more kinds go on to the
// vegetables and nuts.
constexpr std::array<const char*, kFruitKinds> kFruitEmoji = {
    "\U0001F34E", "\U0001F350", "\U0001F34A", "\U0001F34B", "\U0001F34C", "\U0001F349", "\U0001F347", "\U0001F353",
    "\U0001FAD0", "\U0001F348", "\U0001F352", "\U0001F351", "\U0001F96D", "\U0001F34D", "\U0001F965", "\U0001F95D",
    "\U0001F345", "\U0001F951", "\U0001FAD2", "\U0001F34F", "\U0001F346", "\U0001F966", "\U0001F952", "\U0001F336",
    "\U0001FAD1", "\U0001F33D", "\U0001F955", "\U0001F9C4", "\U0001F9C5", "\U0001F954", "\U0001F330", "\U0001F95C"};
// The fruits are the front part of the one list of kinds, so their count cannot pass its length.
static_assert(kFruitOnlyKinds <= kFruitKinds);

int Px(float units) { return kDensity.Px(units); }

// Converts hue, saturation and value to an opaque colour. The hue is in turns and wraps past 1,
// but must not be negative. For h = 0.137, hp is 0.822, c is 0.585 and x is 0.481; adding m =
// 0.315 gives about (0.90, 0.80, 0.32).
Color Hue(float h, float s = 0.65f, float v = 0.9f) {
    const float c = v * s, hp = std::fmod(h, 1.0f) * 6;
    const float x = c * (1 - std::abs(std::fmod(hp, 2.0f) - 1));
    Color rgb{};
    if (hp < 1) rgb = {c, x, 0, 1};
    else if (hp < 2) rgb = {x, c, 0, 1};
    else if (hp < 3) rgb = {0, c, x, 1};
    else if (hp < 4) rgb = {0, x, c, 1};
    else if (hp < 5) rgb = {x, 0, c, 1};
    else rgb = {c, 0, x, 1};
    // Lifts all three channels alike, so that the largest comes out as v.
    const float m = v - c;
    return {rgb.r + m, rgb.g + m, rgb.b + m, 1};
}

// Without the emoji font: a polygon or star whose corner count and style follow the kind.
engine::Image ShapeFace(int kind, int px) {
    Canvas canvas(px, px);
    const float c = static_cast<float>(px) / 2, r = static_cast<float>(px) * 0.42f;
    // Kinds count from 1; the sums below need a count from 0.
    const int k = kind - 1;
    // Three to ten corners, starting over after eight kinds; the style below tells the rounds
    // apart.
    const int corners = 3 + k % 8;
    // A step of 0.137 turns puts neighbouring kinds well apart on the colour wheel.
    const Color fill = Hue(static_cast<float>(k) * 0.137f);
    // Groups of eight kinds alternate between polygons and stars. Kind 2 has k = 1 and is a
    // square; kind 10 has k = 9, so it is a star of five points.
    Canvas::Distance shape = k / 8 % 2 ? Star(c, c, r, r * 0.55f, corners + 1) : RegularPolygon(c, c, r, corners);
    // From kind 17 on a hole sets the shape apart from its forerunner of 16 kinds before, and from
    // kind 25 the hole is wider. Kind 18 is thus the square of kind 2 with a small hole.
    if (k >= 16) shape = Subtract(shape, Circle(c, c, r * (k >= 24 ? 0.4f : 0.22f)));
    canvas.Fill(shape, VerticalGradient(c - r, c + r, Shade(fill, 1.3f), Shade(fill, 0.75f)));
    canvas.Outline(shape, static_cast<float>(px) / 40, Shade(fill, 0.5f));
    return std::move(canvas.image());
}

// `radius` is a fraction of the side, not pixels. The one-pixel inset leaves room for the soft
// edge inside the canvas.
engine::Image Tile(int px, Color top, Color bottom, float radius) {
    Canvas canvas(px, px);
    const float p = static_cast<float>(px);
    canvas.Fill(RoundedRect(1, 1, p - 2, p - 2, radius * p), VerticalGradient(0, p, top, bottom));
    return std::move(canvas.image());
}

engine::Image GrassTile(int px, Color base) {
    Canvas canvas(px, px);
    const float p = static_cast<float>(px);
    canvas.Fill(RoundedRect(1, 1, p - 2, p - 2, 0.12f * p), VerticalGradient(0, p, Shade(base, 1.1f), Shade(base, 0.9f)));
    const Color blade = Color::Hex(0x4caf50);
    // Nine blades rooted at 0.1 to 0.9 of the width. Height, lean and shade follow from the index
    // rather than from chance, so a redrawn tile looks the same as the cached one.
    for (int i = 0; i < 9; ++i) {
        const float x = p * (0.1f + 0.1f * static_cast<float>(i));
        // The remainder runs 0, 1, 2 and repeats, giving heights of 0.18, 0.26 and 0.34 of the
        // tile.
        const float h = p * (0.18f + 0.08f * static_cast<float>((i * 7) % 3));
        const float lean = (i % 2 ? 1.0f : -1.0f) * p * 0.04f;
        canvas.Fill(Segment({x, p * 0.92f}, {x + lean, p * 0.92f - h}, p * 0.025f), Shade(blade, 0.9f + 0.05f * static_cast<float>(i % 3)));
    }
    return std::move(canvas.image());
}

// The face of a square tile, lit from above; `inset`, `side` and `radius` in parts of the tile.
void TileFace(Canvas& canvas, float inset, float side, float radius, Color top, Color bottom) {
    const float p = static_cast<float>(canvas.width());
    canvas.Fill(RoundedRect(p * inset, p * inset, p * side, p * side, p * radius), VerticalGradient(0, p, top, bottom));
}

engine::Image StakeTile(int px) {
    Canvas canvas(px, px);
    const float p = static_cast<float>(px);
    const Color wood = Color::Hex(0x9c6b3c);
    TileFace(canvas, 0.06f, 0.88f, 0.1f, Shade(wood, 1.2f), Shade(wood, 0.8f));
    for (int i = 1; i < 4; ++i) {
        const float y = p * 0.22f * static_cast<float>(i) + p * 0.05f;
        canvas.Fill(Segment({p * 0.14f, y}, {p * 0.86f, y}, p * 0.018f), Shade(wood, 0.6f));
    }
    for (Vec2 n : {Vec2{0.2f, 0.2f}, Vec2{0.8f, 0.2f}, Vec2{0.2f, 0.8f}, Vec2{0.8f, 0.8f}})
        canvas.Fill(Circle(n.x * p, n.y * p, p * 0.05f), Color::Hex(0x5b5b5b));
    return std::move(canvas.image());
}

engine::Image IceTile(int px) {
    Canvas canvas(px, px);
    const float p = static_cast<float>(px);
    TileFace(canvas, 0.03f, 0.94f, 0.14f, Color{0.85f, 0.95f, 1, 0.75f}, Color{0.55f, 0.8f, 0.95f, 0.6f});
    canvas.Outline(RoundedRect(p * 0.05f, p * 0.05f, p * 0.9f, p * 0.9f, p * 0.12f), p * 0.03f, Color{1, 1, 1, 0.9f});
    canvas.Fill(Segment({p * 0.2f, p * 0.35f}, {p * 0.38f, p * 0.17f}, p * 0.03f), Color{1, 1, 1, 0.9f});
    canvas.Fill(Segment({p * 0.2f, p * 0.55f}, {p * 0.58f, p * 0.17f}, p * 0.02f), Color{1, 1, 1, 0.7f});
    canvas.Fill(Segment({p * 0.62f, p * 0.85f}, {p * 0.82f, p * 0.65f}, p * 0.02f), Color{1, 1, 1, 0.6f});
    return std::move(canvas.image());
}

engine::Image HiddenCover(int px) {
    Canvas canvas(px, px);
    const float p = static_cast<float>(px);
    const Color back = Color::Hex(0x7e57c2);
    TileFace(canvas, 0.04f, 0.92f, 0.16f, Shade(back, 1.25f), Shade(back, 0.8f));
    // The question mark: an arc of short strokes, a stem and a dot.
    const float cx = p * 0.5f, cy = p * 0.36f, r = p * 0.16f, w = p * 0.055f;
    Canvas::Distance mark = Segment({cx, cy + r}, {cx, p * 0.62f}, w);
    const int steps = 10;
    for (int i = 0; i < steps; ++i) {
        auto at = [&](int j) {
            const float a = std::numbers::pi_v<float> * (1.0f - 1.5f * static_cast<float>(j) / steps);
            return Vec2{cx + r * std::cos(a), cy - r * std::sin(a)};
        };
        mark = Union(mark, Segment(at(i), at(i + 1), w));
    }
    mark = Union(mark, Circle(cx, p * 0.77f, w * 1.2f));
    canvas.Fill(mark, Color::White());
    return std::move(canvas.image());
}

// The lit and unlit stars share one outline, so swapping one sprite for the other does not shift
// or resize the star.
engine::Image StarPicture(int px, bool lit) {
    Canvas canvas(px, px);
    const float p = static_cast<float>(px), c = p / 2;
    auto shape = Star(c, c * 1.05f, p * 0.46f, p * 0.2f, 5);
    if (lit)
        canvas.Fill(shape, VerticalGradient(0, p, Color::Hex(0xfff176), Color::Hex(0xffa000)));
    else
        canvas.Fill(shape, Color::Hex(0x9e9e9e, 0.8f));
    canvas.Outline(shape, p * 0.03f, lit ? Color::Hex(0xe65100) : Color::Hex(0x616161));
    return std::move(canvas.image());
}

engine::Image CoinPicture(int px) {
    Canvas canvas(px, px);
    CoinFace(canvas, {.radius = 0.46f, .ringRadius = 0.36f, .ringWidth = 0.04f, .starOuter = 0.2f, .starInner = 0.09f,
                      .top = Color::Hex(0xffe082), .bottom = Color::Hex(0xf9a825), .ring = Color::Hex(0xf57f17)});
    return std::move(canvas.image());
}

// The buttons are never taller than wide, so their corners follow their height.
engine::Image Button(Vec2 size, Color base) {
    return PillButton(kDensity, size, base,
                      {.faceHeight = 0.86f, .shineLeft = 0.08f, .shineWidth = 0.84f, .shineHeight = 0.22f, .corner = 0.35f,
                       .shineCorner = 0.11f, .rimShade = 0.6f, .faceLight = 1.25f});
}

engine::Image Gradient(Color top, Color bottom) {
    Canvas canvas(8, 256);
    canvas.Fill(Everywhere(), VerticalGradient(0, 256, top, bottom));
    return std::move(canvas.image());
}

engine::Image ProgressBar(Vec2 size, Color top, Color bottom) {
    const int w = Px(size.x), h = Px(size.y);
    Canvas canvas(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The radius is half the height less the half-pixel inset, which makes both ends full half
    // circles.
    canvas.Fill(RoundedRect(0.5f, 0.5f, fw - 1, fh - 1, fh / 2 - 0.5f), VerticalGradient(0, fh, top, bottom));
    return std::move(canvas.image());
}

}  // namespace

// Pads the number to two digits: kind 1 gives "Sprites/Fruit01". RegisterPictures registers the
// faces under these same paths.
std::string FruitSpritePath(int kind) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Sprites/Fruit%02d", kind);
    return buf;
}

std::shared_ptr<const engine::Sprite> FruitSprite(int kind, const engine::GlyphSource* glyphs) {
    const int px = Px(kFruitFace);
    char name[16];
    std::snprintf(name, sizeof name, "Fruit%02d", kind);
    if (glyphs && kind >= 1 && kind <= kFruitKinds) {
        if (auto glyph = glyphs->Emoji(kFruitEmoji[static_cast<std::size_t>(kind - 1)], px); glyph && glyph->width > 0) {
            Canvas canvas(px, px);
            // Keep the glyph's proportions inside the cell, with a small margin.
            const float fit = 0.9f * static_cast<float>(px) / static_cast<float>(std::max(glyph->width, glyph->height));
            const float w = static_cast<float>(glyph->width) * fit, h = static_cast<float>(glyph->height) * fit;
            canvas.Blit(*glyph, (static_cast<float>(px) - w) / 2, (static_cast<float>(px) - h) / 2, w, h);
            return MakeSprite(name, {kFruitFace, kFruitFace}, std::move(canvas.image()));
        }
    }
    return MakeSprite(name, {kFruitFace, kFruitFace}, ShapeFace(kind, px));
}

std::shared_ptr<const engine::Sprite> PanelSprite(std::string name, Vec2 size, Color fill, Color border) {
    return MakeSprite(std::move(name), size, RoundedPanel(kDensity, size, 0.3f, 0.08f, Shade(fill, 1.08f), Shade(fill, 0.94f), border));
}

void RegisterPictures(engine::Engine& engine) {
    engine::Resources& res = engine.resources();
    // Each face is made once, from the emoji font where the front end has one; its key names
    // the font, so a face kept on disk from another font (or from none) is not shown.
    const engine::GlyphSource* glyphs = res.glyphs();
    const std::string fonts = glyphs ? glyphs->Identity() : "none";
    const int face = Px(kFruitFace);
    for (int kind = 1; kind <= kFruitKinds; ++kind) {
        auto make = [kind, glyphs] { return FruitSprite(kind, glyphs); };
        if (fonts.empty())  // glyphs of unknown make: nothing to tell a stale face by
            res.AddSprite(FruitSpritePath(kind), make);
        else
            res.AddSprite(FruitSpritePath(kind), PictureKey(face, face, fonts), make);
    }

    // A picture `w` by `h` pixels shown `size` world units large, drawn on first use.
    auto add = [&res](const std::string& name, Vec2 size, int w, int h, std::function<engine::Image()> draw) {
        res.AddSprite("Sprites/" + name, PictureKey(w, h), [name, size, draw = std::move(draw)] { return MakeSprite(name, size, draw()); });
    };
    auto addSized = [&add](const std::string& name, Vec2 size, std::function<engine::Image()> draw) {
        add(name, size, Px(size.x), Px(size.y), std::move(draw));
    };
    const int cell = Px(kBoardCell);
    constexpr Vec2 kCell{kBoardCell, kBoardCell}, kFace{kFruitFace, kFruitFace};
    const Color light = Color::Hex(0xfff3d6), dark = Color::Hex(0xf3dcae);
    add("BackSeg1", kCell, cell, cell, [=] { return Tile(cell, light, Shade(light, 0.95f), 0.12f); });
    add("BackSeg2", kCell, cell, cell, [=] { return Tile(cell, dark, Shade(dark, 0.95f), 0.12f); });
    add("BackSeg1Grass", kCell, cell, cell, [=] { return GrassTile(cell, Color::Hex(0xc5e1a5)); });
    add("BackSeg2Grass", kCell, cell, cell, [=] { return GrassTile(cell, Color::Hex(0xaed581)); });
    add("Stake", kCell, cell, cell, [=] { return StakeTile(cell); });
    add("Ice", kFace, face, face, [=] { return IceTile(face); });
    add("HiddenCover", kFace, face, face, [=] { return HiddenCover(face); });

    add("Star", {1, 1}, cell, cell, [=] { return StarPicture(cell, true); });
    add("StarEmpty", {1, 1}, cell, cell, [=] { return StarPicture(cell, false); });
    add("Coin", {0.8f, 0.8f}, Px(0.8f), Px(0.8f), [] { return CoinPicture(Px(0.8f)); });
    auto panel = [&res](const std::string& name, Vec2 size, Color fill, Color border) {
        res.AddSprite("Sprites/" + name, PictureKey(Px(size.x), Px(size.y)), [=] { return PanelSprite(name, size, fill, border); });
    };
    panel("Panel", {8, 6}, Color::Hex(0xfff8e7), Color::Hex(0xc98b4a));
    // The notices wear the game's cream card with its wooden rim, like its own panels.
    panel("DialogPanel", {9, 6}, Color::Hex(0xfff8e7), Color::Hex(0xc98b4a));
    // The keyboard's focus on a dialog button: a golden glow and ring round a 3 by 1.2 button,
    // drawn under it.
    addSized("DialogFocus", {3.5f, 1.7f}, [] {
        const Vec2 size{3.5f, 1.7f};
        Canvas canvas(Px(size.x), Px(size.y));
        const float w = static_cast<float>(Px(size.x)), h = static_cast<float>(Px(size.y)), line = h * 0.07f;
        const auto ring = RoundedRect(line, line, w - 2 * line, h - 2 * line, h * 0.4f);
        canvas.Fill(ring, Color{1, 0.85f, 0.3f, 0.45f});
        canvas.Outline(ring, line, Color::Hex(0xffc107));
        return std::move(canvas.image());
    });
    addSized("Toolbar", {11.25f, 1.6f},
             [] { return RoundedPanel(kDensity, {11.25f, 1.6f}, 0.2f, 0.05f, Color::Hex(0x6d4c41), Color::Hex(0x4e342e), Color::Hex(0x3e2723)); });
    auto button = [&addSized](const std::string& name, Vec2 size, Color base) { addSized(name, size, [=] { return Button(size, base); }); };
    button("ButtonGreen", {3, 1.2f}, Color::Hex(0x43a047));
    button("ButtonOrange", {3, 1.2f}, Color::Hex(0xfb8c00));
    button("ButtonBlue", {3, 1.2f}, Color::Hex(0x1e88e5));
    button("ButtonRound", {1.4f, 1.4f}, Color::Hex(0xe53935));
    add("Background", {11.25f, 20}, 8, 256, [] { return Gradient(Color::Hex(0x81d4fa), Color::Hex(0xfff59d)); });
    addSized("ProgressBack", {6, 0.5f}, [] { return ProgressBar({6, 0.5f}, Color::Hex(0x5d4037), Color::Hex(0x795548)); });
    addSized("ProgressFill", {6, 0.5f}, [] { return ProgressBar({6, 0.5f}, Color::Hex(0xaeea00), Color::Hex(0x64dd17)); });
    // A plain square for tinted strips and shades (dialog backdrops, the banner strip): 64 bytes,
    // nothing to draw or to keep on disk.
    res.AddSprite("Sprites/White", MakeSprite("White", {1, 1}, engine::Image(4, 4, 0xffffffffu)));
}

}  // namespace orchard::art
