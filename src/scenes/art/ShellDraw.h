#pragma once

// Drawing helpers shared by the shell's pictures (not a part of the canvas itself).

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/Canvas.h"

namespace orchard::art::shelldraw {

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
using engine::Star;
using engine::Subtract;
using engine::Union;
using engine::Vec2;
using engine::VerticalGradient;

constexpr float kPixelsPerUnit = 80;

// A picture being drawn: its canvas and the scale from world units to its pixels.
struct Pic {
    explicit Pic(Vec2 size, float ppu = kPixelsPerUnit);
    float P(float units) const { return units * ppu; }
    float ppu;
    Vec2 size;
    Canvas canvas;
};

std::shared_ptr<const engine::Sprite> Finish(std::string name, Pic& pic);

Canvas::Distance Intersect(Canvas::Distance a, Canvas::Distance b);
Canvas::Distance Offset(Canvas::Distance d, float dx, float dy);
// The same shape with an edge that fades over `pixels`: a soft shadow or glow.
Canvas::Distance Soft(Canvas::Distance d, float pixels);
Canvas::Paint Radial(float cx, float cy, float radius, Color inner, Color outer);

// A raised card (pixels): a soft shadow, a darker rim that is thicker below, the face in a
// gradient and a gloss over its top.
void Card(Pic& p, float x, float y, float w, float h, float radius, Color top, Color bottom, Color rim);
// A round raised button face of radius r (pixels) centred at (cx, cy).
void RoundFace(Pic& p, float cx, float cy, float r, Color base);
// Soft shadow of a shape, `drop` pixels below it.
void ShadowOf(Pic& p, const Canvas::Distance& shape, float drop, float softness, float alpha);

}  // namespace orchard::art::shelldraw
