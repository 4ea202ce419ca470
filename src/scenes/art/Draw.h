#pragma once

// Drawing helpers that the pictures of every game share (not a part of the canvas itself): the
// shapes and paints they are drawn with, and the pieces that several pictures are built of.

#include <memory>
#include <string>

#include "engine/Canvas.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace orchard::art::draw {

using engine::Canvas;
using engine::Circle;
using engine::Color;
using engine::Ellipse;
using engine::Mix;
using engine::Polygon;
using engine::RegularPolygon;
using engine::RoundedRect;
using engine::Segment;
using engine::Shade;
using engine::Shape;
using engine::Star;
using engine::Subtract;
using engine::Union;
using engine::Vec2;
using engine::VerticalGradient;

// `units` world units in pixels at `pixelsPerUnit`, never fewer than `least`.
int Pixels(float units, float pixelsPerUnit, int least);

// A sprite of `image`, shown `size` world units large.
std::shared_ptr<const engine::Sprite> MakeSprite(std::string name, Vec2 size, engine::Image image);

// How densely a set of pictures is drawn: pixels a world unit, and the fewest pixels a side.
struct Density {
    float ppu;
    int least;
    int Px(float units) const { return Pixels(units, ppu, least); }
};

constexpr float kPicPixelsPerUnit = 80;

// A picture being drawn: its canvas and the scale from world units to its pixels.
struct Pic {
    explicit Pic(Vec2 size, float ppu = kPicPixelsPerUnit);
    float P(float units) const { return units * ppu; }
    float ppu;
    Vec2 size;
    Canvas canvas;
};

std::shared_ptr<const engine::Sprite> Finish(std::string name, Pic& pic);

// Every pixel of the canvas is inside: for paints that cover all of it.
Canvas::Distance Everywhere();
Canvas::Distance Intersect(Canvas::Distance a, Canvas::Distance b);
Canvas::Distance Offset(Canvas::Distance d, float dx, float dy);
// The same shape with an edge that fades over `pixels`: a soft shadow or glow.
Canvas::Distance Soft(Canvas::Distance d, float pixels);
Canvas::Paint Radial(float cx, float cy, float radius, Color inner, Color outer);
// A soft round light of `c` at the centre, fading to nothing at radius r.
Canvas::Paint Glow(float cx, float cy, float r, Color c);

// A rounded panel `size` world units large: a rim of `border` round a gradient from `top` to
// `bottom`.
engine::Image RoundedPanel(Density density, Vec2 size, float radiusUnits, float borderUnits, Color top, Color bottom,
                           Color border);

// A box in pixels.
struct Box {
    float x, y, w, h;
};

// A glossy button: a darker rim showing below, the face lit from above, a shine across its top.
struct ButtonLook {
    Box rim, face, shine;
    float radius, shineRadius;
    float rimShade, faceLight, shineAlpha;
};
void GlossyButton(Canvas& c, Color base, const ButtonLook& look);

// A glossy button `size` world units large whose rim fills the picture; the face's height, the
// shine's box and the corners in parts of the picture's sides (the corners of its shorter one).
struct PillLook {
    float faceHeight, shineLeft, shineWidth, shineHeight, corner, shineCorner;
    float rimShade, faceLight;
};
engine::Image PillButton(Density density, Vec2 size, Color base, const PillLook& look);

// A raised round button over the whole of a square canvas; sizes in parts of its side.
struct DiscLook {
    float drop, rimRadius, faceRadius, ringRadius, ringWidth;
    Color rim, faceTop, faceBottom, ring;
};
void RaisedDisc(Canvas& c, const DiscLook& look);

// A gold coin's face over the whole of a square canvas: a disc lit from above, a ring stamped
// in it and a star in the middle; sizes in parts of its side.
struct CoinLook {
    float radius, ringRadius, ringWidth, starOuter, starInner;
    Color top, bottom, ring;
};
void CoinFace(Canvas& c, const CoinLook& look);

// A raised card (pixels): a soft shadow, a darker rim that is thicker below, the face in a
// gradient and a gloss over its top.
void Card(Pic& p, float x, float y, float w, float h, float radius, Color top, Color bottom, Color rim);
// A round raised button face of radius r (pixels) centred at (cx, cy).
void RoundFace(Pic& p, float cx, float cy, float r, Color base);
// Soft shadow of a shape, `drop` pixels below it.
void ShadowOf(Pic& p, const Canvas::Distance& shape, float drop, float softness, float alpha);

}  // namespace orchard::art::draw
