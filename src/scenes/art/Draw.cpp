/*
 * Holds the shapes, paints and layered pieces that the art code draws with. Shapes are distances
 * in pixels, negative inside, and the combinators wrap one or two of them in a new function with
 * its own box. Larger pieces such as GlossyButton, Card and RoundFace paint in a fixed order:
 * shadow or rim first, then the face, then the shine. Functions that return a finished image or
 * sprite move it out of the canvas, which must not be drawn on afterwards.
 */
#include "scenes/art/Draw.h"

#include <algorithm>
#include <cmath>

namespace orchard::art::draw {

int Pixels(float units, float pixelsPerUnit, int least) {
    // At 40 pixels a unit, 1.1 units give 44 pixels, while 0.1 units would give 4 and are raised
    // to a least of 8.
    return std::max(least, static_cast<int>(std::lround(units * pixelsPerUnit)));
}

std::shared_ptr<const engine::Sprite> MakeSprite(std::string name, Vec2 size, engine::Image image) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::move(name);
    sprite->size = size;
    sprite->image = std::make_shared<const engine::Image>(std::move(image));
    return sprite;
}

// The canvas gets at least one pixel a side, however small the size, while size itself stays in
// units for Finish.
Pic::Pic(Vec2 s, float pixelsPerUnit)
    : ppu(pixelsPerUnit),
      size(s),
      canvas(Pixels(s.x, pixelsPerUnit, 1), Pixels(s.y, pixelsPerUnit, 1)) {}

std::shared_ptr<const engine::Sprite> Finish(std::string name, Pic& pic) {
    return MakeSprite(std::move(name), pic.size, std::move(pic.canvas.image()));
}

Canvas::Distance Everywhere() {
    // The constant says one pixel inside at every point, so no edge is ever near.
    return [](float, float) { return -1.0f; };
}

// The shapes below keep a box round what they cover and say whether they are true distances
// (changing by at most a pixel a pixel), so that the canvas can skip what lies wholly outside.

Canvas::Distance Intersect(Canvas::Distance a, Canvas::Distance b) {
    // Boxes and exactness are read before the shapes are moved into the lambda. Shapes that do not
    // overlap give a box whose start lies past its end.
    const engine::Shape::Box ba = a.box(), bb = b.box();
    const engine::Shape::Box box{std::max(ba.x0, bb.x0), std::max(ba.y0, bb.y0), std::min(ba.x1, bb.x1), std::min(ba.y1, bb.y1)};
    const bool exact = a.trueDistance() && b.trueDistance();
    // A point is inside when it is inside both: -3 in one and 2 in the other gives 2, outside.
    return {[a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); }, box, exact};
}

Canvas::Distance Offset(Canvas::Distance d, float dx, float dy) {
    const engine::Shape::Box b = d.box();
    const engine::Shape::Box box{b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy};
    const bool exact = d.trueDistance();
    // The point is moved back instead of the shape forward: with dy 4, a pixel at y 14 asks the
    // original about y 10.
    return {[d = std::move(d), dx, dy](float x, float y) { return d(x - dx, y - dy); }, box, exact};
}

Canvas::Distance Soft(Canvas::Distance d, float pixels) {
    // The floor of 1 rules out a division by zero and keeps the slope from growing steeper.
    const float k = std::max(1.0f, pixels);
    const engine::Shape::Box b = d.box();
    // The fade reaches half of `pixels` past the edge.
    const engine::Shape::Box box{b.x0 - k, b.y0 - k, b.x1 + k, b.y1 + k};
    // Dividing by 1 or more can only flatten the slope, so a true distance remains one.
    const bool exact = d.trueDistance();
    return {[d = std::move(d), k](float x, float y) { return d(x, y) / k; }, box, exact};
}

Canvas::Paint Radial(float cx, float cy, float radius, Color inner, Color outer) {
    // Beyond the radius the clamp holds the outer colour.
    return [=](float x, float y) { return Mix(inner, outer, std::clamp(std::hypot(x - cx, y - cy) / radius, 0.0f, 1.0f)); };
}

Canvas::Paint Glow(float cx, float cy, float r, Color c) {
    return [=](float x, float y) {
        const float d = std::min(1.0f, std::hypot(x - cx, y - cy) / r);
        // The fall is squared: halfway out, a quarter of the alpha is left.
        return Color{c.r, c.g, c.b, c.a * (1 - d) * (1 - d)};
    };
}

void ShadowOf(Pic& p, const Canvas::Distance& shape, float drop, float softness, float alpha) {
    // Has to be painted before the shape itself, or it would darken the shape.
    p.canvas.Fill(Soft(Offset(shape, 0, drop), softness), Color{0.1f, 0.08f, 0.05f, alpha});
}

engine::Image RoundedPanel(Density density, Vec2 size, float radiusUnits, float borderUnits, Color top, Color bottom,
                           Color border) {
    Canvas canvas(density.Px(size.x), density.Px(size.y));
    FillRoundedPanel(canvas, radiusUnits * density.ppu, borderUnits * density.ppu, top, bottom, border);
    return std::move(canvas.image());
}

void GlossyButton(Canvas& c, Color base, const ButtonLook& look) {
    const Box& rim = look.rim;
    const Box& face = look.face;
    const Box& shine = look.shine;
    c.Fill(RoundedRect(rim.x, rim.y, rim.w, rim.h, look.radius), Shade(base, look.rimShade));
    // The gradient is measured from the canvas top, not from face.y, so it fits a face that starts
    // at or near y 0.
    c.Fill(RoundedRect(face.x, face.y, face.w, face.h, look.radius), VerticalGradient(0, face.h, Shade(base, look.faceLight), base));
    c.Fill(RoundedRect(shine.x, shine.y, shine.w, shine.h, look.shineRadius), Color{1, 1, 1, look.shineAlpha});
}

engine::Image PillButton(Density density, Vec2 size, Color base, const PillLook& look) {
    const int w = density.Px(size.x), h = density.Px(size.y);
    Canvas canvas(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    GlossyButton(canvas, base,
                 {.rim = {0.5f, fh * 0.08f, fw - 1, fh * 0.92f - 0.5f},
                  .face = {0.5f, 0.5f, fw - 1, fh * look.faceHeight},
                  .shine = {fw * look.shineLeft, fh * 0.08f, fw * look.shineWidth, fh * look.shineHeight},
                  .radius = std::min(fh, fw) * look.corner,
                  .shineRadius = fh * look.shineCorner,
                  .rimShade = look.rimShade,
                  .faceLight = look.faceLight,
                  .shineAlpha = 0.35f});
    return std::move(canvas.image());
}

void RaisedDisc(Canvas& c, const DiscLook& look) {
    // Everything is scaled from the width, hence the need for a square canvas.
    const float p = static_cast<float>(c.width()), m = p / 2;
    c.Fill(Circle(m, m + p * look.drop, p * look.rimRadius), look.rim);
    c.Fill(Circle(m, m, p * look.faceRadius), VerticalGradient(0, p, look.faceTop, look.faceBottom));
    c.Outline(Circle(m, m, p * look.ringRadius), p * look.ringWidth, look.ring);
}

void CoinFace(Canvas& c, const CoinLook& look) {
    const float p = static_cast<float>(c.width()), m = p / 2;
    c.Fill(Circle(m, m, p * look.radius), VerticalGradient(0, p, look.top, look.bottom));
    c.Outline(Circle(m, m, p * look.ringRadius), p * look.ringWidth, look.ring);
    c.Fill(Star(m, m, p * look.starOuter, p * look.starInner, 5), Color::Hex(0xfff8e1));
}

void Card(Pic& p, float x, float y, float w, float h, float radius, Color top, Color bottom, Color rim) {
    const float border = p.P(0.07f), lip = p.P(0.1f), gloss = p.P(0.1f);
    const auto outer = RoundedRect(x, y, w, h, radius);
    ShadowOf(p, outer, p.P(0.09f), p.P(0.14f), 0.32f);
    p.canvas.Fill(outer, VerticalGradient(y, y + h, Shade(rim, 1.2f), Shade(rim, 0.85f)));
    // The lip comes off the bottom alone. At 80 pixels a unit the rim is 5.6 pixels wide at the
    // top and sides, and 5.6 + 8 = 13.6 below.
    const float fx = x + border, fy = y + border, fw = w - 2 * border, fh = h - 2 * border - lip;
    p.canvas.Fill(RoundedRect(fx, fy, fw, fh, std::max(1.0f, radius - border)), VerticalGradient(fy, fy + fh, top, bottom));
    const float gh = fh * 0.42f;
    p.canvas.Fill(RoundedRect(fx + gloss, fy + gloss * 0.5f, fw - 2 * gloss, gh, std::max(1.0f, radius - border - gloss * 0.5f)),
                  VerticalGradient(fy, fy + gh, Color{1, 1, 1, 0.34f}, Color{1, 1, 1, 0.04f}));
}

void RoundFace(Pic& p, float cx, float cy, float r, Color base) {
    const float lip = r * 0.1f, border = r * 0.07f;
    ShadowOf(p, Circle(cx, cy, r), r * 0.08f, r * 0.12f, 0.35f);
    p.canvas.Fill(Circle(cx, cy, r), Shade(base, 0.62f));
    const float fr = r - border;
    // Shrinking and raising the face by the same half lip keeps the top rim thin. For r 100 the
    // face has radius 88 and sits 5 higher, leaving 7 pixels of rim above and 17 below.
    p.canvas.Fill(Circle(cx, cy - lip * 0.5f, fr - lip * 0.5f), VerticalGradient(cy - fr, cy + fr, Shade(base, 1.35f), base));
    p.canvas.Fill(Ellipse(cx, cy - r * 0.45f, r * 0.62f, r * 0.3f),
                  VerticalGradient(cy - r * 0.75f, cy - r * 0.15f, Color{1, 1, 1, 0.45f}, Color{1, 1, 1, 0.05f}));
}

}  // namespace orchard::art::draw
