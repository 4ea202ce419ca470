#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// a + b held between `lo` and the largest int instead of wrapping: scores and counters that
// old saves or long games may push to the edge.
constexpr int SaturatingAdd(int a, int b, int lo = std::numeric_limits<int>::min()) {
    const std::int64_t sum = std::int64_t{a} + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return sum < lo ? lo : static_cast<int>(sum);
}

struct Vec2 {
    float x = 0;
    float y = 0;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
    constexpr Vec2& operator+=(Vec2 b) { x += b.x; y += b.y; return *this; }
    constexpr Vec2& operator-=(Vec2 b) { x -= b.x; y -= b.y; return *this; }
    // Component-wise product, as scales combine.
    constexpr Vec2 Scaled(Vec2 s) const { return {x * s.x, y * s.y}; }
    float Length() const { return std::hypot(x, y); }
};

inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
// `t` is not clamped: 0 gives `a`, 1 gives `b`, and values outside that range extrapolate along
// the same line.
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    friend constexpr bool operator==(Color, Color) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB, opaque.
    static constexpr Color Hex(unsigned rgb, float alpha = 1) {
        // Each byte is shifted down, masked and scaled to 0..1: 0xFF8000 gives r = 255/255 = 1, g
        // = 128/255, about 0.502, and b = 0.
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                static_cast<float>(rgb & 0xff) / 255.0f, alpha};
    }
};

// An axis-aligned rectangle given by its centre and full size.
struct Rect {
    Vec2 center;
    Vec2 size;

    bool Contains(Vec2 p) const {
        // Points on the edge count as inside. A negative size contains nothing, since a distance
        // is never below zero.
        return std::abs(p.x - center.x) <= size.x * 0.5f && std::abs(p.y - center.y) <= size.y * 0.5f;
    }
    float Left() const { return center.x - size.x * 0.5f; }
    float Right() const { return center.x + size.x * 0.5f; }
    float Bottom() const { return center.y - size.y * 0.5f; }
    float Top() const { return center.y + size.y * 0.5f; }
};

}  // namespace engine
