#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

// Colour glyphs (emoji) and text come from fonts that only the desktop side can open; the
// pictures ask through this and draw shapes of their own when there is none.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    // The glyph of one character (UTF-8) in colour, about `pixels` tall; empty when missing.
    virtual std::optional<Image> Emoji(std::string_view utf8, int pixels) const = 0;
    // What the glyphs depend on (font files, their sizes and dates), so that a cache of pictures
    // made from them knows when they changed; empty when unknown, and then nothing is cached.
    virtual std::string Identity() const { return {}; }
};

std::uint32_t Pack(Color c);
Color Unpack(std::uint32_t rgba);

// A shape to fill: its signed distance in pixels (negative inside) and a box that holds it.
// Any function of (x, y) makes one, tested at every pixel of the canvas. The shapes made by
// the functions below are true distances (moving one pixel changes them by at most one),
// which lets the canvas step over whole runs of pixels that are surely inside or outside.
class Shape {
public:
    struct Box {
        float x0, y0, x1, y1;
    };
    static constexpr float kFar = 1e30f;
    static constexpr Box kEverywhere{-kFar, -kFar, kFar, kFar};

    Shape() = default;
    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, Shape> && std::is_invocable_r_v<float, F&, float, float>)
    Shape(F distance) : distance_(std::move(distance)) {}
    Shape(std::function<float(float, float)> distance, Box box, bool trueDistance)
        : distance_(std::move(distance)), box_(box), trueDistance_(trueDistance) {}

    float operator()(float x, float y) const { return distance_(x, y); }
    const Box& box() const { return box_; }
    bool trueDistance() const { return trueDistance_; }

private:
    std::function<float(float, float)> distance_;
    Box box_ = kEverywhere;
    bool trueDistance_ = false;
};

// Anti-aliased drawing into an image. Shapes are signed distances in pixels, so edges get one
// pixel of soft coverage.
class Canvas {
public:
    using Distance = Shape;
    using Paint = std::function<Color(float x, float y)>;

    explicit Canvas(int width, int height) : image_(width, height, 0) {}
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    Image& image() { return image_; }

    void Fill(const Distance& shape, const Paint& paint);
    void Fill(const Distance& shape, Color color);
    // A line around the shape, `width` pixels wide, centred on its edge.
    void Outline(const Distance& shape, float width, Color color);
    // Draws `source` scaled into the box, each pixel the average of the source pixels under it,
    // over what is there.
    void Blit(const Image& source, float x, float y, float w, float h);

private:
    template <class Put>
    void Scan(const Distance& shape, Put&& put);
    void Blend(std::uint32_t& dst, Color c, float coverage);
    Image image_;
};

// Shapes (pixel coordinates, y downward).
Canvas::Distance Circle(float cx, float cy, float r);
Canvas::Distance Ellipse(float cx, float cy, float rx, float ry);
Canvas::Distance RoundedRect(float x, float y, float w, float h, float radius);
Canvas::Distance Polygon(std::vector<Vec2> points);
Canvas::Distance Star(float cx, float cy, float outer, float inner, int points, float turn = 0);
Canvas::Distance RegularPolygon(float cx, float cy, float r, int sides, float turn = 0);
Canvas::Distance Segment(Vec2 a, Vec2 b, float halfWidth);
Canvas::Distance Union(Canvas::Distance a, Canvas::Distance b);
Canvas::Distance Subtract(Canvas::Distance a, Canvas::Distance b);
Canvas::Paint VerticalGradient(float top, float bottom, Color from, Color to);

// A rounded panel over the whole canvas: a rim of `border`, `borderPx` wide, around a gradient
// from `top` to `bottom`.
void FillRoundedPanel(Canvas& canvas, float radiusPx, float borderPx, Color top, Color bottom, Color border);

Color Mix(Color a, Color b, float t);
Color Shade(Color c, float factor);  // below 1 darker, above 1 lighter

}  // namespace engine
