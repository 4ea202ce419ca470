/*
 * Draws the pictures of a game page (board marks, top bar, panels, icons) in code and hands them
 * to the engine's resources as sprites. RegisterPlaygroundArt passes those resources to four group
 * functions, whose Add calls turn a size into pixels and store a closure under a name and a cache
 * key. When a picture is first needed, the closure runs Picture, which makes a canvas, lets the
 * drawing function paint it and wraps the result. Drawing functions layer shapes from back to
 * front, so the order of their calls matters. BoardFrame instead registers its sprite on request,
 * because its size comes from the caller.
 */
#include "scenes/art/PlaygroundArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Canvas.h"
#include "scenes/art/Draw.h"
#include "scenes/art/Keys.h"

namespace orchard::art {

namespace {

using namespace draw;
using Draw = std::function<void(Canvas&, float w, float h)>;

constexpr float kPi = std::numbers::pi_v<float>;

// The canvas lives only for this call, so its pixels are moved into the sprite instead of copied.
// The drawing function gets the pixel size as floats; `size` goes to the sprite alone and does not
// affect what is drawn.
std::shared_ptr<const engine::Sprite> Picture(const std::string& name, Vec2 size, int w, int h, const Draw& draw) {
    Canvas canvas(w, h);
    draw(canvas, static_cast<float>(w), static_cast<float>(h));
    return MakeSprite(name, size, std::move(canvas.image()));
}

// The density is an argument because it differs by picture: board marks use 96 pixels per unit,
// while bar and panel pictures, whose sizes are in much larger units, use 1 or less.
int Px(float units, float pixelsPerUnit) { return Pixels(units, pixelsPerUnit, 2); }

// Registered to be drawn on first use, or read back from the disk cache.
void Add(engine::Resources& res, const char* name, Vec2 size, int w, int h, Draw draw) {
    // The closure runs long after this call returns, so it owns the name as a string and the
    // drawing function by move. The key holds the art version and the pixel size, not colours or
    // shapes; an edit inside a drawing function leaves it unchanged.
    res.AddSprite(PlayPicture(name), PictureKey(w, h), [name = std::string(name), size, w, h, draw = std::move(draw)] {
        return Picture(name, size, w, h, draw);
    });
}

// The size is multiplied by the density on each axis: the 980 by 1200 panel at 0.6 becomes 588 by
// 720 pixels. A drawing function must therefore work from the w and h it is given, not from the
// size registered here.
void Add(engine::Resources& res, const char* name, Vec2 size, float pixelsPerUnit, Draw draw) {
    Add(res, name, size, Px(size.x, pixelsPerUnit), Px(size.y, pixelsPerUnit), std::move(draw));
}

// Fades from `inner` at the centre to `outer` at radius r, quickly near the rim.
Canvas::Paint FadingRadial(float cx, float cy, float r, Color inner, Color outer) {
    return [=](float x, float y) {
        // The clamp holds the outer colour beyond r. Squaring d delays the fade: halfway out, d is
        // 0.5 and the weight of `outer` is only 0.25.
        const float d = std::clamp(std::hypot(x - cx, y - cy) / r, 0.0f, 1.0f);
        return Mix(inner, outer, d * d);
    };
}

// A glossy round button: a darker rim below, the body, a light band on top.
Draw RoundButton(Color base) {
    return [base](Canvas& c, float w, float h) {
        const float r = std::min(w, h) / 2;
        // The rim disc sits lower than the body. Above the centre the body reaches 0.95 r and the
        // rim 0.91 r, so the rim is hidden there; below, the body ends at 0.91 r and the dark rim
        // shows past it.
        c.Fill(Circle(w / 2, h / 2 + r * 0.06f, r * 0.97f), Shade(base, 0.55f));
        c.Fill(Circle(w / 2, h / 2 - r * 0.02f, r * 0.93f), VerticalGradient(0, h, Shade(base, 1.3f), base));
        c.Fill(Ellipse(w / 2, h * 0.3f, r * 0.6f, r * 0.28f), Color{1, 1, 1, 0.3f});
    };
}

Draw Pill(Color fill) {
    // The box is inset one pixel on each side, and the radius h / 2 - 1 is half of what height
    // remains, which makes both ends full half circles.
    return [fill](Canvas& c, float w, float h) { c.Fill(RoundedRect(1, 1, w - 2, h - 2, h / 2 - 1), fill); };
}

// Lit and unlit stars share one outline, and the lit one has the wider border, so a StarBig drawn
// at the place and size of a StarSlot covers it.
void StarShape(Canvas& c, float w, float h, bool lit) {
    const float cx = w / 2, cy = h * 0.53f, r = std::min(w, h) * 0.47f;
    const Shape star = Star(cx, cy, r, r * 0.48f, 5);
    if (lit) {
        c.Fill(star, VerticalGradient(0, h, Color::Hex(0xfff59d), Color::Hex(0xffa000)));
        c.Outline(star, r * 0.07f, Color::Hex(0xe65100));
        // Cutting the shine with the star keeps the ellipse from painting over the notches between
        // the points.
        c.Fill(Intersect(star, Ellipse(cx - r * 0.15f, cy - r * 0.35f, r * 0.35f, r * 0.2f)), Color{1, 1, 1, 0.45f});
    } else {
        c.Fill(star, Color{0.35f, 0.25f, 0.2f, 0.28f});
        c.Outline(star, r * 0.05f, Color{0.35f, 0.25f, 0.2f, 0.35f});
    }
}

// An arc of a ring from angle a0 to a1 (radians, clockwise on screen from the right), with
// round ends.
Shape Arc(float cx, float cy, float r, float width, float a0, float a1) {
    // The ends are worked out once here, since the returned function runs for many points. It
    // gives a signed distance, below zero inside the stroke. The angles must satisfy a0 <= a1 <=
    // a0 + 2 pi.
    const Vec2 end0{cx + r * std::cos(a0), cy + r * std::sin(a0)};
    const Vec2 end1{cx + r * std::cos(a1), cy + r * std::sin(a1)};
    return [=](float x, float y) {
        // atan2 answers between -pi and pi, while an arc may start or end outside that range, so
        // the angle is turned into [a0, a0 + 2 pi) first. For an arc from 1.15 pi to 1.85 pi, a
        // point straight above the centre gives -0.5 pi, which becomes 1.5 pi and falls within the
        // arc.
        float a = std::atan2(y - cy, x - cx);
        while (a < a0) a += 2 * kPi;
        while (a >= a0 + 2 * kPi) a -= 2 * kPi;
        // Within the sweep the nearest part of the stroke is the circle itself; in the gap it is
        // the closer end point, which is what gives the round caps of radius width / 2.
        if (a <= a1) return std::abs(std::hypot(x - cx, y - cy) - r) - width / 2;
        return std::min(Distance({x, y}, end0), Distance({x, y}, end1)) - width / 2;
    };
}

// A triangle `size` long and 1.5 times `size` wide at its base, lying behind `tip`. As y grows
// downwards, a growing angle turns it clockwise; at angle 0 it points right, with base corners at
// tip.x - size and tip.y plus or minus 0.75 size.
Shape ArrowHead(Vec2 tip, float angle, float size) {
    const Vec2 dir{std::cos(angle), std::sin(angle)};
    const Vec2 side{-dir.y, dir.x};
    return Polygon({tip, tip - dir * size + side * (size * 0.75f), tip - dir * size - side * (size * 0.75f)});
}

void RegisterBoardPictures(engine::Resources& res) {
    constexpr float kWorld = 96;
    Add(res, "Select", {1.92f, 1.92f}, kWorld, [](Canvas& c, float w, float h) {
        const Shape ring = RoundedRect(w * 0.07f, h * 0.07f, w * 0.86f, h * 0.86f, w * 0.18f);
        // The three lines follow one ring, from widest to narrowest. Reversed, the opaque middle
        // line would bury the bright thin one.
        c.Outline(ring, w * 0.16f, Color::Hex(0xfff176, 0.35f));
        c.Outline(ring, w * 0.07f, Color::Hex(0xffca28));
        c.Outline(ring, w * 0.025f, Color::Hex(0xfffde7));
    });
    // The hinted pair: a wide orange glow with a white-hot rim, plainly not the selection.
    Add(res, "HintFrame", {1.92f, 1.92f}, kWorld, [](Canvas& c, float w, float h) {
        // Wider lines than the selection's on a slightly smaller ring, in the same wide-to-narrow
        // order.
        const Shape ring = RoundedRect(w * 0.08f, h * 0.08f, w * 0.84f, h * 0.84f, w * 0.2f);
        c.Outline(ring, w * 0.2f, Color::Hex(0xff9100, 0.4f));
        c.Outline(ring, w * 0.09f, Color::Hex(0xff6d00));
        c.Outline(ring, w * 0.03f, Color::Hex(0xfff3e0));
    });
    Add(res, "Cursor", {1.92f, 1.92f}, kWorld, [](Canvas& c, float w, float h) {
        c.Outline(RoundedRect(w * 0.05f, h * 0.05f, w * 0.9f, h * 0.9f, w * 0.16f), w * 0.02f,
                  Color::Hex(0x00e5ff, 0.5f));
        const float a = w * 0.06f, b = w * 0.3f, t = w * 0.035f;
        const Color ink = Color::Hex(0x00e5ff);
        for (const Vec2 corner : {Vec2{a, a}, Vec2{w - a, a}, Vec2{a, h - a}, Vec2{w - a, h - a}}) {
            // The signs point each bracket's legs inwards: the top right corner at (w - a, a) gets
            // sx = -1 and sy = 1, so its legs run left and down.
            const float sx = corner.x < w / 2 ? 1.0f : -1.0f, sy = corner.y < h / 2 ? 1.0f : -1.0f;
            c.Fill(Union(Segment(corner, {corner.x + sx * b, corner.y}, t),
                         Segment(corner, {corner.x, corner.y + sy * b}, t)),
                   ink);
        }
    });
    Add(res, "Spark", {1.5f, 1.5f}, kWorld, [](Canvas& c, float w, float h) {
        // The glow reaches alpha 0 at w / 2, just where the disc and the canvas end, so no edge
        // shows around it.
        c.Fill(Circle(w / 2, h / 2, w / 2),
               FadingRadial(w / 2, h / 2, w / 2, Color::Hex(0xfff9c4, 0.95f), Color::Hex(0xffc107, 0)));
        c.Fill(Star(w / 2, h / 2, w * 0.3f, w * 0.07f, 4), Color::White());
        c.Fill(Circle(w / 2, h / 2, w * 0.09f), Color::White());
    });
    Add(res, "ComboBadge", {2.3f, 2.3f}, kWorld, [](Canvas& c, float w, float h) {
        const Shape burst = Star(w / 2, h / 2, w * 0.48f, w * 0.39f, 14);
        c.Fill(burst, VerticalGradient(0, h, Color::Hex(0xffd54f), Color::Hex(0xff6d00)));
        c.Outline(burst, w * 0.025f, Color::White());
        c.Fill(Ellipse(w / 2, h * 0.33f, w * 0.26f, h * 0.1f), Color{1, 1, 1, 0.35f});
    });
    Add(res, "Note", {6.6f, 2.2f}, kWorld, [](Canvas& c, float w, float h) {
        const float r = h * 0.25f;
        // The shadow goes down first and ends at 0.99 h, while the body ends near 0.92 h, which
        // leaves a soft strip under the bubble.
        c.Fill(RoundedRect(w * 0.015f, h * 0.06f, w * 0.97f, h * 0.93f, r), Color{0, 0, 0, 0.18f});
        const Shape body = RoundedRect(w * 0.01f, 1, w * 0.98f, h * 0.92f, r);
        c.Fill(body, VerticalGradient(0, h, Color::Hex(0xfffdf5), Color::Hex(0xfff0c8)));
        c.Outline(body, h * 0.035f, Color::Hex(0xffa726));
    });
    Add(res, "NoteTail", {0.6f, 0.42f}, kWorld, [](Canvas& c, float w, float h) {
        // Its open top edge overlaps the bubble's border, so the two read as one.
        c.Fill(Polygon({{0, -2}, {w, -2}, {w / 2, h}}), Color::Hex(0xffa726));
        // The smaller triangle leaves the orange one visible along both slopes as a border. Its
        // cream is the colour at the foot of the Note gradient, so a change to one needs the
        // other. Starting at y = -2 puts the top edges outside the canvas, so no border line
        // crosses the join.
        c.Fill(Polygon({{w * 0.14f, -2}, {w * 0.86f, -2}, {w / 2, h * 0.8f}}), Color::Hex(0xfff0c8));
    });
    Add(res, "CoinPill", {2.6f, 1.0f}, kWorld, Pill(Color{0.15f, 0.1f, 0.05f, 0.55f}));
    // The sky is a gradient stretched to the screen; clouds and hills are drawn apart at the
    // screen's density, so that a start draws few pixels and nothing looks blocky.
    Add(res, "Sky", {15, 20}, 4, 400, [](Canvas& c, float, float h) {
        // Colour depends on y alone, which is why four pixels of width are enough.
        c.Fill(Everywhere(), [h](float, float y) {
            const float t = y / h;
            // Two ramps meet at t = 0.62 in the same pale blue, so there is no seam. At y = 200 of
            // 400, t is 0.5 and the first ramp is 0.5 / 0.62, about 81 percent, of the way along.
            return t < 0.62f ? Mix(Color::Hex(0x5ec3f2), Color::Hex(0xd8f2ff), t / 0.62f)
                             : Mix(Color::Hex(0xd8f2ff), Color::Hex(0xfff6d8), (t - 0.62f) / 0.38f);
        });
    });
    Add(res, "Cloud", {3.6f, 1.8f}, 64, [](Canvas& c, float w, float h) {
        const float s = h * 0.36f;
        // The puffs are joined into one shape before filling because the white is translucent;
        // filled one by one, their overlaps would show as denser patches.
        Shape puff = Circle(w * 0.5f, h * 0.45f, s);
        puff = Union(puff, Circle(w * 0.5f - s * 1.1f, h * 0.45f + s * 0.35f, s * 0.75f));
        puff = Union(puff, Circle(w * 0.5f + s * 1.15f, h * 0.45f + s * 0.3f, s * 0.8f));
        puff = Union(puff, RoundedRect(w * 0.5f - s * 1.8f, h * 0.45f + s * 0.2f, s * 3.7f, s * 0.85f, s * 0.42f));
        c.Fill(puff, Color{1, 1, 1, 0.85f});
    });
    Add(res, "Hills", {15, 4.5f}, 40, [](Canvas& c, float w, float h) {
        // The ellipses are centred on or below the bottom edge, so only their tops show. They go
        // from the far, light hills to the near, dark one, whose top is at 1.32 h - 0.6 h = 0.72
        // h.
        c.Fill(Ellipse(w * 0.15f, h * 1.0f, w * 0.75f, h * 0.62f), Color::Hex(0x9ccc65));
        c.Fill(Ellipse(w * 0.95f, h * 1.05f, w * 0.7f, h * 0.68f), Color::Hex(0x7cb342));
        c.Fill(Ellipse(w * 0.5f, h * 1.32f, w * 0.9f, h * 0.6f), Color::Hex(0x689f38));
    });
}

void RegisterBarPictures(engine::Resources& res) {
    Add(res, "ToolBar", {1536, 254}, 0.75f, [](Canvas& c, float w, float h) {
        // The top corners lie above the screen; the bar hangs from its top edge.
        const float r = h * 0.28f;
        c.Fill(RoundedRect(0, -r, w, h + r - 1, r), Color::Hex(0x1b5e20));
        // The dark shape runs down to h - 1 and this lighter one stops at 0.95 h, leaving a dark
        // lip along the lower edge. Both start at -r, so their side edges coincide.
        c.Fill(RoundedRect(0, -r, w, h + r - h * 0.05f, r),
               VerticalGradient(0, h, Color::Hex(0x7cc576), Color::Hex(0x388e3c)));
    });
    // The keyboard's focus on a panel's default button: a golden ring round a wide button or
    // a round one.
    Add(res, "FocusWide", {580, 210}, 1, [](Canvas& c, float w, float h) {
        // The inset is 0.06 h on all four sides, horizontally too, so the gap is even although the
        // picture is far wider than tall. The radius is half the ring's height, giving round ends.
        const Shape ring = RoundedRect(h * 0.06f, h * 0.06f, w - h * 0.12f, h * 0.88f, h * 0.44f);
        c.Outline(ring, h * 0.1f, Color::Hex(0xfff176, 0.45f));
        c.Outline(ring, h * 0.045f, Color::Hex(0xffc107));
    });
    Add(res, "FocusRound", {236, 236}, 1, [](Canvas& c, float w, float h) {
        // A hand-made distance function for a hair-thin ring: at w = 236 it is below zero only
        // within about 0.24 pixel of a circle of radius 103.8. The widths given to Outline then
        // set how thick the ring looks.
        const Shape ring = [w, h](float x, float y) { return std::abs(std::hypot(x - w / 2, y - h / 2) - w * 0.44f) - w * 0.001f; };
        c.Outline(ring, w * 0.09f, Color::Hex(0xfff176, 0.45f));
        c.Outline(ring, w * 0.04f, Color::Hex(0xffc107));
    });
    Add(res, "RoundButton", {150, 150}, 1, RoundButton(Color::Hex(0xff9800)));
    Add(res, "GreenButton", {190, 190}, 1, RoundButton(Color::Hex(0x43a047)));
    Add(res, "BlueButton", {190, 190}, 1, RoundButton(Color::Hex(0x1e88e5)));
    Add(res, "OrangeButton", {190, 190}, 1, RoundButton(Color::Hex(0xfb8c00)));
    Add(res, "WideButton", {520, 150}, 1, [](Canvas& c, float w, float h) {
        // The rim box ends at h - 1 and the face at 0.86 h + 1, so at 150 pixels high about 19
        // pixels of darker rim show below the face.
        GlossyButton(c, Color::Hex(0x43a047),
                     {.rim = {1, h * 0.08f, w - 2, h * 0.92f - 1},
                      .face = {1, 1, w - 2, h * 0.86f},
                      .shine = {w * 0.06f, h * 0.08f, w * 0.88f, h * 0.22f},
                      .radius = h * 0.4f, .shineRadius = h * 0.11f, .rimShade = 0.55f, .faceLight = 1.3f, .shineAlpha = 0.3f});
    });
    Add(res, "ToolButton", {210, 210}, 1, [](Canvas& c, float w, float h) {
        const float r = w * 0.24f;
        // The same raised look in a squarer form: at 210 pixels the brown base ends at 208 and the
        // face at 191, a lip of 17 pixels.
        c.Fill(RoundedRect(2, h * 0.06f, w - 4, h * 0.94f - 2, r), Color::Hex(0xbf6d1f));
        c.Fill(RoundedRect(2, 2, w - 4, h * 0.9f, r),
               VerticalGradient(0, h * 0.9f, Color::Hex(0xfffdf7), Color::Hex(0xffd699)));
        c.Fill(RoundedRect(w * 0.1f, h * 0.06f, w * 0.8f, h * 0.18f, h * 0.09f), Color{1, 1, 1, 0.55f});
    });
    Add(res, "Pill", {420, 104}, 1, Pill(Color{0.05f, 0.2f, 0.06f, 0.45f}));
    Add(res, "PriceTag", {180, 64}, 1, Pill(Color{0.35f, 0.15f, 0.02f, 0.85f}));
    Add(res, "Message", {1040, 240}, 1, [](Canvas& c, float w, float h) {
        c.Fill(RoundedRect(1, 1, w - 2, h - 2, h * 0.3f), Color{0.1f, 0.07f, 0.05f, 0.85f});
        c.Outline(RoundedRect(4, 4, w - 8, h - 8, h * 0.28f), 3, Color::Hex(0xffca28, 0.8f));
    });
    Add(res, "BarBack", {1552, 62}, 1, [](Canvas& c, float w, float h) {
        c.Fill(RoundedRect(1, 1, w - 2, h - 2, h / 2 - 1), Color::Hex(0x1b3d1f, 0.9f));
        c.Fill(RoundedRect(4, h * 0.55f, w - 8, h * 0.4f, h * 0.2f), Color{1, 1, 1, 0.08f});
    });
    // Sized to lie inside BarBack (1552 by 62): centred on it, the fill leaves 14 units at each
    // end and 11 above and below. Change the two sizes together.
    Add(res, "BarFill", {1524, 40}, 1, [](Canvas& c, float w, float h) {
        c.Fill(RoundedRect(1, 1, w - 2, h - 2, h / 2 - 1),
               VerticalGradient(0, h, Color::Hex(0xfff176), Color::Hex(0xff9800)));
        c.Fill(RoundedRect(h * 0.4f, h * 0.14f, w - h * 0.8f, h * 0.26f, h * 0.13f), Color{1, 1, 1, 0.5f});
    });
    Add(res, "StarMark", {96, 96}, 1, [](Canvas& c, float w, float h) { StarShape(c, w, h, true); });
}

void RegisterPanelPictures(engine::Resources& res) {
    Add(res, "Panel", {980, 1200}, 0.6f, [](Canvas& c, float w, float h) {
        const float r = w * 0.09f;
        c.Fill(RoundedRect(w * 0.01f, h * 0.015f, w * 0.98f, h * 0.985f, r), Color{0, 0, 0, 0.25f});
        // The card takes 0.98 of the width and 0.975 of the height, which leaves room at the right
        // and bottom for the shadow painted before it.
        c.Fill(RoundedRect(0, 0, w * 0.98f, h * 0.975f, r), Color::Hex(0xd9822b));
        // The cream area is inset by 0.025 w on every side; the vertical inset also uses w, so the
        // border is equally thick all round, 14.7 pixels at w = 588.
        c.Fill(RoundedRect(w * 0.025f, w * 0.025f, w * 0.93f, h * 0.975f - w * 0.05f, r * 0.8f),
               VerticalGradient(0, h, Color::Hex(0xfffaf0), Color::Hex(0xffe8c2)));
    });
    Add(res, "Inset", {800, 400}, 0.6f, [](Canvas& c, float w, float h) {
        c.Fill(RoundedRect(1, 1, w - 2, h - 2, h * 0.12f), Color::Hex(0xa1887f, 0.18f));
    });
    Add(res, "Ribbon", {860, 200}, 0.75f, [](Canvas& c, float w, float h) {
        const Color red = Color::Hex(0xe53935);
        // The tails behind, folded under the band.
        for (const float side : {-1.0f, 1.0f}) {
            // `side` mirrors one tail into the other. The last polygon point moves inwards from
            // the outer edge, to 0.06 w on the left and 0.94 w on the right, and cuts the
            // swallowtail notch.
            const float x0 = side < 0 ? 0 : w, x1 = side < 0 ? w * 0.2f : w * 0.8f;
            c.Fill(Polygon({{x0, h * 0.3f},
                            {x1, h * 0.3f},
                            {x1, h * 0.95f},
                            {x0, h * 0.95f},
                            {x0 - side * w * 0.06f, h * 0.62f}}),
                   Shade(red, 0.7f));
        }
        // Drawn after the tails, the band starts at 0.1 w and hides their inner halves down to
        // 0.77 h. The tails go on to 0.95 h, so they show beneath it as if folded back.
        const Shape band = RoundedRect(w * 0.1f, h * 0.05f, w * 0.8f, h * 0.72f, h * 0.12f);
        c.Fill(band, VerticalGradient(0, h, Shade(red, 1.25f), Shade(red, 0.85f)));
        c.Fill(RoundedRect(w * 0.13f, h * 0.1f, w * 0.74f, h * 0.14f, h * 0.07f), Color{1, 1, 1, 0.25f});
    });
    Add(res, "StarBig", {230, 230}, 1, [](Canvas& c, float w, float h) { StarShape(c, w, h, true); });
    Add(res, "StarSlot", {230, 230}, 1, [](Canvas& c, float w, float h) { StarShape(c, w, h, false); });
}

void RegisterIcons(engine::Resources& res) {
    const Color white = Color::White();
    Add(res, "IconPause", {80, 80}, 1, [white](Canvas& c, float w, float h) {
        c.Fill(RoundedRect(w * 0.2f, h * 0.15f, w * 0.2f, h * 0.7f, w * 0.06f), white);
        c.Fill(RoundedRect(w * 0.6f, h * 0.15f, w * 0.2f, h * 0.7f, w * 0.06f), white);
    });
    Add(res, "IconPlus", {64, 64}, 1, [white](Canvas& c, float w, float h) {
        c.Fill(Union(Segment({w * 0.5f, h * 0.18f}, {w * 0.5f, h * 0.82f}, w * 0.11f),
                     Segment({w * 0.18f, h * 0.5f}, {w * 0.82f, h * 0.5f}, w * 0.11f)),
               white);
    });
    Add(res, "IconHome", {100, 100}, 1, [white](Canvas& c, float w, float h) {
        Shape house = Polygon({{w * 0.5f, h * 0.12f},
                               {w * 0.92f, h * 0.5f},
                               {w * 0.8f, h * 0.5f},
                               {w * 0.8f, h * 0.86f},
                               {w * 0.2f, h * 0.86f},
                               {w * 0.2f, h * 0.5f},
                               {w * 0.08f, h * 0.5f}});
        // The door cut reaches 0.9 h, past the floor at 0.86 h, so it opens through the bottom
        // edge and leaves no sliver there.
        house = Subtract(house, RoundedRect(w * 0.41f, h * 0.6f, w * 0.18f, h * 0.3f, w * 0.04f));
        c.Fill(house, white);
    });
    // Back to the level chooser: its grid of tiles (the house would say the menu).
    Add(res, "IconLevels", {100, 100}, 1, [white](Canvas& c, float w, float h) {
        // Tiles of 0.2 at a pitch of 0.26 leave gaps of 0.06; the last one ends at 0.14 + 0.52 +
        // 0.2 = 0.86, so the margin is 0.14 on both sides.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                c.Fill(RoundedRect(w * (0.14f + 0.26f * static_cast<float>(col)), h * (0.14f + 0.26f * static_cast<float>(row)), w * 0.2f,
                                   h * 0.2f, w * 0.05f),
                       white);
    });
    Add(res, "IconRetry", {100, 100}, 1, [white](Canvas& c, float w, float h) {
        // The arc runs from -0.3 pi to 1.3 pi, which is 288 degrees, and leaves a gap of 72
        // degrees centred on the top.
        const float r = w * 0.29f, a0 = -kPi * 0.3f;
        c.Fill(Arc(w / 2, h * 0.53f, r, w * 0.12f, a0, kPi * 1.3f), white);
        // The head at the arc's open end, pointing on round the circle.
        const Vec2 end{w / 2 + r * std::cos(a0), h * 0.53f + r * std::sin(a0)};
        // The tangent for a falling angle, anticlockwise on screen, as the gap lies before a0.
        // Here it points up and to the left, into the gap.
        const Vec2 along{std::sin(a0), -std::cos(a0)};
        // The tip lies 0.16 w beyond the arc's end and the head is 0.27 w long, so its base falls
        // 0.11 w back over the stroke and covers the round cap.
        c.Fill(ArrowHead(end + along * (w * 0.16f), std::atan2(along.y, along.x), w * 0.27f), white);
    });
    Add(res, "IconNext", {100, 100}, 1, [white](Canvas& c, float w, float h) {
        c.Fill(Polygon({{w * 0.2f, h * 0.18f}, {w * 0.62f, h * 0.5f}, {w * 0.2f, h * 0.82f}}), white);
        c.Fill(RoundedRect(w * 0.66f, h * 0.18f, w * 0.14f, h * 0.64f, w * 0.05f), white);
    });
    Add(res, "IconPlay", {100, 100}, 1, [white](Canvas& c, float w, float h) {
        c.Fill(Polygon({{w * 0.3f, h * 0.16f}, {w * 0.84f, h * 0.5f}, {w * 0.3f, h * 0.84f}}), white);
    });
    Add(res, "IconHint", {130, 130}, 1, [](Canvas& c, float w, float h) {
        const Color glass = Color::Hex(0xffd740), metal = Color::Hex(0x90a4ae);
        for (int i = 0; i < 5; ++i) {
            // Five rays spaced 0.225 pi (40.5 degrees) from -0.95 pi to -0.05 pi; the middle one,
            // i = 2, comes to -0.5 pi, straight up, so the fan is symmetric.
            const float a = -kPi * 0.95f + static_cast<float>(i) * kPi * 0.225f;
            const Vec2 from{w / 2 + w * 0.36f * std::cos(a), h * 0.42f + w * 0.36f * std::sin(a)};
            const Vec2 to{w / 2 + w * 0.46f * std::cos(a), h * 0.42f + w * 0.46f * std::sin(a)};
            c.Fill(Segment(from, to, w * 0.03f), Color::Hex(0xffab00));
        }
        c.Fill(Circle(w / 2, h * 0.42f, w * 0.26f), VerticalGradient(0, h * 0.7f, Color::Hex(0xfffde7), glass));
        c.Fill(Polygon({{w * 0.36f, h * 0.58f}, {w * 0.64f, h * 0.58f}, {w * 0.6f, h * 0.72f}, {w * 0.4f, h * 0.72f}}),
               glass);
        c.Fill(RoundedRect(w * 0.38f, h * 0.72f, w * 0.24f, h * 0.16f, w * 0.05f), metal);
        c.Fill(Ellipse(w * 0.44f, h * 0.34f, w * 0.07f, w * 0.1f), Color{1, 1, 1, 0.8f});
    });
    Add(res, "IconRefresh", {130, 130}, 1, [](Canvas& c, float w, float h) {
        const Color ink = Color::Hex(0x1e88e5);
        const float r = w * 0.3f, t = w * 0.11f;
        // Two arcs of 126 degrees, half a turn apart, leave gaps of 54 degrees at the left and
        // right. The heads below sit at the arcs' later ends, 0.85 pi and 1.85 pi; adding pi / 2
        // gives the clockwise tangent, and the small offsets push each head on into its gap.
        c.Fill(Arc(w / 2, h / 2, r, t, kPi * 0.15f, kPi * 0.85f), ink);
        c.Fill(Arc(w / 2, h / 2, r, t, kPi * 1.15f, kPi * 1.85f), ink);
        c.Fill(ArrowHead({w / 2 + r * std::cos(kPi * 0.85f) - w * 0.03f, h / 2 + r * std::sin(kPi * 0.85f) - w * 0.02f},
                         kPi * 0.85f + kPi / 2, w * 0.2f),
               ink);
        c.Fill(ArrowHead({w / 2 + r * std::cos(kPi * 1.85f) + w * 0.03f, h / 2 + r * std::sin(kPi * 1.85f) + w * 0.02f},
                         kPi * 1.85f + kPi / 2, w * 0.2f),
               ink);
    });
    Add(res, "IconBomb", {130, 130}, 1, [](Canvas& c, float w, float h) {
        // Fuse, neck and body are painted in this order so that each covers the joint of the one
        // before; the spark comes last, over the fuse's far end.
        c.Fill(Segment({w * 0.62f, h * 0.3f}, {w * 0.76f, h * 0.17f}, w * 0.04f), Color::Hex(0x8d6e63));
        c.Fill(RoundedRect(w * 0.53f, h * 0.26f, w * 0.16f, w * 0.14f, w * 0.03f), Color::Hex(0x546e7a));
        c.Fill(Circle(w * 0.45f, h * 0.6f, w * 0.3f),
               VerticalGradient(h * 0.3f, h * 0.9f, Color::Hex(0x546e7a), Color::Hex(0x212121)));
        c.Fill(Ellipse(w * 0.36f, h * 0.5f, w * 0.08f, w * 0.05f), Color{1, 1, 1, 0.55f});
        c.Fill(Star(w * 0.8f, h * 0.13f, w * 0.13f, w * 0.05f, 6), Color::Hex(0xffab00));
        c.Fill(Circle(w * 0.8f, h * 0.13f, w * 0.04f), Color::Hex(0xfff9c4));
    });
    Add(res, "IconClock", {100, 100}, 1, [white](Canvas& c, float w, float h) {
        c.Outline(Circle(w / 2, h / 2, w * 0.36f), w * 0.1f, white);
        c.Fill(Union(Segment({w / 2, h / 2}, {w / 2, h * 0.26f}, w * 0.05f),
                     Segment({w / 2, h / 2}, {w * 0.68f, h * 0.58f}, w * 0.05f)),
               white);
    });
    Add(res, "IconCoin", {84, 84}, 1, [](Canvas& c, float w, float h) {
        c.Fill(Circle(w / 2, h / 2 + w * 0.03f, w * 0.46f), Color::Hex(0xc77800));
        CoinFace(c, {.radius = 0.45f, .ringRadius = 0.33f, .ringWidth = 0.05f, .starOuter = 0.18f, .starInner = 0.08f,
                     .top = Color::Hex(0xffe57f), .bottom = Color::Hex(0xffa000), .ring = Color::Hex(0xe65100, 0.7f)});
    });
}

}  // namespace

// Nothing is painted here: each group only stores closures, so the call costs little. The groups
// use distinct names and do not depend on one another's order.
void RegisterPlaygroundArt(engine::Engine& engine) {
    engine::Resources& res = engine.resources();
    RegisterBoardPictures(res);
    RegisterBarPictures(res);
    RegisterPanelPictures(res);
    RegisterIcons(res);
}

std::shared_ptr<const engine::Sprite> BoardFrame(engine::Engine& engine, Vec2 size) {
    char name[64];
    // Hundredths of a unit make the name: 8.4 by 8.4 becomes BoardFrame840x840. Sizes that round
    // to the same hundredths share one sprite, made at the size of the first request.
    std::snprintf(name, sizeof name, "Sprites/Play/BoardFrame%.0fx%.0f", size.x * 100, size.y * 100);
    engine::Resources& res = engine.resources();
    // Boards of a size already seen reuse the registered sprite; the check keeps a repeated call
    // from adding it again.
    if (!res.HasSprite(name)) {
        const int w = Px(size.x, 40), h = Px(size.y, 40);
        res.AddSprite(name, PictureKey(w, h), [size, w, h, label = std::string(name)] {
            return Picture(label, size, w, h, [](Canvas& c, float fw, float fh) {
                // The corner radius grows with the shorter side but starts from 6 pixels, so small
                // frames stay rounded. At 336 pixels it is 336 * 0.06 + 6, about 26.
                const float r = std::min(fw, fh) * 0.06f + 6;
                c.Fill(RoundedRect(2, 6, fw - 4, fh - 8, r), Color{0.1f, 0.2f, 0.1f, 0.18f});
                c.Fill(RoundedRect(1, 1, fw - 2, fh - 6, r),
                       VerticalGradient(0, fh, Color::Hex(0xa1662f), Color::Hex(0x7b4a1e)));
                // These insets are fixed pixels, so the wooden rim is 7 pixels wide on all four
                // sides at any board size: 1 to 8 at the left and top, fh - 12 to fh - 5 at the
                // bottom. The shadow ends at fh - 2 and shows below the wood.
                c.Fill(RoundedRect(8, 8, fw - 16, fh - 20, r * 0.7f), Color::Hex(0xf6e3bd));
            });
        });
    }
    return res.GetSprite(name);
}

}  // namespace orchard::art
