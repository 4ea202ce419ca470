/*
 * Draws the pictures of the menu and level pages, from scenery and cards to icon buttons and
 * locks, entirely in code. Entries pairs each resource path with a function that draws it;
 * RegisterShellArt wraps these in closures that go through Once, whose static map keeps the
 * finished sprites for all engines of a run. FocusRing adds its outlines on demand by the same
 * route. A drawing function builds a Pic from a size in units, converts lengths to pixels, paints
 * from back to front and ends with Finish.
 */
#include "scenes/art/ShellArt.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "scenes/art/Keys.h"
#include "scenes/art/Draw.h"

namespace orchard::art {

namespace {

using namespace draw;
using Sprite = std::shared_ptr<const engine::Sprite>;

constexpr float kPi = std::numbers::pi_v<float>;
// Cards carry a margin for their shadow; the sizes above are their faces.
constexpr float kPad = 0.16f;

// Adds the margin on both sides, so a face of 2 by 1 gets a picture of 2.32 by 1.32. What is drawn
// on the face therefore has to start at kPad, not at zero.
Vec2 Padded(Vec2 size) { return {size.x + 2 * kPad, size.y + 2 * kPad}; }

// An icon drawn in its own square: (u, v) from -1 to 1, v downward, `s` pixels per unit.
struct IconFrame {
    // The centre and the scale, both in canvas pixels. With cx = 50 and s = 20, u = -0.5 lands on
    // pixel 40.
    float cx, cy, s;
    Vec2 At(float u, float v) const { return {cx + u * s, cy + v * s}; }
    // Scales a length without adding the centre, for radii and widths; At is for points.
    float L(float units) const { return units * s; }
    // The engine:: prefix matters: inside this struct a bare Circle means this method, which would
    // call itself without end. The same holds for Ellipse.
    Canvas::Distance Circle(float u, float v, float r) const { return engine::Circle(cx + u * s, cy + v * s, r * s); }
    Canvas::Distance Ellipse(float u, float v, float rx, float ry) const { return engine::Ellipse(cx + u * s, cy + v * s, rx * s, ry * s); }
    // Takes two opposite corners, whereas RoundedRect wants a corner and a size. The first corner
    // must be the upper left one, or the width and height turn negative.
    Canvas::Distance Box(float u0, float v0, float u1, float v1, float r) const {
        return RoundedRect(cx + u0 * s, cy + v0 * s, (u1 - u0) * s, (v1 - v0) * s, r * s);
    }
    // hw is half the thickness, so 0.07 draws a stroke 0.14 units wide.
    Canvas::Distance Line(float u0, float v0, float u1, float v1, float hw) const { return Segment(At(u0, v0), At(u1, v1), hw * s); }
    Canvas::Distance Poly(std::initializer_list<Vec2> pts) const {
        std::vector<Vec2> out;
        for (Vec2 p : pts) out.push_back(At(p.x, p.y));
        return Polygon(std::move(out));
    }
};

const Color kIconInk = Color::White();

// Fills an icon's shape with its colour over a soft shadow, so it reads on any button.
void Ink(Pic& p, const Canvas::Distance& shape, Color c = kIconInk) {
    // The shadow falls on whatever is already painted, including earlier parts of the same icon.
    // Parts that should read as one piece have to be joined with Union before a single call.
    ShadowOf(p, shape, p.P(0.03f), p.P(0.04f), 0.35f);
    p.canvas.Fill(shape, c);
}

// A wedge opening to the right of (cx, cy): the part of a ring a sound wave shows.
Canvas::Distance RightWedge(float cx, float cy) {
    // Negative, and so inside, where x - cx is more than 0.85 times the height off the axis, which
    // opens about 50 degrees to either side. 1.31 is roughly sqrt(1 + 0.85^2) and keeps the value
    // close to a distance in pixels, so edges stay as sharp as those of other shapes.
    return [=](float x, float y) { return (std::abs(y - cy) * 0.85f - (x - cx)) / 1.31f; };
}

// r is the middle of the band: 0.36 with a half width of 0.075 covers 0.285 to 0.435. halfWidth
// must stay below r, or nothing is left to cut out.
Canvas::Distance Ring(float cx, float cy, float r, float halfWidth) {
    return Subtract(engine::Circle(cx, cy, r + halfWidth), engine::Circle(cx, cy, r - halfWidth));
}

void Speaker(Pic& p, const IconFrame& f, bool on) {
    Ink(p, f.Poly({{-0.72f, -0.26f}, {-0.38f, -0.26f}, {0.02f, -0.62f}, {0.02f, 0.62f}, {-0.38f, 0.26f}, {-0.72f, 0.26f}}));
    if (on) {
        // Ring and RightWedge work in pixels, so the centre goes through At and the radii through
        // L before they are used.
        const Vec2 c = f.At(0.08f, 0);
        Ink(p, Intersect(Ring(c.x, c.y, f.L(0.36f), f.L(0.075f)), RightWedge(c.x, c.y)));
        Ink(p, Intersect(Ring(c.x, c.y, f.L(0.64f), f.L(0.075f)), RightWedge(c.x, c.y)));
    } else {
        const Color cross = Color::Hex(0xff5252);
        // The two strokes are joined first, so that neither casts a shadow on the other where they
        // cross.
        const auto x = Union(f.Line(0.28f, -0.24f, 0.74f, 0.24f, 0.09f), f.Line(0.28f, 0.24f, 0.74f, -0.24f, 0.09f));
        Ink(p, x, cross);
    }
}

void Note(Pic& p, const IconFrame& f, bool on) {
    // Each stem overlaps the right edge of its head: the left head ends at -0.4 + 0.27 = -0.13,
    // within the stem's -0.23 to -0.09.
    auto note = Union(Union(f.Ellipse(-0.4f, 0.46f, 0.27f, 0.2f), f.Ellipse(0.44f, 0.32f, 0.27f, 0.2f)),
                      Union(f.Line(-0.16f, 0.42f, -0.16f, -0.5f, 0.07f), f.Line(0.68f, 0.28f, 0.68f, -0.66f, 0.07f)));
    // The beam's ends at -0.23 and 0.75 are the outer edges of the stems, -0.16 - 0.07 and 0.68 +
    // 0.07. Moving a stem means moving the beam as well.
    note = Union(note, f.Poly({{-0.23f, -0.52f}, {0.75f, -0.7f}, {0.75f, -0.44f}, {-0.23f, -0.26f}}));
    Ink(p, note);
    // Drawn after the note, so the red stroke lies across it and its shadow falls on the white.
    if (!on) Ink(p, f.Line(-0.78f, -0.78f, 0.78f, 0.78f, 0.1f), Color::Hex(0xff5252));
}

void CoinIcon(Pic& p, const IconFrame& f) {
    const auto coin = f.Circle(0, 0, 0.66f);
    // The coin needs a gradient and several colours, which Ink does not offer, so it casts its
    // shadow itself, once, for the outer disc.
    ShadowOf(p, coin, p.P(0.03f), p.P(0.04f), 0.35f);
    p.canvas.Fill(coin, VerticalGradient(f.cy - f.L(0.66f), f.cy + f.L(0.66f), Color::Hex(0xffe082), Color::Hex(0xf9a825)));
    p.canvas.Outline(f.Circle(0, 0, 0.5f), f.L(0.06f), Color::Hex(0xef8f00));
    p.canvas.Fill(Star(f.cx, f.cy, f.L(0.3f), f.L(0.13f), 5), Color::Hex(0xfff8e1));
}

void Question(Pic& p, const IconFrame& f) {
    const float cx = 0, cy = -0.22f, r = 0.36f, w = 0.12f;
    // The stem starts at cy + r = 0.14, exactly where the hook's arc ends.
    Canvas::Distance mark = f.Line(cx, cy + r, cx, 0.3f, w);
    const int steps = 12;
    for (int i = 0; i < steps; ++i) {
        auto at = [&](int j) {
            // Sweeps three quarters of a circle: j = 0 is the left end, 4 the top, 8 the right
            // side and 12 the bottom at -pi/2. The sine is subtracted because v grows downward.
            const float a = kPi * (1.0f - 1.5f * static_cast<float>(j) / steps);
            return Vec2{cx + r * std::cos(a), cy - r * std::sin(a)};
        };
        const Vec2 a = at(i), b = at(i + 1);
        // Neighbouring strokes share an end point, so the twelve straight pieces join into one
        // smooth curve.
        mark = Union(mark, f.Line(a.x, a.y, b.x, b.y, w));
    }
    mark = Union(mark, f.Circle(0, 0.62f, 0.13f));
    Ink(p, mark);
}

void Calendar(Pic& p, const IconFrame& f) {
    const auto page = f.Box(-0.68f, -0.5f, 0.68f, 0.7f, 0.16f);
    ShadowOf(p, page, p.P(0.03f), p.P(0.04f), 0.35f);
    p.canvas.Fill(page, Color::White());
    const float bandBottom = f.At(0, -0.16f).y;
    // The second shape is a half plane, negative above bandBottom. Intersecting it with the page
    // gives the red band the page's rounded upper corners.
    p.canvas.Fill(Intersect(page, [bandBottom](float, float y) { return y - bandBottom; }), Color::Hex(0xef5350));
    p.canvas.Fill(Union(f.Line(-0.34f, -0.7f, -0.34f, -0.38f, 0.07f), f.Line(0.34f, -0.7f, 0.34f, -0.38f, 0.07f)), Color::Hex(0x5d4037));
    // A tick in two strokes that meet at (-0.1, 0.46).
    p.canvas.Fill(Union(f.Line(-0.34f, 0.24f, -0.1f, 0.46f, 0.09f), f.Line(-0.1f, 0.46f, 0.36f, 0.0f, 0.09f)), Color::Hex(0x43a047));
}

void Gift(Pic& p, const IconFrame& f) {
    const auto box = f.Box(-0.6f, -0.06f, 0.6f, 0.7f, 0.08f);
    const auto lid = f.Box(-0.72f, -0.32f, 0.72f, 0.0f, 0.08f);
    // One shadow for box and lid together, cast before either is painted, so the lid leaves no
    // dark line on the box.
    ShadowOf(p, Union(box, lid), p.P(0.03f), p.P(0.04f), 0.35f);
    p.canvas.Fill(box, Color::Hex(0xffd54f));
    p.canvas.Fill(lid, Color::Hex(0xffca28));
    p.canvas.Fill(f.Box(-0.12f, -0.32f, 0.12f, 0.7f, 0.02f), Color::Hex(0xe53935));
    // The loops reach down to -0.48 + 0.16 = -0.32, the top of the lid, so the bow rests on it.
    p.canvas.Fill(Union(f.Ellipse(-0.28f, -0.48f, 0.26f, 0.16f), f.Ellipse(0.28f, -0.48f, 0.26f, 0.16f)), Color::Hex(0xe53935));
}

void Share(Pic& p, const IconFrame& f) {
    auto shape = Union(f.Line(0.42f, -0.46f, -0.42f, 0, 0.07f), f.Line(-0.42f, 0, 0.42f, 0.46f, 0.07f));
    shape = Union(shape, Union(f.Circle(0.42f, -0.46f, 0.2f), Union(f.Circle(-0.42f, 0, 0.2f), f.Circle(0.42f, 0.46f, 0.2f))));
    Ink(p, shape);
}

void BackArrow(Pic& p, const IconFrame& f) {
    Ink(p, f.Poly({{-0.72f, 0}, {-0.12f, -0.56f}, {-0.12f, -0.22f}, {0.68f, -0.22f}, {0.68f, 0.22f}, {-0.12f, 0.22f}, {-0.12f, 0.56f}}));
}

void Hexagons(Pic& p, const IconFrame& f) {
    // Subtracting the smaller hexagon leaves a frame from 0.5 to 0.7; the solid one inside stops
    // at 0.28, which keeps a clear gap between them.
    Ink(p, Subtract(RegularPolygon(f.cx, f.cy, f.L(0.7f), 6), RegularPolygon(f.cx, f.cy, f.L(0.5f), 6)));
    Ink(p, RegularPolygon(f.cx, f.cy, f.L(0.28f), 6));
}

void Squares(Pic& p, const IconFrame& f) {
    Canvas::Distance s = f.Box(-0.62f, -0.62f, -0.08f, -0.08f, 0.1f);
    s = Union(s, f.Box(0.08f, -0.62f, 0.62f, -0.08f, 0.1f));
    s = Union(s, f.Box(-0.62f, 0.08f, -0.08f, 0.62f, 0.1f));
    s = Union(s, f.Box(0.08f, 0.08f, 0.62f, 0.62f, 0.1f));
    Ink(p, s);
}

// A round button of `base` with its icon.
Sprite RoundButton(const std::string& name, Color base, const std::function<void(Pic&, const IconFrame&)>& icon) {
    Pic p({shell::kRoundButton, shell::kRoundButton});
    const float c = p.P(shell::kRoundButton / 2);
    RoundFace(p, c, c, c * 0.9f, base);
    // The icon sits slightly above the middle of the button. Its unit square reaches 0.52 * 1.41 =
    // 0.74 of c at the corners, inside the face's radius of 0.9.
    icon(p, IconFrame{c, c * 0.95f, c * 0.52f});
    return Finish(name, p);
}

Sprite CardPicture(const std::string& name, Vec2 face, float radius, Color top, Color bottom, Color rim,
                   const std::function<void(Pic&)>& extra = {}) {
    Pic p(Padded(face));
    Card(p, p.P(kPad), p.P(kPad), p.P(face.x), p.P(face.y), p.P(radius), top, bottom, rim);
    // extra paints over the finished card in pixels of the padded picture, so it has to add kPad
    // to its positions. It is empty by default, and calling an empty std::function would throw.
    if (extra) extra(p);
    return Finish(name, p);
}

// Scenery.

Sprite Sky() {
    // 8 by 256 pixels: the colour changes only from top to bottom, so a narrow strip can be
    // stretched across the screen without loss.
    Pic p({8 / 12.8f, 20}, 12.8f);
    const float h = static_cast<float>(p.canvas.height());
    p.canvas.Fill(Everywhere(), [h](float, float y) {
        const float t = y / h;
        // Both branches give the same pale blue at t = 0.55, so the two gradients meet without a
        // seam.
        return t < 0.55f ? Mix(Color::Hex(0x5ec2f0), Color::Hex(0xa9e3f8), t / 0.55f) : Mix(Color::Hex(0xa9e3f8), Color::Hex(0xfff1c1), (t - 0.55f) / 0.45f);
    });
    return Finish("ShellSky", p);
}

Sprite Sun() {
    Pic p({3.2f, 3.2f}, 40);
    const float c = p.P(1.6f);
    // The halo fades to alpha 0 in its own colour right at the disc's edge, so no rim shows. The
    // solid disc, 0.42 of the radius, has to come second to stay bright.
    p.canvas.Fill(engine::Circle(c, c, c), Radial(c, c, c, Color{1, 0.96f, 0.62f, 0.75f}, Color{1, 0.96f, 0.62f, 0}));
    p.canvas.Fill(engine::Circle(c, c, c * 0.42f), Radial(c, c, c * 0.42f, Color::Hex(0xfff59d), Color::Hex(0xffd54f)));
    return Finish("ShellSun", p);
}

Sprite Cloud() {
    Pic p({3.4f, 1.7f});
    const float u = p.ppu;
    Canvas::Distance cloud = engine::Circle(1.05f * u, 1.05f * u, 0.5f * u);
    cloud = Union(cloud, engine::Circle(1.75f * u, 0.78f * u, 0.62f * u));
    cloud = Union(cloud, engine::Circle(2.45f * u, 1.06f * u, 0.46f * u));
    // The bar gives the cloud its flat base: it ends at 1.53 units, close to the circles' lowest
    // points of 1.55 and 1.52, and fills the dips between them.
    cloud = Union(cloud, RoundedRect(0.6f * u, 0.95f * u, 2.3f * u, 0.58f * u, 0.29f * u));
    ShadowOf(p, cloud, 0.06f * u, 0.1f * u, 0.12f);
    p.canvas.Fill(cloud, VerticalGradient(0.2f * u, 1.55f * u, Color::White(), Color::Hex(0xdcefff)));
    return Finish("ShellCloud", p);
}

// Rolling hills across the bottom of the screen, with flowers on the near one.
Sprite Hills() {
    Pic p({16, 6.5f}, 40);
    const float w = static_cast<float>(p.canvas.width()), h = static_cast<float>(p.canvas.height());
    // Turns a curve into a shape that is negative, and so filled, below it. The value is the
    // height difference rather than a true distance. The curve is copied into the returned
    // closure, which outlives this call.
    auto below = [](std::function<float(float)> curve) { return [curve](float x, float y) { return curve(x) - y; }; };
    auto back = [w, h](float x) { return h * 0.28f + h * 0.07f * std::sin(x / w * 2 * kPi * 1.2f + 0.6f); };
    // The near hill never rises above 0.5 - 0.06 = 0.44 of the height and the far one never sinks
    // below 0.35, so a strip of the far hill shows all the way across.
    auto front = [w, h](float x) { return h * 0.5f + h * 0.06f * std::sin(x / w * 2 * kPi * 0.8f + 2.2f); };
    p.canvas.Fill(below(back), VerticalGradient(h * 0.2f, h, Color::Hex(0xaed581), Color::Hex(0x7cb342)));
    // The drop is negative: the near hill throws its shadow upward, onto the far one, which must
    // therefore be painted already.
    ShadowOf(p, below(front), -p.P(0.05f), p.P(0.25f), 0.18f);
    p.canvas.Fill(below(front), VerticalGradient(h * 0.42f, h, Color::Hex(0x7ccf6a), Color::Hex(0x3f9142)));
    const std::array<Color, 3> petals = {Color::Hex(0xffffff), Color::Hex(0xf8bbd0), Color::Hex(0xfff176)};
    for (int i = 0; i < 18; ++i) {
        // The remainders 0, 2, 1 vary the even spacing without random numbers, so the flowers fall
        // in the same places each time. For i = 4, x is 0.25 of the width plus 0.24 units.
        const float x = w * (0.03f + 0.055f * static_cast<float>(i)) + p.P(0.12f) * static_cast<float>((i * 5) % 3);
        // Measured from the near hill's curve at the same x, between 0.45 and 1.41 units below it,
        // so that no flower floats above the slope.
        const float y = front(x) + p.P(0.45f + 0.32f * static_cast<float>((i * 7) % 4));
        p.canvas.Fill(engine::Circle(x, y, p.P(0.09f)), petals[static_cast<std::size_t>(i % 3)]);
        p.canvas.Fill(engine::Circle(x, y, p.P(0.035f)), Color::Hex(0xffa000));
    }
    return Finish("ShellHills", p);
}

Sprite Tree() {
    Pic p({3.2f, 4.2f}, 64);
    const float u = p.ppu;
    const auto trunk = Polygon({{1.42f * u, 2.4f * u}, {1.78f * u, 2.4f * u}, {1.9f * u, 4.15f * u}, {1.3f * u, 4.15f * u}});
    // The trunk goes first. Its top at 2.4 units lies under the crown, which reaches down to 2.95,
    // and the crown's shadow falls on it.
    p.canvas.Fill(trunk, VerticalGradient(2.4f * u, 4.2f * u, Color::Hex(0x8d6e63), Color::Hex(0x5d4037)));
    Canvas::Distance crown = engine::Circle(1.6f * u, 1.25f * u, 0.95f * u);
    crown = Union(crown, engine::Circle(0.85f * u, 1.85f * u, 0.72f * u));
    crown = Union(crown, engine::Circle(2.35f * u, 1.85f * u, 0.72f * u));
    crown = Union(crown, engine::Circle(1.6f * u, 2.25f * u, 0.7f * u));
    ShadowOf(p, crown, 0.08f * u, 0.12f * u, 0.2f);
    p.canvas.Fill(crown, VerticalGradient(0.3f * u, 2.95f * u, Color::Hex(0x8bd46e), Color::Hex(0x2e7d32)));
    const Vec2 fruits[] = {{1.1f, 1.2f}, {2.05f, 1.0f}, {0.7f, 2.0f}, {1.6f, 1.85f}, {2.45f, 2.1f}, {1.25f, 2.55f}, {2.0f, 2.6f}};
    for (Vec2 f : fruits) {
        p.canvas.Fill(engine::Circle(f.x * u, f.y * u, 0.17f * u), VerticalGradient((f.y - 0.17f) * u, (f.y + 0.17f) * u, Color::Hex(0xff6e5a), Color::Hex(0xc62828)));
        // The highlight sits up and to the left of the fruit's centre and must follow the fruit's
        // own fill.
        p.canvas.Fill(engine::Circle((f.x - 0.06f) * u, (f.y - 0.06f) * u, 0.05f * u), Color{1, 1, 1, 0.7f});
    }
    return Finish("ShellTree", p);
}

// A lens-shaped leaf between two circles' overlap.
Canvas::Distance Leaf(Vec2 a, Vec2 b, float width) {
    const Vec2 mid = (a + b) * 0.5f, along = b - a;
    const float half = along.Length() / 2;
    const Vec2 n = Vec2{-along.y, along.x} / (2 * half);
    // Radius of the circle that passes through both tips and bulges by width: for half = 4 and
    // width = 2 it is 20 / 4 = 5. The leaf is twice width across at its middle.
    const float r = (half * half + width * width) / (2 * width);
    // The centres lie r - width to either side; in the same example 3, and 3, 4, 5 confirms that
    // both circles pass through the tips. The tips must differ and width must be above zero, since
    // both are divided by.
    const Vec2 c1 = mid + n * (r - width), c2 = mid - n * (r - width);
    return Intersect(engine::Circle(c1.x, c1.y, r), engine::Circle(c2.x, c2.y, r));
}

Sprite LogoBadge() {
    const Vec2 face = shell::kLogo;
    // The extra 0.5 units on top are room for the leaves: the highest tip is 0.63 above its base,
    // which sits 0.25 below the card's edge, so with kPad alone it would end 0.22 above the
    // picture.
    Pic p(Padded(face) + Vec2{0, 0.5f});
    const float x = p.P(kPad), y = p.P(kPad + 0.5f), w = p.P(face.x), h = p.P(face.y);
    Card(p, x, y, w, h, p.P(0.55f), Color::Hex(0xd9954f), Color::Hex(0x9c5b2b), Color::Hex(0x6d3b18));
    for (int i = 0; i < 4; ++i) {
        // Four grain lines at 0.28, 0.45, 0.62 and 0.79 of the height; the remainders below vary
        // their ends so that they don't line up.
        const float gy = y + h * (0.28f + 0.17f * static_cast<float>(i));
        p.canvas.Fill(Segment({x + w * (0.08f + 0.05f * static_cast<float>(i % 2)), gy}, {x + w * (0.9f - 0.04f * static_cast<float>(i % 3)), gy + p.P(0.03f)}, p.P(0.018f)),
                      Color{0.45f, 0.24f, 0.08f, 0.25f});
    }
    // Leaves over the two upper corners.
    const Color leaf = Color::Hex(0x66bb6a), leafDark = Color::Hex(0x2e7d32);
    // dir mirrors the cluster: 1 uses the offsets as written and -1 flips them sideways, so one
    // list serves both corners.
    auto leaves = [&](float cx, float cy, float dir) {
        const Vec2 c{cx, cy};
        for (auto [dx, dy] : {std::pair{-0.75f, -0.35f}, std::pair{0.1f, -0.7f}, std::pair{0.7f, 0.05f}}) {
            const Vec2 tip = c + Vec2{dir * dx, dy} * p.P(0.9f);
            const auto shape = Leaf(c, tip, p.P(0.22f));
            ShadowOf(p, shape, p.P(0.04f), p.P(0.06f), 0.3f);
            p.canvas.Fill(shape, VerticalGradient(tip.y, cy, leaf, leafDark));
        }
        // Painted after the leaves so that the fruit covers the point where they all start.
        p.canvas.Fill(engine::Circle(cx + dir * p.P(0.15f), cy + p.P(0.15f), p.P(0.26f)), VerticalGradient(cy - p.P(0.1f), cy + p.P(0.4f), Color::Hex(0xff7961), Color::Hex(0xd32f2f)));
        p.canvas.Fill(engine::Circle(cx + dir * p.P(0.07f), cy + p.P(0.06f), p.P(0.07f)), Color{1, 1, 1, 0.7f});
    };
    leaves(x + p.P(0.35f), y + p.P(0.25f), -1);
    leaves(x + w - p.P(0.35f), y + p.P(0.25f), 1);
    return Finish("ShellLogo", p);
}

// The board on the fruit-link tile: cells in two tones and a link running above two apples.
Sprite LinkBoard() {
    const Vec2 size = shell::kLinkBoard;
    Pic p(size);
    const float w = p.P(size.x), h = p.P(size.y);
    const auto board = RoundedRect(p.P(0.05f), p.P(0.05f), w - p.P(0.1f), h - p.P(0.1f), p.P(0.3f));
    ShadowOf(p, board, p.P(0.05f), p.P(0.08f), 0.3f);
    p.canvas.Fill(board, Color::Hex(0x8d5a2b));
    const float cell = p.P(0.9f), gap = p.P(0.06f);
    // Splits what is left over equally on both sides. The block is 4 * 0.9 + 3 * 0.06 = 3.78 units
    // wide and 2.82 high, so a smaller board size would make these negative.
    const float left = (w - 4 * cell - 3 * gap) / 2, top = (h - 3 * cell - 2 * gap) / 2;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            const float cx = left + static_cast<float>(c) * (cell + gap), cy = top + static_cast<float>(r) * (cell + gap);
            p.canvas.Fill(RoundedRect(cx, cy, cell, cell, p.P(0.14f)), (r + c) % 2 ? Color::Hex(0xffe8b8) : Color::Hex(0xfff4d8));
        }
    // The path: up from the first cell of the top row, along above the board, down into the fourth.
    const float y0 = top + cell / 2, yUp = top - gap * 0.5f - p.P(0.02f);
    // The middles of the first and the fourth column, three cell-and-gap steps apart.
    const float xa = left + cell / 2, xb = left + 3 * (cell + gap) + cell / 2;
    const Color glow = Color::Hex(0xfff59d), line = Color::Hex(0xff9800);
    // The whole glow comes before any of the line; drawn leg by leg, the glow of one leg would
    // cover the end of the previous one at the corners.
    for (auto [a, b] : {std::pair{Vec2{xa, y0}, Vec2{xa, yUp}}, std::pair{Vec2{xa, yUp}, Vec2{xb, yUp}}, std::pair{Vec2{xb, yUp}, Vec2{xb, y0}}})
        p.canvas.Fill(Segment(a, b, p.P(0.1f)), glow);
    for (auto [a, b] : {std::pair{Vec2{xa, y0}, Vec2{xa, yUp}}, std::pair{Vec2{xa, yUp}, Vec2{xb, yUp}}, std::pair{Vec2{xb, yUp}, Vec2{xb, y0}}})
        p.canvas.Fill(Segment(a, b, p.P(0.05f)), line);
    return Finish("ShellLinkBoard", p);
}

// The top left corner of `cols` by `rows` cells, `cell` pixels wide with `gap` between them,
// centred on the picture.
Vec2 GridCorner(const Pic& p, int cols, int rows, float cell, float gap) {
    const auto across = [cell, gap](float space, int n) {
        // n cells have n - 1 gaps between them: 4 cells of 20 with gaps of 4 in 100 pixels leave
        // (100 - 80 - 12) / 2 = 4 on each side.
        return (space - static_cast<float>(n) * cell - static_cast<float>(n - 1) * gap) / 2;
    };
    return {across(static_cast<float>(p.canvas.width()), cols), across(static_cast<float>(p.canvas.height()), rows)};
}

Sprite IconStar() {
    Pic p(shell::kIcon);
    const std::array<Color, 5> colours = {Color::Hex(0xef5350), Color::Hex(0xffca28), Color::Hex(0x42a5f5), Color::Hex(0x66bb6a),
                                          Color::Hex(0xab47bc)};
    // Indices into colours, stored by row and then column, while GridCorner takes the columns
    // first.
    const int pattern[3][4] = {{0, 1, 1, 2}, {3, 0, 2, 2}, {3, 4, 4, 1}};
    const float cell = p.P(0.52f), gap = p.P(0.05f);
    const auto [left, top] = GridCorner(p, 4, 3, cell, gap);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            const float x = left + static_cast<float>(c) * (cell + gap), y = top + static_cast<float>(r) * (cell + gap);
            const Color col = colours[static_cast<std::size_t>(pattern[r][c])];
            const auto box = RoundedRect(x, y, cell, cell, cell * 0.22f);
            ShadowOf(p, box, p.P(0.03f), p.P(0.03f), 0.3f);
            p.canvas.Fill(box, VerticalGradient(y, y + cell, Shade(col, 1.3f), Shade(col, 0.85f)));
            // The star is centred at 0.53 of the cell's height, a little low, to offset its single
            // upper point.
            p.canvas.Fill(Star(x + cell / 2, y + cell * 0.53f, cell * 0.34f, cell * 0.15f, 5), Color{1, 1, 1, 0.92f});
        }
    return Finish("ShellIconStar", p);
}

Sprite Icon1010() {
    Pic p(shell::kIcon);
    // 0 marks an empty cell, and the others index colours. Keep the rows at five and the count at
    // four, or change the GridCorner call and both loops with them.
    const int grid[4][5] = {{1, 1, 1, 0, 2}, {0, 0, 1, 0, 2}, {3, 3, 0, 0, 2}, {3, 3, 0, 4, 4}};
    const std::array<Color, 5> colours = {Color{1, 1, 1, 0.22f}, Color::Hex(0xffb300), Color::Hex(0x26c6da), Color::Hex(0x9ccc65),
                                          Color::Hex(0xff7043)};
    const float cell = p.P(0.4f), gap = p.P(0.045f);
    const auto [left, top] = GridCorner(p, 5, 4, cell, gap);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            const float x = left + static_cast<float>(c) * (cell + gap), y = top + static_cast<float>(r) * (cell + gap);
            const int k = grid[r][c];
            const auto box = RoundedRect(x, y, cell, cell, cell * 0.2f);
            // Empty cells are see-through, and a shadow would darken them from behind, so only
            // filled cells cast one.
            if (k) ShadowOf(p, box, p.P(0.03f), p.P(0.03f), 0.3f);
            p.canvas.Fill(box, k ? VerticalGradient(y, y + cell, Shade(colours[static_cast<std::size_t>(k)], 1.25f), colours[static_cast<std::size_t>(k)])
                                 : Canvas::Paint([c = colours[0]](float, float) { return c; }));
        }
    return Finish("ShellIcon1010", p);
}

Sprite Icon2048() {
    Pic p(shell::kIcon);
    const std::array<Color, 4> colours = {Color::Hex(0xfff1d0), Color::Hex(0xffe0a3), Color::Hex(0xffb75e), Color::Hex(0xff8f45)};
    const float cell = p.P(0.8f), gap = p.P(0.08f);
    const auto [left, top] = GridCorner(p, 2, 2, cell, gap);
    for (int i = 0; i < 4; ++i) {
        // i % 2 is the column and i / 2 the row, so the colours run from left to right and then
        // down.
        const float x = left + static_cast<float>(i % 2) * (cell + gap), y = top + static_cast<float>(i / 2) * (cell + gap);
        const auto box = RoundedRect(x, y, cell, cell, cell * 0.16f);
        ShadowOf(p, box, p.P(0.04f), p.P(0.04f), 0.3f);
        p.canvas.Fill(box, colours[static_cast<std::size_t>(i)]);
    }
    return Finish("ShellIcon2048", p);
}

Sprite Plank(const std::string& name, Vec2 face) {
    return CardPicture(name, face, face.y * 0.45f, Color::Hex(0xc98a4b), Color::Hex(0x9a5d2c), Color::Hex(0x5d3414), [face](Pic& p) {
        // The nails sit 0.45 units in from either end of the face, so a face must be wider than
        // 0.9 units for them to stay in order.
        for (float x : {0.45f, face.x - 0.45f}) {
            const auto nail = engine::Circle(p.P(kPad + x), p.P(kPad + face.y * 0.45f), p.P(0.08f));
            p.canvas.Fill(nail, Color::Hex(0x6d4c41));
            p.canvas.Fill(engine::Circle(p.P(kPad + x - 0.02f), p.P(kPad + face.y * 0.45f - 0.02f), p.P(0.03f)), Color{1, 1, 1, 0.5f});
        }
    });
}

Sprite Pill(const std::string& name, Vec2 face, Color base, float alpha) {
    Pic p(Padded(face));
    const auto shape = RoundedRect(p.P(kPad), p.P(kPad), p.P(face.x), p.P(face.y), p.P(face.y / 2));
    // alpha replaces the alpha of base, so an opaque colour can be passed for a see-through pill.
    // No shadow is drawn, as it would show through.
    p.canvas.Fill(shape, Color{base.r, base.g, base.b, alpha});
    p.canvas.Outline(shape, p.P(0.04f), Color{1, 1, 1, 0.55f});
    return Finish(name, p);
}

Sprite PlayPill() {
    const Vec2 face{2.9f, 0.95f};
    return CardPicture("ShellPlayPill", face, face.y * 0.5f, Color::Hex(0xffd54f), Color::Hex(0xffa000), Color::Hex(0xbf6a00), [face](Pic& p) {
        const float cx = p.P(kPad + 0.42f), cy = p.P(kPad + face.y * 0.45f), r = p.P(0.22f);
        // The triangle reaches 0.6 r to the left of cx and r to the right, which puts the mean of
        // its corners almost on cx, so it looks centred.
        p.canvas.Fill(Polygon({{cx - r * 0.6f, cy - r}, {cx + r, cy}, {cx - r * 0.6f, cy + r}}), Color::White());
    });
}

Sprite RedDot() {
    Pic p({0.46f, 0.46f});
    const float c = p.P(0.23f);
    // The white disc stops one pixel short of the border, which leaves room for its softened edge.
    // The red one on top is 0.05 units from the border, and the difference is the white rim.
    p.canvas.Fill(engine::Circle(c, c, c - 1), Color::White());
    p.canvas.Fill(engine::Circle(c, c, c - p.P(0.05f)), VerticalGradient(0, 2 * c, Color::Hex(0xff6659), Color::Hex(0xd50000)));
    return Finish("ShellRedDot", p);
}

// A board `face` units large on a padded picture: a wooden rim with a soft shadow round a face
// `border` units in (sizes in world units).
struct FrameLook {
    // Callers fill this with designated initialisers, which C++ accepts only in the order of
    // declaration, so reordering the fields breaks them. shadowAlpha is an opacity, not a length.
    float radius, shadowDrop, shadowSoftness, shadowAlpha;
    Color rimTop, rimBottom;
    float border, faceRadius;
    Color faceTop, faceBottom;
};

void Framed(Pic& p, Vec2 face, const FrameLook& look) {
    // face counts the wooden rim too: the inner surface is smaller by border on each side.
    const float x = p.P(kPad), y = p.P(kPad), w = p.P(face.x), h = p.P(face.y);
    const auto outer = RoundedRect(x, y, w, h, p.P(look.radius));
    ShadowOf(p, outer, p.P(look.shadowDrop), p.P(look.shadowSoftness), look.shadowAlpha);
    p.canvas.Fill(outer, VerticalGradient(y, y + h, look.rimTop, look.rimBottom));
    const float b = p.P(look.border);
    // This gradient runs over the full board height, like the rim's, and not just over the inner
    // surface, so the lighting of both stays in step.
    p.canvas.Fill(RoundedRect(x + b, y + b, w - 2 * b, h - 2 * b, p.P(look.faceRadius)), VerticalGradient(y, y + h, look.faceTop, look.faceBottom));
}

Sprite Panel(const std::string& name, Vec2 face, float ppu) {
    Pic p(Padded(face), ppu);
    Framed(p, face, {.radius = 0.45f, .shadowDrop = 0.1f, .shadowSoftness = 0.16f, .shadowAlpha = 0.35f,
                     .rimTop = Color::Hex(0xb5733a), .rimBottom = Color::Hex(0x7a4620), .border = 0.16f, .faceRadius = 0.32f,
                     .faceTop = Color::Hex(0xfffaf0), .faceBottom = Color::Hex(0xffefd2)});
    return Finish(name, p);
}

Sprite InputBox() {
    const Vec2 face{6.0f, 1.0f};
    Pic p(Padded(face));
    const auto shape = RoundedRect(p.P(kPad), p.P(kPad), p.P(face.x), p.P(face.y), p.P(0.2f));
    p.canvas.Fill(shape, Color::White());
    p.canvas.Outline(shape, p.P(0.05f), Color::Hex(0xbcaaa4));
    return Finish("ShellInputBox", p);
}

// A lit gold star of radius r at (x, y) over its soft shadow; `inner` in parts of r, the rest in
// pixels.
struct StarLook {
    // inner is a ratio and shadow an opacity; drop, softness and edge are pixels, so callers
    // convert them from units first.
    float inner, drop, softness, shadow, edge;
    Color rim;
};

void GoldStar(Pic& p, float x, float y, float r, const StarLook& look) {
    const auto star = Star(x, y, r, r * look.inner, 5);
    ShadowOf(p, star, look.drop, look.softness, look.shadow);
    p.canvas.Fill(star, VerticalGradient(y - r, y + r, Color::Hex(0xfff176), Color::Hex(0xffa000)));
    p.canvas.Outline(star, look.edge, look.rim);
}

// The mode banners: a card of the mode's colour and a badge with one to three stars.
Sprite Banner(int mode) {
    const Color tops[] = {Color::Hex(0x9ccc65), Color::Hex(0x4fb3f6), Color::Hex(0xff7a6b)};
    const Color bottoms[] = {Color::Hex(0x558b2f), Color::Hex(0x1e7fd6), Color::Hex(0xc62828)};
    const Color rims[] = {Color::Hex(0x33691e), Color::Hex(0x0d47a1), Color::Hex(0x7f0000)};
    // mode must be 1 to 3, as it indexes the three colour tables unchecked.
    const auto m = static_cast<std::size_t>(mode - 1);
    const Vec2 face = shell::kBanner;
    // Capturing by reference works because CardPicture runs the function before it returns, while
    // these locals are still alive.
    return CardPicture("ShellBanner" + std::to_string(mode), face, 0.55f, tops[m], bottoms[m], rims[m], [&](Pic& p) {
        const float cx = p.P(kPad + 1.3f), cy = p.P(kPad + face.y * 0.46f), r = p.P(0.88f);
        ShadowOf(p, engine::Circle(cx, cy, r), p.P(0.05f), p.P(0.08f), 0.35f);
        p.canvas.Fill(engine::Circle(cx, cy, r), Color::White());
        p.canvas.Fill(engine::Circle(cx, cy, r - p.P(0.1f)), VerticalGradient(cy - r, cy + r, Shade(tops[m], 1.25f), Shade(bottoms[m], 1.1f)));
        // The more stars, the smaller each is. With three, the outer centres lie 0.44 units out
        // and the star adds 0.34, about 0.78 in all, which is the radius of the coloured disc they
        // sit on.
        const float sr = p.P(mode == 1 ? 0.52f : mode == 2 ? 0.4f : 0.34f);
        std::vector<Vec2> at;
        if (mode == 1) at = {{cx, cy}};
        if (mode == 2) at = {{cx - sr * 0.85f, cy + sr * 0.1f}, {cx + sr * 0.85f, cy + sr * 0.1f}};
        // The middle star is raised by half a radius and the outer ones lowered, so they overlap
        // in an arch. They are drawn left to right, each over the one before.
        if (mode == 3) at = {{cx - sr * 1.25f, cy + sr * 0.35f}, {cx, cy - sr * 0.5f}, {cx + sr * 1.25f, cy + sr * 0.35f}};
        for (Vec2 s : at)
            GoldStar(p, s.x, s.y, sr,
                     {.inner = 0.45f, .drop = p.P(0.03f), .softness = p.P(0.04f), .shadow = 0.4f, .edge = p.P(0.03f), .rim = Color::Hex(0xe65100)});
    });
}

Sprite Lock(const std::string& name, Vec2 size) {
    Pic p(size);
    const float w = p.P(size.x), h = p.P(size.y);
    const float cx = w / 2, bodyTop = h * 0.44f;
    // Keeps the upper half of the ring. The extra pixel lets it overlap the legs, which start one
    // pixel higher than the body, so no hairline opens at the joint.
    const auto shackle = Intersect(Ring(cx, bodyTop, w * 0.28f, w * 0.075f), [bodyTop](float, float y) { return y - bodyTop - 1; });
    // The legs continue the ring: its band covers 0.205 to 0.355 of the width from the centre, and
    // the legs have just those edges. They run on behind the body.
    const auto legs = Union(RoundedRect(cx - w * 0.355f, bodyTop - 1, w * 0.15f, h * 0.1f, 1), RoundedRect(cx + w * 0.205f, bodyTop - 1, w * 0.15f, h * 0.1f, 1));
    const auto body = RoundedRect(w * 0.12f, bodyTop, w * 0.76f, h * 0.52f, w * 0.12f);
    ShadowOf(p, Union(Union(shackle, legs), body), p.P(0.04f), p.P(0.05f), 0.35f);
    p.canvas.Fill(Union(shackle, legs), VerticalGradient(0, bodyTop, Color::Hex(0xeceff1), Color::Hex(0x90a4ae)));
    // The body must follow the shackle, because it hides the lower ends of the legs.
    p.canvas.Fill(body, VerticalGradient(bodyTop, h, Color::Hex(0xffd54f), Color::Hex(0xf9a825)));
    p.canvas.Fill(Union(engine::Circle(cx, bodyTop + h * 0.22f, w * 0.08f), Polygon({{cx - w * 0.045f, bodyTop + h * 0.24f}, {cx + w * 0.045f, bodyTop + h * 0.24f}, {cx + w * 0.07f, bodyTop + h * 0.42f}, {cx - w * 0.07f, bodyTop + h * 0.42f}})),
                  Color::Hex(0x5d4037));
    return Finish(name, p);
}

// Level tiles.

Sprite LevelBack() {
    const float f = shell::kLevelTile;
    return CardPicture("levelBack", {f, f}, 0.36f, Color::Hex(0xfffbea), Color::Hex(0xffd98a), Color::Hex(0xc4813c));
}

Sprite LevelLocked() {
    const float f = shell::kLevelTile;
    return CardPicture("locked", {f, f}, 0.36f, Color::Hex(0xd7e0e5), Color::Hex(0x9fb1bb), Color::Hex(0x62757f), [f](Pic& p) {
        // The lock sits high: the level's number goes under it.
        const Sprite l = Lock("lock", {0.62f, 0.74f});
        // Copies the lock's pixels into the card at the size it was drawn, 0.62 by 0.74 units,
        // centred across the face. l keeps that image alive until the copy is done.
        p.canvas.Blit(*l->image, p.P(kPad + (f - 0.62f) / 2), p.P(kPad + 0.2f), p.P(0.62f), p.P(0.74f));
    });
}

Sprite LevelStars(int lit) {
    Pic p(shell::kLevelStars);
    const float u = p.ppu;
    const Vec2 at[] = {{0.28f, 0.3f}, {0.75f, 0.25f}, {1.22f, 0.3f}};
    // The first lit stars from the left are gold and the rest flat brown shapes, so 0 gives three
    // dull stars and 3 three gold ones. The middle star is larger and set higher.
    for (int i = 0; i < 3; ++i) {
        const float r = (i == 1 ? 0.25f : 0.21f) * u;
        if (i < lit)
            GoldStar(p, at[i].x * u, at[i].y * u, r,
                     {.inner = 0.46f, .drop = 0.02f * u, .softness = 0.03f * u, .shadow = 0.35f, .edge = 0.025f * u, .rim = Color::Hex(0xd84315)});
        else
            p.canvas.Fill(Star(at[i].x * u, at[i].y * u, r, r * 0.46f, 5), Color{0.55f, 0.42f, 0.3f, 0.35f});
    }
    return Finish("star" + std::to_string(lit), p);
}

Sprite LevelBoard() {
    const Vec2 face = shell::kLevelBoard;
    Pic p(Padded(face), 40);
    Framed(p, face, {.radius = 0.6f, .shadowDrop = 0.1f, .shadowSoftness = 0.2f, .shadowAlpha = 0.3f,
                     .rimTop = Color::Hex(0xa86b35), .rimBottom = Color::Hex(0x7a4620), .border = 0.2f, .faceRadius = 0.45f,
                     .faceTop = Color::Hex(0xd69a5c), .faceBottom = Color::Hex(0xb9773c)});
    // The grain runs across the face.
    const float x = p.P(kPad), y = p.P(kPad), w = p.P(face.x), h = p.P(face.y), b = p.P(0.2f);
    for (int i = 0; i < 9; ++i) {
        // Nine lines from 0.06 to 0.94 of the face's height, leaving the same space above the
        // first and below the last.
        const float gy = y + b + (h - 2 * b) * (0.06f + 0.11f * static_cast<float>(i));
        p.canvas.Fill(Segment({x + b + p.P(0.3f), gy}, {x + w - b - p.P(0.3f), gy + p.P(0.05f)}, p.P(0.02f)), Color{0.4f, 0.2f, 0.05f, 0.18f});
    }
    return Finish("ShellLevelBoard", p);
}

Sprite Ribbon() {
    const Vec2 size = shell::kRibbon;
    // The tails reach down to h, so the extra 0.2 units leave free space under them.
    Pic p(size + Vec2{0, 0.2f});
    const float w = p.P(size.x), h = p.P(size.y), tail = p.P(0.9f), drop = p.P(0.3f);
    const Color dark = Color::Hex(0x9a1b1b);
    for (float dir : {-1.0f, 1.0f}) {
        const float edge = dir < 0 ? 0 : w, inner = dir < 0 ? tail * 1.3f : w - tail * 1.3f;
        // A tail with a V cut into its outer end: dir is -1 on the left, so subtracting it moves
        // the notch inward on both sides. The inner end lies at 1.3 tails and the band begins at
        // 0.75, so the band painted next hides the joint.
        p.canvas.Fill(Polygon({{inner, drop}, {edge, drop}, {edge - dir * tail * 0.45f, drop + (h - drop) * 0.5f}, {edge, h}, {inner, h}}), dark);
    }
    const auto band = RoundedRect(tail * 0.75f, 0, w - 1.5f * tail, h - drop, p.P(0.12f));
    ShadowOf(p, band, p.P(0.05f), p.P(0.08f), 0.35f);
    p.canvas.Fill(band, VerticalGradient(0, h - drop, Color::Hex(0xff6b5b), Color::Hex(0xd32f2f)));
    p.canvas.Fill(RoundedRect(tail * 0.75f + p.P(0.12f), p.P(0.1f), w - 1.5f * tail - p.P(0.24f), (h - drop) * 0.35f, p.P(0.08f)), Color{1, 1, 1, 0.2f});
    return Finish("ShellRibbon", p);
}

Sprite Dot(const std::string& name, float size, Color fill, Color rim) {
    Pic p({size, size});
    const float c = p.P(size / 2);
    // The rim is a full disc under the fill, not a ring, so with see-through colours such as the
    // plain page dot's it also darkens the middle.
    p.canvas.Fill(engine::Circle(c, c, c - 1), rim);
    p.canvas.Fill(engine::Circle(c, c, c - p.P(0.06f)), fill);
    return Finish(name, p);
}

// path is the name a scene asks for; the name a drawing function passes to Finish is separate, as
// in "Shell/Sky" and "ShellSky".
struct Entry {
    const char* path;
    std::function<Sprite()> make;
};

// The lambdas capture the colours by value, since these locals are gone when a picture is drawn.
// To add a picture, add a line here; registration picks it up by itself.
std::vector<Entry> Entries() {
    const Color green = Color::Hex(0x43a047), blue = Color::Hex(0x1e88e5), orange = Color::Hex(0xfb8c00);
    const Color grey = Color::Hex(0x9e9e9e), pink = Color::Hex(0xec407a), purple = Color::Hex(0x8e24aa);
    return {
        {"Shell/Sky", Sky},
        {"Shell/Sun", Sun},
        {"Shell/Cloud", Cloud},
        {"Shell/Hills", Hills},
        {"Shell/Tree", Tree},
        {"Shell/Logo", LogoBadge},
        {"Shell/TileLink", [] { return CardPicture("ShellTileLink", shell::kBigTile, 0.6f, Color::Hex(0x8fd16a), Color::Hex(0x3d9140), Color::Hex(0x1f5e22)); }},
        {"Shell/TileStar", [] { return CardPicture("ShellTileStar", shell::kSmallTile, 0.5f, Color::Hex(0xc77ddb), Color::Hex(0x7b2c9e), Color::Hex(0x4a126b)); }},
        {"Shell/Tile1010", [] { return CardPicture("ShellTile1010", shell::kSmallTile, 0.5f, Color::Hex(0x5cc0f7), Color::Hex(0x1769c2), Color::Hex(0x0b3f80)); }},
        {"Shell/Tile2048", [] { return CardPicture("ShellTile2048", shell::kSmallTile, 0.5f, Color::Hex(0xffc46b), Color::Hex(0xf07b12), Color::Hex(0xa84a00)); }},
        {"Shell/LinkBoard", LinkBoard},
        {"Shell/IconStar", IconStar},
        {"Shell/Icon1010", Icon1010},
        {"Shell/Icon2048", Icon2048},
        {"Shell/PlayPill", PlayPill},
        {"Shell/Toolbar", [] { return Plank("ShellToolbar", shell::kToolbar); }},
        {"Shell/AudioOn", [=] { return RoundButton("AudioOn", blue, [](Pic& p, const IconFrame& f) { Speaker(p, f, true); }); }},
        {"Shell/AudioOff", [=] { return RoundButton("AudioOff", grey, [](Pic& p, const IconFrame& f) { Speaker(p, f, false); }); }},
        {"Shell/MusicOn", [=] { return RoundButton("MusicOn", purple, [](Pic& p, const IconFrame& f) { Note(p, f, true); }); }},
        {"Shell/MusicOff", [=] { return RoundButton("MusicOff", grey, [](Pic& p, const IconFrame& f) { Note(p, f, false); }); }},
        {"Shell/BtnStore", [=] { return RoundButton("BtnStore", green, CoinIcon); }},
        {"Shell/BtnHelp", [=] { return RoundButton("BtnHelp", orange, Question); }},
        {"Shell/BtnRegister", [=] { return RoundButton("BtnRegister", Color::Hex(0x29b6f6), Calendar); }},
        {"Shell/BtnGift", [=] { return RoundButton("BtnGift", pink, Gift); }},
        {"Shell/BtnShare", [=] { return RoundButton("BtnShare", blue, Share); }},
        {"Shell/BtnHome", [=] { return RoundButton("BtnHome", orange, BackArrow); }},
        {"Shell/BtnHexa", [=] { return RoundButton("BtnHexa", Color::Hex(0x26a69a), Hexagons); }},
        {"Shell/BtnGameMore", [=] { return RoundButton("BtnGameMore", purple, Squares); }},
        {"Shell/RedDot", RedDot},
        {"Shell/LinkPill", [] { return Pill("ShellLinkPill", shell::kSmallPill, Color::Hex(0x5d4037), 0.45f); }},
        {"Shell/Panel", [] { return Panel("ShellPanel", shell::kPanel, 64); }},
        {"Shell/HelpPanel", [] { return Panel("ShellHelpPanel", shell::kHelpPanel, 40); }},
        {"Shell/InputBox", InputBox},
        {"Shell/Banner1", [] { return Banner(1); }},
        {"Shell/Banner2", [] { return Banner(2); }},
        {"Shell/Banner3", [] { return Banner(3); }},
        {"Shell/Lock", [] { return Lock("ShellLock", {1.1f, 1.35f}); }},
        {"Shell/LevelBoard", LevelBoard},
        {"Shell/Ribbon", Ribbon},
        {"Shell/PageDot", [] { return Dot("ShellPageDot", 0.34f, Color{1, 1, 1, 0.55f}, Color{0.36f, 0.25f, 0.2f, 0.5f}); }},
        {"Shell/PageDotOn", [] { return Dot("ShellPageDotOn", 0.5f, Color::Hex(0xffca28), Color::White()); }},
        {"LevelSelect/levelBack", LevelBack},
        {"LevelSelect/locked", LevelLocked},
        {"LevelSelect/star0", [] { return LevelStars(0); }},
        {"LevelSelect/star1", [] { return LevelStars(1); }},
        {"LevelSelect/star2", [] { return LevelStars(2); }},
        {"LevelSelect/star3", [] { return LevelStars(3); }},
    };
}

}  // namespace

namespace {

// The pictures depend on nothing but their code, so each is drawn once a run, however many
// engines (tests make many) ask for it.
Sprite Once(const std::string& path, const std::function<Sprite()>& make) {
    static std::map<std::string, Sprite> made;
    // One lookup does both jobs: a new path gets an empty slot and fresh is true, a known one
    // returns its sprite. The map holds on to the sprites, so they outlast the engine that first
    // asked for them.
    auto [it, fresh] = made.try_emplace(path);
    if (fresh) it->second = make();
    return it->second;
}

// What the disk cache keeps them under: they depend on their code and the art's version alone.
std::string Key() { return "art " + std::to_string(kArtVersion) + " shell picture"; }

}  // namespace

void RegisterShellArt(engine::Engine& engine) {
    // Entries() returns a temporary that lives as long as the loop, so make can be moved out of
    // it. The path is copied into a string for Once, whose map is keyed by path.
    for (Entry& e : Entries())
        engine.resources().AddSprite(e.path, Key(), [path = std::string(e.path), make = std::move(e.make)] { return Once(path, make); });
}

// Returns the path of a glowing outline for a control of this size and registers it on first use.
// The picture is 0.2 units larger than size on every side, so it has to be centred on the control,
// not aligned to its corner.
std::string shell::FocusRing(engine::Engine& engine, Vec2 size, float radius) {
    char path[64];
    // The size goes into the path in hundredths of a unit: 2.9 by 0.95 becomes
    // "Shell/Focus290x95". Sizes that round to the same hundredths share a picture.
    std::snprintf(path, sizeof path, "Shell/Focus%.0fx%.0f", size.x * 100, size.y * 100);
    // Asking again with the same size skips the registration and just returns the path.
    if (!engine.resources().HasSprite(path))
        engine.resources().AddSprite(path, Key(), [size, radius, name = std::string(path)] {
          // The outer closure runs later and holds copies; this inner one may use references
          // because Once calls it, if at all, before returning.
          return Once(name, [&] {
            const float margin = 0.2f;
            Pic p(size + Vec2{2 * margin, 2 * margin});
            const auto ring = RoundedRect(p.P(margin), p.P(margin), p.P(size.x), p.P(size.y), p.P(radius));
            // The width is given as a multiple of the softness, 0.22 / 0.08 = 2.75, which is the
            // same at any density. The faint glow goes first so that the bright line stays crisp
            // on top of it.
            p.canvas.Outline(Soft(ring, p.P(0.08f)), p.P(0.22f) / p.P(0.08f), Color{1, 0.95f, 0.5f, 0.55f});
            p.canvas.Outline(ring, p.P(0.09f), Color::Hex(0xffeb3b));
            return Finish(name, p);
          });
        });
    return path;
}

}  // namespace orchard::art
