#pragma once

#include "engine/GameObject.h"
#include "engine/Renderers.h"

namespace orchard::popstar {

// The component of a star object: its picture and the frame drawn around it when selected.
// A star is selected exactly while its frame shows.
class PopStarItem : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> SelectFrame;
    engine::Ref<engine::SpriteRenderer> Star;

    // Shows the frame and plays "StarSelect" on the star object.
    void Select();
    void Unselect();
    bool FrameShown() const;
    void SetStarVisible(bool visible);
};

}  // namespace orchard::popstar
