/*
 * Paints the store's and the check-in's pictures in code and registers them as sprites.
 * RegisterStoreArt gives Add a name, a size in world units and a closure; Add stores a second
 * closure that runs the painter and wraps its image in a sprite. A painter turns its size into
 * pixels with Px, opens a Canvas that big and lays shapes from back to front, so the order of the
 * Fill and Outline calls decides what covers what. Pictures with coins go through Pile, which
 * draws flat stacks, standing coins and sparkles.
 */
#include "scenes/art/StoreArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "scenes/art/Draw.h"
#include "scenes/art/Keys.h"

namespace orchard::art {

namespace {

using namespace draw;

constexpr Density kDensity{96, 2};
// For lengths that should look alike in pictures of different sizes, such as corner radii and
// rims. Lengths written as a share of fw, fh or p grow with their picture instead.
constexpr float kPixelsPerUnit = kDensity.ppu;

const Color kGoldLight = Color::Hex(0xfff1a8);
const Color kGold = Color::Hex(0xffc928);
const Color kGoldEdge = Color::Hex(0xe59a12);
const Color kGoldDeep = Color::Hex(0xa85f06);

int Px(float units) { return kDensity.Px(units); }

// A coin standing up, face on, its rim showing to the lower right.
void UprightCoin(Canvas& c, float cx, float cy, float r) {
    // The rim is a whole disc set off to the right and down; the face painted next hides all but a
    // crescent. With r = 100 the offset is 9 and 7 pixels.
    c.Fill(Circle(cx + r * 0.09f, cy + r * 0.07f, r), kGoldDeep);
    c.Fill(Circle(cx, cy, r), VerticalGradient(cy - r, cy + r, kGoldLight, kGoldEdge));
    c.Outline(Circle(cx, cy, r * 0.76f), r * 0.08f, Shade(kGoldEdge, 0.85f));
    // Runs from darker to lighter, against the lighter-to-darker disc under it, so the middle
    // looks sunk. The span is the whole coin's, so this smaller disc shows only the part from 15%
    // to 85% of it.
    c.Fill(Circle(cx, cy, r * 0.7f), VerticalGradient(cy - r, cy + r, kGold, kGoldLight));
    const Canvas::Distance star = Star(cx, cy + r * 0.03f, r * 0.42f, r * 0.18f, 5);
    // Asking the star's distance at a point moved left and up shifts the shape right and down,
    // which gives its shadow. The lambda holds `star` by reference, so it must not be kept beyond
    // this function.
    c.Fill([&star, r](float x, float y) { return star(x - r * 0.04f, y - r * 0.05f); }, Color{0.66f, 0.37f, 0.02f, 0.55f});
    c.Fill(star, Color::Hex(0xfff8d8));
    c.Fill(Ellipse(cx - r * 0.38f, cy - r * 0.45f, r * 0.22f, r * 0.12f), Color{1, 1, 1, 0.6f});
}

// A stack of `n` coins lying flat, seen from a little above; `bottom` is the lowest coin's face.
void CoinStack(Canvas& c, float cx, float bottom, float r, int n) {
    // The face is a circle flattened to 42% of its height, and each coin lifts the next by
    // `thick`. With r = 100 that is a half height of 42 and a step of 24.
    const float ry = r * 0.42f, thick = r * 0.24f;
    for (int i = 0; i < n; ++i) {
        // Coins are painted from the lowest up, so each hides most of the face below it. With
        // bottom = 200, r = 100 and n = 3 the faces lie at 200, 176 and 152.
        const float cy = bottom - thick * static_cast<float>(i);
        // The coin's side: the ellipse of its underside joined to the straight strip above it. The
        // strip's upper edge is covered by the face painted last.
        const Canvas::Distance edge = Union(Ellipse(cx, cy + thick, r, ry),
                                            Polygon({{cx - r, cy}, {cx + r, cy}, {cx + r, cy + thick}, {cx - r, cy + thick}}));
        c.Fill(edge, [=](float x, float) {
            // t runs from 0 at the left edge to 1 at the right. The mix is lightest at t = 0.35
            // with 0.25 of the deep gold, and reaches about 0.51 at the left edge and 0.74 at the
            // right, so the light seems to come from the left.
            const float t = std::clamp((x - (cx - r)) / (2 * r), 0.0f, 1.0f);
            return engine::Mix(kGoldEdge, kGoldDeep, 0.25f + 0.75f * std::abs(t - 0.35f));
        });
        c.Outline(Ellipse(cx, cy + thick, r, ry), std::max(1.0f, r * 0.03f), Color{0.45f, 0.22f, 0.0f, 0.45f});
        c.Fill(Ellipse(cx, cy, r, ry), VerticalGradient(cy - ry, cy + ry, kGoldLight, kGold));
    }
    // Only the topmost face gets a ring and a star, since the others are mostly hidden. This needs
    // n of at least 1; Pile sends a coin here only when its stack is not 0.
    const float top = bottom - thick * static_cast<float>(n - 1);
    c.Outline(Ellipse(cx, top, r * 0.72f, ry * 0.72f), std::max(1.0f, r * 0.06f), Shade(kGoldEdge, 0.9f));
    c.Fill(Star(cx, top, r * 0.28f, r * 0.12f, 5, 0), Color{1, 0.97f, 0.85f, 0.9f});
}

void Sparkle(Canvas& c, float cx, float cy, float r) {
    // The glow has no outline of its own: the shape is the whole canvas, and the extent comes from
    // the Glow paint. The star goes on top so that it stays crisp.
    c.Fill(Everywhere(), Glow(cx, cy, r * 1.6f, Color{1, 1, 0.8f, 0.6f}));
    c.Fill(Star(cx, cy, r, r * 0.22f, 4), Color::White());
}

// A pile of coins in the box (x, y, w, h): bigger piles for bigger packs.
struct Coin {
    float x, y, r;   // in parts of the box's height (x from its left, y from its top)
    int stack;       // 0: standing up; else coins in the stack
};

// Positions and radii are all scaled by h, so a pile keeps its proportions whatever the box's
// width, and an x above 1 is fine in a wide box. `coins` must not be empty, because the shadow is
// measured from them.
void Pile(Canvas& c, float x, float y, float h, const std::vector<Coin>& coins, const std::vector<Vec2>& sparkles) {
    // A shadow on the ground first, then the coins from the back (top) to the front (bottom).
    float left = 1e9f, right = -1e9f, ground = 0;
    // Finds the pile's extent for the shadow. In the small pile left is 0.42 - 0.2 = 0.22, right
    // is 0.74 + 0.19 = 0.93 and ground is 0.74 + 0.1 = 0.84. A flat stack counts only half its
    // radius downwards because it is seen foreshortened.
    for (const Coin& k : coins) {
        left = std::min(left, k.x - k.r);
        right = std::max(right, k.x + k.r);
        ground = std::max(ground, k.y + (k.stack ? k.r * 0.5f : k.r));
    }
    c.Fill(Ellipse(x + (left + right) / 2 * h, y + ground * h, (right - left) / 2 * h * 1.05f, h * 0.07f), Color{0.25f, 0.1f, 0, 0.25f});
    // Sorts a copy, as the lists are shared constants. A larger y is nearer the viewer and must be
    // painted later; the stable sort keeps the list's order for equal y, so the overlap is
    // predictable.
    std::vector<Coin> order = coins;
    std::stable_sort(order.begin(), order.end(), [](const Coin& a, const Coin& b) { return a.y < b.y; });
    for (const Coin& k : order) {
        if (k.stack) CoinStack(c, x + k.x * h, y + k.y * h, k.r * h, k.stack);
        else UprightCoin(c, x + k.x * h, y + k.y * h, k.r * h);
    }
    for (Vec2 s : sparkles) Sparkle(c, x + s.x * h, y + s.y * h, h * 0.07f);
}

// Sizes 0 and 1 have their own piles and any other value gets the large one. The lists are static,
// so the returned reference stays valid.
const std::vector<Coin>& PileOf(int size) {
    static const std::vector<Coin> small = {{0.42f, 0.74f, 0.2f, 3}, {0.74f, 0.6f, 0.19f, 0}};
    static const std::vector<Coin> medium = {{0.3f, 0.58f, 0.16f, 5}, {0.62f, 0.66f, 0.16f, 7}, {0.9f, 0.7f, 0.15f, 3},
                                             {0.5f, 0.68f, 0.17f, 0}};
    static const std::vector<Coin> large = {{0.22f, 0.72f, 0.15f, 4},  {0.48f, 0.56f, 0.15f, 8}, {0.76f, 0.6f, 0.15f, 9},
                                            {1.02f, 0.7f, 0.15f, 5},   {0.62f, 0.82f, 0.14f, 2}, {0.3f, 0.66f, 0.16f, 0},
                                            {0.94f, 0.62f, 0.16f, 0}};
    return size == 0 ? small : size == 1 ? medium : large;
}

// Uses the same sizes as PileOf. Size 0 gives an empty list, which DayCoins also uses to ask for
// no sparkles.
const std::vector<Vec2>& SparklesOf(int size) {
    static const std::vector<Vec2> none;
    static const std::vector<Vec2> few = {{0.86f, 0.18f}};
    static const std::vector<Vec2> many = {{0.2f, 0.12f}, {0.86f, 0.1f}, {1.12f, 0.3f}};
    return size == 0 ? none : size == 1 ? few : many;
}

// A card of one pack: its pile of coins on the left, a buy button drawn on the right.
engine::Image PackCard(int size) {
    const int w = Px(kPackCard.x), h = Px(kPackCard.y);
    Canvas c(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), r = fh * 0.18f;
    static const unsigned kTints[] = {0xffe3b3, 0xffc9a8, 0xe9c6ff};
    // `size` indexes the table directly, so it must be 0, 1 or 2; there is no fallback here as
    // there is in PileOf.
    const Color base = Color::Hex(kTints[size]);
    c.Fill(RoundedRect(4, 10, fw - 8, fh - 12, r), Color{0.3f, 0.12f, 0, 0.28f});
    const Canvas::Distance body = RoundedRect(3, 3, fw - 6, fh - 12, r);
    c.Fill(body, VerticalGradient(0, fh, Shade(base, 1.25f), Shade(base, 0.93f)));
    // A pale tray behind the coins, from 0.08 to 1.33 of the card's height. The large pile ends at
    // 0.06 + 0.94 * 1.17, about 1.16, so it stays inside; a wider pile needs a wider tray.
    c.Fill(RoundedRect(fh * 0.08f, fh * 0.08f, fh * 1.25f, fh - fh * 0.2f, r * 0.8f), Color{1, 1, 1, 0.5f});
    c.Outline(body, fh * 0.025f, Shade(base, 0.55f));
    Pile(c, fh * 0.06f, fh * 0.0f, fh * 0.94f, PileOf(size), SparklesOf(size));
    // The buy button: green, with a light rim and a shine.
    const float bw = fw * 0.26f, bh = fh * 0.4f, bx = fw - bw - fh * 0.14f, by = (fh - 9 - bh) / 2;
    // The same pill a tenth of its height lower, in dark green. The bright one painted over it
    // leaves a lip at the bottom that makes the button look raised.
    c.Fill(RoundedRect(bx, by + bh * 0.1f, bw, bh, bh / 2), Color::Hex(0x1d7a3a));
    const Canvas::Distance pill = RoundedRect(bx, by, bw, bh, bh / 2);
    c.Fill(pill, VerticalGradient(by, by + bh, Color::Hex(0x7be08a), Color::Hex(0x2faa4f)));
    c.Outline(pill, fh * 0.015f, Color{1, 1, 1, 0.6f});
    c.Fill(RoundedRect(bx + bh * 0.3f, by + bh * 0.1f, bw - bh * 0.6f, bh * 0.28f, bh * 0.14f), Color{1, 1, 1, 0.35f});
    return std::move(c.image());
}

// The store's page: a warm panel with a gold rim and a soft light along the top.
engine::Image Panel(Vec2 size, Color top, Color bottom) {
    const int w = Px(size.x), h = Px(size.y);
    Canvas c(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), r = kPixelsPerUnit * 0.55f, b = kPixelsPerUnit * 0.16f;
    c.Fill(RoundedRect(6, 14, fw - 12, fh - 16, r), Color{0, 0, 0, 0.35f});
    c.Fill(RoundedRect(2, 2, fw - 4, fh - 14, r), VerticalGradient(0, fh, Color::Hex(0xf7b733), Color::Hex(0xb8641e)));
    // Inset so that the gold rim is equally wide all round. The gold ends at fh - 12 and this
    // shape at fh - 10 - b, which leaves b - 2 pixels at the bottom, the same as at the sides and
    // top. The radius shrinks by b so that the corners follow the rim's.
    const Canvas::Distance inner = RoundedRect(b, b, fw - 2 * b, fh - 14 - 2 * b + 4, r - b);
    c.Fill(inner, VerticalGradient(0, fh, top, bottom));
    c.Outline(RoundedRect(b * 1.6f, b * 1.6f, fw - 3.2f * b, fh - 14 - 3.2f * b + 4, r - b * 1.6f), 2, Color{1, 1, 1, 0.7f});
    c.Fill(Everywhere(), Glow(fw / 2, fh * 0.02f, fw * 0.55f, Color{1, 1, 1, 0.35f}));
    return std::move(c.image());
}

// A red title ribbon with folded tails.
engine::Image Ribbon(Vec2 size) {
    const int w = Px(size.x), h = Px(size.y);
    Canvas c(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The tails hang lower than the band by `drop`. Their lowest point is 0.78 + 0.2 = 0.98 of the
    // height, so raising either share much would cut them off.
    const float top = fh * 0.08f, bottom = fh * 0.78f, tail = fw * 0.14f, drop = fh * 0.2f;
    const Color red = Color::Hex(0xe8433f);
    for (int side = 0; side < 2; ++side) {
        // One set of points serves both ends: side 0 starts at the left edge and grows rightwards,
        // side 1 starts at the right edge and grows leftwards through the negative s.
        const float s = side ? -1.0f : 1.0f, x0 = side ? fw : 0.0f;
        // The inner edge reaches 1.3 tails in, under the band that starts at 1 tail, so no gap
        // shows between them. The last point, at 0.45 tails, cuts the notch. With fw = 100 these
        // are 18.2, 14 and 6.3 pixels.
        const Canvas::Distance t = Polygon({{x0, top + drop}, {x0 + s * tail * 1.3f, top + drop}, {x0 + s * tail * 1.3f, bottom + drop},
                                            {x0, bottom + drop}, {x0 + s * tail * 0.45f, (top + bottom) / 2 + drop}});
        c.Fill(t, Shade(red, 0.62f));
        // A darker triangle joins the band's lower edge to the tail's, as if the ribbon folded
        // back behind itself.
        c.Fill(Polygon({{x0 + s * tail, bottom}, {x0 + s * tail * 1.3f, bottom + drop}, {x0 + s * tail * 1.3f, bottom}}), Shade(red, 0.4f));
    }
    const Canvas::Distance band = RoundedRect(tail, top, fw - 2 * tail, bottom - top, fh * 0.12f);
    // The band's shadow has to come after the tails, to fall on them, and before the band, which
    // covers most of it.
    c.Fill(RoundedRect(tail, top + fh * 0.06f, fw - 2 * tail, bottom - top, fh * 0.12f), Color{0.3f, 0, 0, 0.3f});
    c.Fill(band, VerticalGradient(top, bottom, Shade(red, 1.3f), Shade(red, 0.85f)));
    c.Outline(RoundedRect(tail + fh * 0.1f, top + fh * 0.1f, fw - 2 * tail - fh * 0.2f, bottom - top - fh * 0.2f, fh * 0.06f), 2,
              Color{1, 0.9f, 0.7f, 0.7f});
    c.Fill(RoundedRect(tail + fh * 0.2f, top + fh * 0.05f, fw - 2 * tail - fh * 0.4f, fh * 0.18f, fh * 0.09f), Color{1, 1, 1, 0.25f});
    return std::move(c.image());
}

// A dark pill that holds the balance.
engine::Image Well(Vec2 size) {
    const int w = Px(size.x), h = Px(size.y);
    Canvas c(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The radius is half of the inset height, (fh - 2) / 2, which makes the ends full half
    // circles. The outline below keeps the same relation with its own inset.
    c.Fill(RoundedRect(1, 1, fw - 2, fh - 2, fh / 2 - 1), VerticalGradient(0, fh, Color::Hex(0x5a2e12, 0.92f), Color::Hex(0x7b4420, 0.85f)));
    c.Outline(RoundedRect(1.5f, 1.5f, fw - 3, fh - 3, fh / 2 - 1.5f), 2, Color{1, 0.85f, 0.5f, 0.6f});
    return std::move(c.image());
}

// A small tag for a pack: "popular" in red, "best value" in violet.
engine::Image Tag(Vec2 size, Color base) {
    const int w = Px(size.x), h = Px(size.y);
    Canvas c(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // Six corners: the left end comes to a point at half height and the right end is notched
    // inwards. The 1 pixel margins keep the shape off the picture's edge.
    const Canvas::Distance tag = Polygon({{fh * 0.3f, 1}, {fw - 1, 1}, {fw - fh * 0.22f, fh / 2}, {fw - 1, fh - 1}, {fh * 0.3f, fh - 1}, {1, fh / 2}});
    c.Fill(tag, VerticalGradient(0, fh, Shade(base, 1.3f), Shade(base, 0.85f)));
    c.Outline(tag, 2, Color{1, 1, 1, 0.75f});
    c.Fill(Circle(fh * 0.42f, fh / 2, fh * 0.09f), Color{1, 1, 1, 0.85f});
    return std::move(c.image());
}

// The round button that leads home.
engine::Image HomeButton(float units) {
    const int px = Px(units);
    Canvas c(px, px);
    const float p = static_cast<float>(px), m = p / 2;
    const Color base = Color::Hex(0xff8a2a);
    RaisedDisc(c, {.drop = 0.035f, .rimRadius = 0.46f, .faceRadius = 0.46f, .ringRadius = 0.42f, .ringWidth = 0.03f,
                   .rim = Shade(base, 0.5f), .faceTop = Shade(base, 1.35f), .faceBottom = base, .ring = Color{1, 1, 1, 0.55f}});
    // The roof's base at 0.47 overlaps the walls' top at 0.44, so the union has no seam.
    const Canvas::Distance roof = Polygon({{m, p * 0.24f}, {p * 0.75f, p * 0.47f}, {p * 0.25f, p * 0.47f}});
    // The door is cut from 0.56 down to 0.76, past the walls' end at 0.74, so it opens through the
    // bottom edge and the button's face shows in it.
    const Canvas::Distance body = engine::Subtract(RoundedRect(p * 0.32f, p * 0.44f, p * 0.36f, p * 0.3f, p * 0.03f),
                                                   RoundedRect(m - p * 0.06f, p * 0.56f, p * 0.12f, p * 0.2f, p * 0.03f));
    const Canvas::Distance house = Union(roof, body);
    c.Fill([&house, p](float x, float y) { return house(x, y - p * 0.025f); }, Color{0.45f, 0.2f, 0, 0.4f});
    c.Fill(house, Color::White());
    return std::move(c.image());
}

// A day of the check-in ladder: a card with a coloured band for its name.
engine::Image DayCell(Vec2 size, Color band) {
    const int w = Px(size.x), h = Px(size.y);
    Canvas c(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), r = kPixelsPerUnit * 0.22f;
    c.Fill(RoundedRect(3, 8, fw - 6, fh - 9, r), Color{0.3f, 0.12f, 0, 0.25f});
    const Canvas::Distance body = RoundedRect(2, 2, fw - 4, fh - 9, r);
    c.Fill(body, VerticalGradient(0, fh, Color::Hex(0xfffaf0), Color::Hex(0xffe9c4)));
    const float bandH = fh * 0.27f;
    c.Fill(RoundedRect(2, 2, fw - 4, bandH, r), VerticalGradient(0, bandH, Shade(band, 1.2f), band));
    // Squares off the band's lower corners, which the rounded shape above leaves round. Both end
    // at bandH + 2 and share one gradient span, so the join can't be seen.
    c.Fill(RoundedRect(2, bandH * 0.6f, fw - 4, bandH * 0.4f + 2, 1), VerticalGradient(0, bandH, Shade(band, 1.2f), band));
    c.Outline(body, 2.5f, Shade(band, 0.7f));
    return std::move(c.image());
}

// The offered day's button over its cell: a warm glow round the cell and a green pill across
// its lower edge.
engine::Image DayPick(Vec2 cell) {
    // Must match kPick and kBigPick in RegisterStoreArt: the sprite gets its world size from
    // there, while the image is sized here.
    const Vec2 size{cell.x + 2 * kDayPickRim, cell.y + 2 * kDayPickRim + kDayPickBelow};
    const int w = Px(size.x), h = Px(size.y);
    Canvas c(w, h);
    const float fw = static_cast<float>(w), rim = kDayPickRim * kPixelsPerUnit;
    // The frame leaves out kDayPickBelow, which is room for the pill only. For a normal day the
    // frame is 3.36 units high in a picture of 3.76.
    const float frameH = (cell.y + 2 * kDayPickRim) * kPixelsPerUnit, r = kPixelsPerUnit * 0.3f;
    for (int i = 0; i < 4; ++i) {
        // Four rings step inwards at 0.15, 0.37, 0.59 and 0.81 of the rim while their alpha rises
        // from 0.22 to 0.70, so the glow gets stronger towards the cell.
        const float inset = rim * (0.15f + 0.22f * static_cast<float>(i));
        c.Outline(RoundedRect(inset, inset, fw - 2 * inset, frameH - 2 * inset, r), rim * 0.4f,
                  Color{1, 0.85f, 0.2f, 0.22f + 0.16f * static_cast<float>(i)});
    }
    // The 7 pixels match DayCell, whose body ends 7 pixels above its picture's lower edge to leave
    // room for its shadow. Change both together.
    c.Outline(RoundedRect(rim, rim, fw - 2 * rim, frameH - 2 * rim - 7, r * 0.75f), rim * 0.38f, Color::Hex(0xffb300));
    // The cap gives both cell sizes the same pill: 0.72 of 2.66 units is about 1.92, just over
    // 1.9, and the big cell's share is far over. py centres the pill on the cell's lower edge.
    const float pw = std::min(fw * 0.72f, kPixelsPerUnit * 1.9f), ph = kPixelsPerUnit * 0.62f, px = (fw - pw) / 2,
                py = frameH - rim - ph / 2;
    c.Fill(RoundedRect(px, py + ph * 0.12f, pw, ph, ph / 2), Color::Hex(0x1d7a3a));
    const Canvas::Distance pill = RoundedRect(px, py, pw, ph, ph / 2);
    c.Fill(pill, VerticalGradient(py, py + ph, Color::Hex(0x7be08a), Color::Hex(0x2faa4f)));
    c.Outline(pill, 2, Color{1, 1, 1, 0.7f});
    c.Fill(RoundedRect(px + ph * 0.3f, py + ph * 0.1f, pw - ph * 0.6f, ph * 0.26f, ph * 0.13f), Color{1, 1, 1, 0.3f});
    return std::move(c.image());
}

// A collected day's tick, stamped on its cell.
engine::Image Tick(float units) {
    const int px = Px(units);
    Canvas c(px, px);
    const float p = static_cast<float>(px);
    RaisedDisc(c, {.drop = 0.03f, .rimRadius = 0.44f, .faceRadius = 0.44f, .ringRadius = 0.4f, .ringWidth = 0.03f,
                   .rim = Color{0.05f, 0.3f, 0.1f, 0.4f}, .faceTop = Color::Hex(0x5fd47a), .faceBottom = Color::Hex(0x1f9a46),
                   .ring = Color{1, 1, 1, 0.8f}});
    // Two strokes that share the point (0.44, 0.68), so the tick has no break at its corner.
    c.Fill(Union(Segment({p * 0.28f, p * 0.52f}, {p * 0.44f, p * 0.68f}, p * 0.06f), Segment({p * 0.44f, p * 0.68f}, {p * 0.73f, p * 0.34f}, p * 0.06f)),
           Color::White());
    return std::move(c.image());
}

engine::Image CoinIcon(float units) {
    const int px = Px(units);
    Canvas c(px, px);
    const float p = static_cast<float>(px);
    // Set a little up and to the left to make room for the rim: the face ends at 0.89 of the width
    // and the rim at about 0.93.
    UprightCoin(c, p * 0.47f, p * 0.47f, p * 0.42f);
    return std::move(c.image());
}

// The coins of a ladder day: a pile that grows up the ladder.
engine::Image DayCoins(Vec2 size, int pile) {
    const int w = Px(size.x), h = Px(size.y);
    Canvas c(w, h);
    const float fh = static_cast<float>(h), fw = static_cast<float>(w);
    static const std::vector<Coin> one = {{0.5f, 0.7f, 0.26f, 2}};
    static const std::vector<Coin> two = {{0.36f, 0.68f, 0.23f, 3}, {0.76f, 0.74f, 0.23f, 2}};
    static const std::vector<Coin> three = {{0.34f, 0.6f, 0.22f, 5}, {0.74f, 0.7f, 0.23f, 3}, {0.58f, 0.62f, 0.25f, 0}};
    // Piles 0 to 2 have their own lists; pile 3, used for the big day, borrows the store's large
    // one.
    const std::vector<Coin>& coins = pile == 0 ? one : pile == 1 ? two : pile == 2 ? three : PileOf(2);
    // Centre the pile across the picture.
    float left = 1e9f, right = -1e9f;
    for (const Coin& k : coins) {
        left = std::min(left, k.x - k.r);
        right = std::max(right, k.x + k.r);
    }
    // Puts the middle of the coins' extent at the middle of the picture. For pile 0 the extent is
    // 0.24 to 0.76, so x is (1.9 - 1.25) / 2 = 0.325 units, in pixels.
    const float x = (fw - (left + right) * fh) / 2;
    Pile(c, x, 0, fh, coins, pile == 3 ? SparklesOf(2) : SparklesOf(0));
    return std::move(c.image());
}

// `size` sets the sprite's world size but is not passed to `draw`, so the painter must use the
// same one. The closure keeps its own copies of everything, because it runs after this call has
// returned.
void Add(engine::Resources& res, const std::string& name, Vec2 size, std::function<engine::Image()> draw) {
    res.AddSprite("Store/" + name, PictureKey(Px(size.x), Px(size.y)),
                  [name, size, draw = std::move(draw)] { return MakeSprite(name, size, draw()); });
}

}  // namespace

void RegisterStoreArt(engine::Engine& engine) {
    engine::Resources& res = engine.resources();
    Add(res, "Panel", kStorePanel, [] { return Panel(kStorePanel, Color::Hex(0xfff8e6), Color::Hex(0xffe2b0)); });
    Add(res, "CheckInPanel", kCheckInPanel, [] { return Panel(kCheckInPanel, Color::Hex(0xfff8e6), Color::Hex(0xffdcae)); });
    // Static: the pictures are drawn later, by lambdas that capture nothing.
    static constexpr Vec2 kRibbon{8.2f, 1.9f};
    Add(res, "Ribbon", kRibbon, [] { return Ribbon(kRibbon); });
    static constexpr Vec2 kWell{5.8f, 1.2f};
    Add(res, "Balance", kWell, [] { return Well(kWell); });
    Add(res, "Coin", {1, 1}, [] { return CoinIcon(1); });
    // `size` is captured by value since the loop is over when the card is drawn. Sizes 0 to 2
    // become "Pack1" to "Pack3".
    for (int size = 0; size < 3; ++size) Add(res, "Pack" + std::to_string(size + 1), kPackCard, [size] { return PackCard(size); });
    static constexpr Vec2 kTag{2.4f, 0.72f};
    Add(res, "TagHot", kTag, [] { return Tag(kTag, Color::Hex(0xf0443c)); });
    Add(res, "TagBest", kTag, [] { return Tag(kTag, Color::Hex(0x8c4fe0)); });
    Add(res, "Home", {1.6f, 1.6f}, [] { return HomeButton(1.6f); });

    Add(res, "Day", kDayCell, [] { return DayCell(kDayCell, Color::Hex(0xff9f43)); });
    Add(res, "BigDay", kBigDayCell, [] { return DayCell(kBigDayCell, Color::Hex(0xe8433f)); });
    // These need not be static like the sizes around them: they are only passed to Add, and the
    // lambdas name the cell's size instead. kPick comes to 2.66 by 3.76 units.
    constexpr Vec2 kPick{kDayCell.x + 2 * kDayPickRim, kDayCell.y + 2 * kDayPickRim + kDayPickBelow};
    constexpr Vec2 kBigPick{kBigDayCell.x + 2 * kDayPickRim, kBigDayCell.y + 2 * kDayPickRim + kDayPickBelow};
    Add(res, "DayPick", kPick, [] { return DayPick(kDayCell); });
    Add(res, "BigDayPick", kBigPick, [] { return DayPick(kBigDayCell); });
    Add(res, "Tick", {1.0f, 1.0f}, [] { return Tick(1.0f); });
    static constexpr Vec2 kDayCoins{1.9f, 1.25f};
    for (int pile = 0; pile < 3; ++pile)
        Add(res, "DayCoins" + std::to_string(pile + 1), kDayCoins, [pile] { return DayCoins(kDayCoins, pile); });
    static constexpr Vec2 kBigCoins{3.6f, 1.4f};
    Add(res, "BigDayCoins", kBigCoins, [] { return DayCoins(kBigCoins, 3); });
}

}  // namespace orchard::art
