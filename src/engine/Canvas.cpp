#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

std::uint32_t Pack(Color c) {
    return (std::uint32_t{Byte(c.r)} << 24) | (std::uint32_t{Byte(c.g)} << 16) | (std::uint32_t{Byte(c.b)} << 8) |
           std::uint32_t{Byte(c.a)};
}

Color Unpack(std::uint32_t p) {
    auto f = [](std::uint32_t v) { return static_cast<float>(v & 0xff) / 255.0f; };
    return {f(p >> 24), f(p >> 16), f(p >> 8), f(p)};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Shade(Color c, float f) {
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    const float t = std::min(1.0f, f - 1);
    return Mix(c, {1, 1, 1, c.a}, t);
}

void Canvas::Blend(int x, int y, Color c, float coverage) {
    const float a = c.a * coverage;
    if (a <= 0) return;
    std::uint32_t& dst = image_.At(x, y);
    const Color d = Unpack(dst);
    const float outA = a + d.a * (1 - a);
    if (outA <= 0) return;
    auto ch = [&](float s, float dd) { return (s * a + dd * d.a * (1 - a)) / outA; };
    dst = Pack({ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), outA});
}

void Canvas::Fill(const Distance& shape, const Paint& paint) {
    for (int y = 0; y < image_.height; ++y)
        for (int x = 0; x < image_.width; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float coverage = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
            if (coverage > 0) Blend(x, y, paint(px, py), coverage);
        }
}

void Canvas::Fill(const Distance& shape, Color color) {
    Fill(shape, [color](float, float) { return color; });
}

void Canvas::Outline(const Distance& shape, float width, Color color) {
    Fill([&shape, width](float x, float y) { return std::abs(shape(x, y)) - width / 2; }, color);
}

void Canvas::Blit(const Image& src, float bx, float by, float bw, float bh) {
    if (src.width == 0 || src.height == 0 || bw <= 0 || bh <= 0) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(bx))), y0 = std::max(0, static_cast<int>(std::floor(by)));
    const int x1 = std::min(image_.width, static_cast<int>(std::ceil(bx + bw)));
    const int y1 = std::min(image_.height, static_cast<int>(std::ceil(by + bh)));
    const float sx = static_cast<float>(src.width) / bw, sy = static_cast<float>(src.height) / bh;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Average the source pixels under this one, so that large glyphs shrink smoothly.
            const float u0 = (static_cast<float>(x) - bx) * sx, v0 = (static_cast<float>(y) - by) * sy;
            const int iu0 = std::clamp(static_cast<int>(u0), 0, src.width - 1);
            const int iv0 = std::clamp(static_cast<int>(v0), 0, src.height - 1);
            const int iu1 = std::clamp(static_cast<int>(u0 + sx), iu0 + 1, src.width);
            const int iv1 = std::clamp(static_cast<int>(v0 + sy), iv0 + 1, src.height);
            float r = 0, g = 0, b = 0, a = 0;
            for (int v = iv0; v < iv1; ++v)
                for (int u = iu0; u < iu1; ++u) {
                    const Color c = Unpack(src.At(u, v));
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            const float n = static_cast<float>((iu1 - iu0) * (iv1 - iv0));
            if (a <= 0) continue;
            Blend(x, y, {r / a, g / a, b / a, a / n}, 1);
        }
}

Canvas::Distance Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Canvas::Distance Ellipse(float cx, float cy, float rx, float ry) {
    // Approximate distance: good enough for one pixel of soft edge.
    return [=](float x, float y) {
        const float k = std::hypot((x - cx) / rx, (y - cy) / ry);
        return (k - 1) * std::min(rx, ry);
    };
}

Canvas::Distance RoundedRect(float x, float y, float w, float h, float radius) {
    const float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    return [=](float px, float py) {
        const float dx = std::abs(px - cx) - hx, dy = std::abs(py - cy) - hy;
        const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
        return outside + std::min(std::max(dx, dy), 0.0f) - radius;
    };
}

Canvas::Distance Polygon(std::vector<Vec2> pts) {
    return [pts = std::move(pts)](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2 a = pts[j], b = pts[i];
            const Vec2 ab = b - a, ap = Vec2{x, y} - a;
            const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
            best = std::min(best, Distance({x, y}, a + ab * t));
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
        }
        return inside ? -best : best;
    };
}

Canvas::Distance Star(float cx, float cy, float outer, float inner, int points, float turn) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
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
    return [=](float x, float y) {
        const Vec2 ab = b - a, ap = Vec2{x, y} - a;
        const float len2 = ab.x * ab.x + ab.y * ab.y;
        const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
        return Distance({x, y}, a + ab * t) - halfWidth;
    };
}

Canvas::Distance Union(Canvas::Distance a, Canvas::Distance b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Canvas::Distance Subtract(Canvas::Distance a, Canvas::Distance b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Canvas::Paint VerticalGradient(float top, float bottom, Color from, Color to) {
    return [=](float, float y) { return Mix(from, to, std::clamp((y - top) / (bottom - top), 0.0f, 1.0f)); };
}

}  // namespace engine
