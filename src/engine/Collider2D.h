#pragma once

#include "engine/GameObject.h"

namespace engine {

// A box or a circle around its object, for taps. Local sizes follow the object's world scale.
class Collider2D : public Component {
public:
    enum class Shape { Box, Circle };

    static Collider2D Box(Vec2 size, Vec2 offset = {});
    static Collider2D Circle(float radius, Vec2 offset = {});
    Collider2D() = default;

    Shape shape = Shape::Box;
    Vec2 size{1, 1};
    float radius = 0.5f;
    Vec2 offset;
    // Among overlapping colliders the highest order wins; unset, it is the object's draw order.
    int order = 0;
    bool orderSet = false;

    Vec2 WorldCenter() const;
    bool OverlapPoint(Vec2 world) const;
};

}  // namespace engine
