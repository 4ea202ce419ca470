#pragma once

#include <string>

#include "blocks1010/Rules1010.h"
#include "engine/GameObject.h"

namespace engine {
class SpriteRenderer;
}

namespace orchard::blocks1010 {

// Where the block pictures live: "Star1010/Sprites/" + the type's sprite name ("1" ... "6").
std::string BlockSpritePath(BoxType type);

// One grid cell: its scene object, what it holds, and how it shows it.
class Box {
public:
    int row = 0;
    int col = 0;
    engine::Ref<engine::GameObject> obj;
    engine::Ref<engine::GameObject> backGroud;  // the empty-cell picture, "Sprite"
    engine::Ref<engine::SpriteRenderer> box;    // the block picture, "Sprite_box"
    engine::Ref<engine::GameObject> selectObj;  // the highlight, "Sprite_select"
    BoxType typeNow = BoxType::NONE;

    // Finds the three pictures among the object's children.
    void SetInfo(engine::GameObject& object, int row, int col);
    void SetType(BoxType type);
    void SetNotice(bool show);
    // The vanish of a cleared cell: it shrinks away, then shows empty unless a block came meanwhile.
    void ReSetMateral();
    // Back to full size with no vanish running (a new game).
    void ResetLook();

    static constexpr double kVanishSeconds = 0.2;
};

}  // namespace orchard::blocks1010
