#pragma once

#include <functional>
#include <optional>
#include <string_view>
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
};

std::uint32_t Pack(Color c);
Color Unpack(std::uint32_t rgba);

// Anti-aliased drawing into an image. Shapes are signed distance functions in pixels
// (negative inside), so edges get one pixel of soft coverage.
class Canvas {
public:
    using Distance = std::function<float(float x, float y)>;
    using Paint = std::function<Color(float x, float y)>;

    explicit Canvas(int width, int height) : image_(width, height, 0) {}
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    Image& image() { return image_; }

    void Fill(const Distance& shape, const Paint& paint);
    void Fill(const Distance& shape, Color color);
    // A line around the shape, `width` pixels wide, centred on its edge.
    void Outline(const Distance& shape, float width, Color color);
    // Draws `source` scaled into the box (bilinear), over what is there.
    void Blit(const Image& source, float x, float y, float w, float h);

private:
    void Blend(int x, int y, Color c, float coverage);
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

Color Mix(Color a, Color b, float t);
Color Shade(Color c, float factor);  // below 1 darker, above 1 lighter

}  // namespace engine
