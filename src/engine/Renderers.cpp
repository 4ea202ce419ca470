/*
 * Turns local sizes, offsets and screen pixels into world coordinates for drawing, clipping and
 * hit tests. Sizes are scaled by the absolute world scale, so a mirrored object keeps a positive
 * extent, while offsets go through LocalToWorld.
 */
#include "engine/Renderers.h"

#include <cmath>

#include "engine/Collider2D.h"
#include "engine/Camera.h"

namespace engine {

Vec2 SpriteRenderer::WorldSize() const {
    // Without a sprite the size is zero.
    if (!sprite) return {};
    const Vec2 s = gameObject().WorldScale();
    return {sprite->size.x * std::abs(s.x), sprite->size.y * std::abs(s.y)};
}

Rect ClipPanel::WorldRect() const {
    const Vec2 s = gameObject().WorldScale();
    return {gameObject().LocalToWorld(offset), {size.x * std::abs(s.x), size.y * std::abs(s.y)}};
}

Collider2D Collider2D::Box(Vec2 size, Vec2 offset) {
    Collider2D c;
    c.shape = Shape::Box;
    c.size = size;
    c.offset = offset;
    return c;
}

Collider2D Collider2D::Circle(float radius, Vec2 offset) {
    Collider2D c;
    c.shape = Shape::Circle;
    c.radius = radius;
    c.offset = offset;
    return c;
}

Vec2 Collider2D::WorldCenter() const { return gameObject().LocalToWorld(offset); }

bool Collider2D::OverlapPoint(Vec2 world) const {
    const Vec2 s = gameObject().WorldScale();
    const Vec2 c = WorldCenter();
    if (shape == Shape::Circle) {
        // A circle stays a circle under uneven scale and takes the larger factor: radius 1 at
        // scale (2, -3) gives 3.
        const float r = radius * std::max(std::abs(s.x), std::abs(s.y));
        return Distance(world, c) <= r;
    }
    return Rect{c, {size.x * std::abs(s.x), size.y * std::abs(s.y)}}.Contains(world);
}

Vec2 Camera::ScreenToWorld(Vec2 screen, Vec2 screenSize) const {
    const float upp = UnitsPerPixel(screenSize);
    // The middle of the screen maps to the camera's position. At 0.01 units per pixel, a point 100
    // pixels right of it lies 1 unit to the right.
    return gameObject().WorldPosition() + (screen - screenSize * 0.5f) * upp;
}

Vec2 Camera::WorldToScreen(Vec2 world, Vec2 screenSize) const {
    const float upp = UnitsPerPixel(screenSize);
    // Exact inverse of the steps in ScreenToWorld, so both must change together.
    return (world - gameObject().WorldPosition()) / upp + screenSize * 0.5f;
}

}  // namespace engine
