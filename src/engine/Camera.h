#pragma once

#include "engine/GameObject.h"

namespace engine {

// Orthographic, portrait: `orthographicSize` world units from the centre to the top edge.
// Screen points are pixels with the origin at the bottom-left corner, y upward.
class Camera : public Component {
public:
    float orthographicSize = 10;
    Color background = Color::Hex(0x1d2b3a);

    Vec2 ScreenToWorld(Vec2 screen, Vec2 screenSize) const;
    Vec2 WorldToScreen(Vec2 world, Vec2 screenSize) const;
    // World units per screen pixel.
    float UnitsPerPixel(Vec2 screenSize) const { return 2 * orthographicSize / screenSize.y; }
};

}  // namespace engine
