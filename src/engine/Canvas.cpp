/*
 * Draws soft-edged shapes, gradients and scaled pictures into an image of packed colours. A shape
 * is a signed distance function with a box; Scan turns it into a coverage from 0 to 1 for each
 * pixel, and Fill passes that with a colour to Blend. Outline only wraps one shape in another and
 * fills it, while Blit skips shapes and averages source pixels itself. The functions at the end
 * build the shapes, and Star and RegularPolygon go through Polygon. Scan steps over runs of pixels
 * on the strength of the true distance flag, so a shape may set it only if its value changes by at
 * most one per pixel.
 */
#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Rounds to the nearest byte; lround is a library call, and this runs for every channel drawn.
std::uint32_t Byte(float v) { return static_cast<std::uint32_t>(std::max(0.0f, std::min(v, 1.0f)) * 255.0f + 0.5f); }

float Squared(float x, float y) { return x * x + y * y; }

// A true distance is only known to within rounding, so runs stop a little short of where it
// says the edge is.
constexpr float kSlack = 1e-3f;

Shape::Box Grown(Shape::Box b, float by) { return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by}; }

}  // namespace

// Red sits in the top byte and alpha in the lowest, so opaque red is 0xff0000ff. Blend tests the
// low byte for alpha and relies on this order.
std::uint32_t Pack(Color c) { return (Byte(c.r) << 24) | (Byte(c.g) << 16) | (Byte(c.b) << 8) | Byte(c.a); }

Color Unpack(std::uint32_t p) {
    auto f = [](std::uint32_t v) { return static_cast<float>(v & 0xff) / 255.0f; };
    return {f(p >> 24), f(p >> 16), f(p >> 8), f(p)};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Up to 1 the channels are scaled; above it the colour moves towards white, so 1.25 goes a quarter
// of the way and 2 or more is white. Alpha stays as it is.
Color Shade(Color c, float f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    const float t = std::min(1.0f, f - 1);
    return Mix(c, {1, 1, 1, c.a}, t);
}

void Canvas::Blend(std::uint32_t& dst, Color c, float coverage) {
    const float a = c.a * coverage;
    // Leaving here also keeps outA above zero for the division below.
    if (a <= 0) return;
    if ((dst & 0xff) == 0 || a >= 1) {  // nothing below shows through
        dst = Pack({c.r, c.g, c.b, std::min(a, 1.0f)});
        return;
    }
    const Color d = Unpack(dst);
    // Colours are stored without alpha multiplied in, so the sum is divided by the resulting
    // alpha. Half-opaque paint over a half-opaque pixel gives about 0.5 + 0.5 * 0.5 = 0.75, with
    // the new colour weighing two thirds and the old one third.
    const float outA = a + d.a * (1 - a);
    auto ch = [&](float s, float dd) { return (s * a + dd * d.a * (1 - a)) / outA; };
    dst = Pack({ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), outA});
}

// Calls put(x, y, coverage) for every pixel the shape touches, row by row inside its box. With
// a true distance, a pixel at distance d from the edge vouches for the d - 0.5 pixels after
// it: they are all outside (skipped) or all wholly inside (coverage 1, no distance asked).
template <class Put>
void Canvas::Scan(const Distance& shape, Put&& put) {
    const Shape::Box b = shape.box();
    // Clamps while still a float, because a box edge of 1e30 does not fit an int.
    auto clampTo = [](float v, int limit) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit))); };
    // A pixel whose centre lies within half a pixel of the shape gets some of it.
    const int x0 = clampTo(std::floor(b.x0 - 1), image_.width), x1 = clampTo(std::ceil(b.x1 + 1), image_.width);
    const int y0 = clampTo(std::floor(b.y0 - 1), image_.height), y1 = clampTo(std::ceil(b.y1 + 1), image_.height);
    // Without a true distance the shape is asked at every pixel in the box.
    const bool stride = shape.trueDistance();
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        // The loop has no step of its own: each branch moves x on by at least one.
        for (int x = x0; x < x1;) {
            const float px = static_cast<float>(x) + 0.5f;
            const float d = shape(px, py);
            if (d >= 0.5f) {
                // At d = 10.2 this moves 1 + 9 pixels: the last one skipped is still at least 1.2
                // away. The cap of 1e6 keeps the cast within an int when the distance is huge.
                x += stride ? 1 + static_cast<int>(std::max(0.0f, std::min(d - 0.5f - kSlack, 1e6f))) : 1;
            } else if (d <= -0.5f) {
                // At d = -5 the run is 4, so five pixels are filled, the last of them still at
                // least 1 inside the edge.
                const int run = stride ? static_cast<int>(std::max(0.0f, std::min(-0.5f - kSlack - d, 1e6f))) : 0;
                const int end = std::min(x1, x + 1 + run);
                for (; x < end; ++x) put(x, y, 1.0f);
            } else {
                // An edge through the pixel's centre gives half coverage, and one that leaves the
                // centre 0.25 outside gives a quarter.
                put(x, y, 0.5f - d);
                ++x;
            }
        }
    }
}

void Canvas::Fill(const Distance& shape, const Paint& paint) {
    Scan(shape, [&](int x, int y, float coverage) {
        // The paint is sampled at the pixel's centre, the same point as the distance.
        Blend(image_.At(x, y), paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), coverage);
    });
}

void Canvas::Fill(const Distance& shape, Color color) {
    // Packed once for the whole shape: wholly covered pixels of an opaque colour are plain stores,
    // and only the soft edge needs blending.
    const std::uint32_t solid = Pack({color.r, color.g, color.b, 1});
    const bool opaque = color.a >= 1;
    Scan(shape, [&](int x, int y, float coverage) {
        std::uint32_t& dst = image_.At(x, y);
        if (opaque && coverage >= 1)
            dst = solid;
        else
            Blend(dst, color, coverage);
    });
}

void Canvas::Outline(const Distance& shape, float width, Color color) {
    // The absolute value makes the old edge the middle of a band: width 4 covers distances from -2
    // to 2. Half the band lies outside the shape, so the box grows by that much. Neither step
    // makes the distance change faster, so the flag carries over.
    Fill(Shape([&shape, width](float x, float y) { return std::abs(shape(x, y)) - width / 2; }, Grown(shape.box(), width / 2),
               shape.trueDistance()),
         color);
}

void Canvas::Blit(const Image& src, float bx, float by, float bw, float bh) {
    // Empty boxes and pictures leave before the scale is divided out.
    if (src.width == 0 || src.height == 0 || bw <= 0 || bh <= 0) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(bx))), y0 = std::max(0, static_cast<int>(std::floor(by)));
    const int x1 = std::min(image_.width, static_cast<int>(std::ceil(bx + bw)));
    const int y1 = std::min(image_.height, static_cast<int>(std::ceil(by + bh)));
    // Source pixels per canvas pixel: above 1 the picture shrinks, below 1 it grows.
    const float sx = static_cast<float>(src.width) / bw, sy = static_cast<float>(src.height) / bh;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Average the source pixels under this one, so that large glyphs shrink smoothly.
            const float u0 = (static_cast<float>(x) - bx) * sx, v0 = (static_cast<float>(y) - by) * sy;
            const int iu0 = std::clamp(static_cast<int>(u0), 0, src.width - 1);
            const int iv0 = std::clamp(static_cast<int>(v0), 0, src.height - 1);
            // At least one source pixel is taken even when enlarging. Shrinking 64 pixels to 16
            // gives a scale of 4, so the fourth column of the box averages source columns 12 to
            // 15.
            const int iu1 = std::clamp(static_cast<int>(u0 + sx), iu0 + 1, src.width);
            const int iv1 = std::clamp(static_cast<int>(v0 + sy), iv0 + 1, src.height);
            float r = 0, g = 0, b = 0, a = 0;
            for (int v = iv0; v < iv1; ++v)
                for (int u = iu0; u < iu1; ++u) {
                    const Color c = Unpack(src.At(u, v));
                    // Weighting by alpha keeps the colour stored in clear pixels out of the
                    // average.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            const float n = static_cast<float>((iu1 - iu0) * (iv1 - iv0));
            if (a <= 0) continue;
            // Colour is divided by the summed alpha, and alpha by the pixel count: one opaque red
            // pixel among three clear ones gives full red at alpha 0.25.
            Blend(image_.At(x, y), {r / a, g / a, b / a, a / n}, 1);
        }
}

Canvas::Distance Circle(float cx, float cy, float r) {
    return {[=](float x, float y) { return std::sqrt(Squared(x - cx, y - cy)) - r; }, {cx - r, cy - r, cx + r, cy + r}, true};
}

Canvas::Distance Ellipse(float cx, float cy, float rx, float ry) {
    // Approximate distance: good enough for one pixel of soft edge, and it changes no faster
    // than a true one. It reaches 0.5 at (1 + 0.5 / m) radii.
    const float m = std::min(rx, ry), grow = 1 + 0.5f / m;
    // With radii 20 and 10, m is 10: a point 2 pixels beyond the right-hand tip gives (1.1 - 1) *
    // 10 = 1. Coming out too small costs only shorter strides; using the larger radius could make
    // them jump over the edge.
    return {[=](float x, float y) { return (std::sqrt(Squared((x - cx) / rx, (y - cy) / ry)) - 1) * m; },
            {cx - rx * grow, cy - ry * grow, cx + rx * grow, cy + ry * grow},
            true};
}

Canvas::Distance RoundedRect(float x, float y, float w, float h, float radius) {
    // hx and hy are the half sizes of the core left when the radius is taken off each side; the
    // distance is measured to that core and the radius subtracted at the end.
    const float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    return {[=](float px, float py) {
                const float dx = std::abs(px - cx) - hx, dy = std::abs(py - cy) - hy;
                const float outside = std::sqrt(Squared(std::max(dx, 0.0f), std::max(dy, 0.0f)));
                // For 100 by 40 with radius 10 the core is 40 by 10. At the centre dx is -40 and
                // dy is -10, so the result is 0 - 10 - 10 = -20, the distance to the top edge.
                return outside + std::min(std::max(dx, dy), 0.0f) - radius;
            },
            {x, y, x + w, y + h},
            true};
}

Canvas::Distance Polygon(std::vector<Vec2> pts) {
    // Per edge what every pixel needs: its start, direction, inverse squared length, and the
    // x step per unit of y for the crossing test.
    struct Edge {
        Vec2 a, ab;
        float inverseLength2, xPerY;
        bool crossesRows;
    };
    std::vector<Edge> edges;
    Shape::Box box{Shape::kFar, Shape::kFar, -Shape::kFar, -Shape::kFar};
    // j starts at the last point, so the edge that closes the polygon comes first.
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2 a = pts[j], b = pts[i], ab = b - a;
        const float len2 = Squared(ab.x, ab.y);
        // Two equal points in a row give an inverse of 0, which makes the edge act as a single
        // point instead of dividing by zero.
        edges.push_back({a, ab, len2 > 0 ? 1 / len2 : 0, a.y != b.y ? ab.x / ab.y : 0, a.y != b.y});
        box = {std::min(box.x0, b.x), std::min(box.y0, b.y), std::max(box.x1, b.x), std::max(box.y1, b.y)};
    }
    // No points means far from everywhere, so nothing is drawn.
    if (edges.empty()) return {[](float, float) { return Shape::kFar; }, {0, 0, 0, 0}, true};
    return {[edges = std::move(edges)](float x, float y) {
                // The nearest edge by squared distance, and one square root for it alone.
                float best = Shape::kFar;
                bool inside = false;
                for (const Edge& e : edges) {
                    const float apx = x - e.a.x, apy = y - e.a.y;
                    // How far along the edge the nearest point lies, held between its two ends.
                    const float t = std::clamp((apx * e.ab.x + apy * e.ab.y) * e.inverseLength2, 0.0f, 1.0f);
                    best = std::min(best, Squared(apx - e.ab.x * t, apy - e.ab.y * t));
                    // Counts the edges crossed to the right of the point; an odd count is inside.
                    // In a square from 0 to 10, the point (5, 5) passes only the edge at x = 10,
                    // so it flips once. Areas a polygon covers twice come out as outside.
                    if (e.crossesRows && (e.a.y > y) != (e.a.y + e.ab.y > y) && x < e.a.x + (y - e.a.y) * e.xPerY) inside = !inside;
                }
                const float d = std::sqrt(best);
                return inside ? -d : d;
            },
            box,
            true};
}

Canvas::Distance Star(float cx, float cy, float outer, float inner, int points, float turn) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Corners are pi / points apart, 36 degrees for five points. Taking off a quarter turn
        // puts the first, an outer one, at the top, since y runs downward.
        const float angle = turn + static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(points) -
                            std::numbers::pi_v<float> / 2;
        const float r = i % 2 ? inner : outer;
        pts.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return Polygon(std::move(pts));
}

Canvas::Distance RegularPolygon(float cx, float cy, float r, int sides, float turn) {
    std::vector<Vec2> pts;
    for (int i = 0; i < sides; ++i) {
        const float angle = turn + static_cast<float>(i) * 2 * std::numbers::pi_v<float> / static_cast<float>(sides) -
                            std::numbers::pi_v<float> / 2;
        pts.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return Polygon(std::move(pts));
}

Canvas::Distance Segment(Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 ab = b - a;
    const float len2 = Squared(ab.x, ab.y);
    return {[=](float x, float y) {
                const float apx = x - a.x, apy = y - a.y;
                // A segment of no length becomes a dot of radius halfWidth; otherwise clamping
                // rounds both ends.
                const float t = len2 > 0 ? std::clamp((apx * ab.x + apy * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
                return std::sqrt(Squared(apx - ab.x * t, apy - ab.y * t)) - halfWidth;
            },
            Grown({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}, halfWidth),
            true};
}

Canvas::Distance Union(Canvas::Distance a, Canvas::Distance b) {
    // Boxes and flags are read before the shapes are moved into the function below.
    const Shape::Box ba = a.box(), bb = b.box();
    const bool trueDistance = a.trueDistance() && b.trueDistance();
    // The smaller of two distances still changes by at most one per pixel, so two true shapes make
    // a true one.
    return {[a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); },
            {std::min(ba.x0, bb.x0), std::min(ba.y0, bb.y0), std::max(ba.x1, bb.x1), std::max(ba.y1, bb.y1)},
            trueDistance};
}

Canvas::Distance Subtract(Canvas::Distance a, Canvas::Distance b) {
    const Shape::Box box = a.box();
    const bool trueDistance = a.trueDistance() && b.trueDistance();
    // Negating b swaps its inside and outside, and the larger value demands being in a and out of
    // b. The result never reaches beyond a, so the box of a is enough.
    return {[a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); }, box, trueDistance};
}

Canvas::Paint VerticalGradient(float top, float bottom, Color from, Color to) {
    // Rows above top or below bottom keep the end colours.
    return [=](float, float y) { return Mix(from, to, std::clamp((y - top) / (bottom - top), 0.0f, 1.0f)); };
}

void FillRoundedPanel(Canvas& canvas, float radiusPx, float borderPx, Color top, Color bottom, Color border) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height()), b = borderPx;
    // The half-pixel inset puts the edge on the centres of the outermost pixels, which get half
    // coverage.
    canvas.Fill(RoundedRect(0.5f, 0.5f, w - 1, h - 1, radiusPx), border);
    // Painted over the border colour, so a translucent gradient lets it show through. The radius
    // shrinks with the inset, 12 with a rim of 3 giving 9, to keep the rim even round the corners.
    canvas.Fill(RoundedRect(b, b, w - 2 * b, h - 2 * b, std::max(1.0f, radiusPx - b)), VerticalGradient(0, h, top, bottom));
}

}  // namespace engine
