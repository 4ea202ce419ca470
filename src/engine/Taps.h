#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

// A new press of this frame as one scene sees it: where it fell and which object it names.
struct Tap {
    Vec2 screen;                // pixels, origin bottom-left
    Vec2 world;                 // by the scene's first camera
    Ref<GameObject> object;     // the topmost enabled collider's object at that point, if any
    std::string name;           // that object's name, empty when the press hit no collider
};

}  // namespace engine
