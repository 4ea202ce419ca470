#pragma once

#include <string>

#include "engine/Behaviour.h"

namespace engine {
class Label;
class SpriteRenderer;
}

namespace orchard {

// One tile of the level chooser.
class LevelElement : public engine::Behaviour {
public:
    static constexpr const char* kBackOpen = "LevelSelect/levelBack";
    static constexpr const char* kBackLocked = "LevelSelect/locked";
    static constexpr const char* kStarPrefix = "LevelSelect/star";

    engine::Ref<engine::SpriteRenderer> BackSprite;
    engine::Ref<engine::Label> LevelLabel;
    engine::Ref<engine::SpriteRenderer> StarSprite;
    bool locked = false;
    int star = 0;
    int level = 1;

    // Redraws the tile from its fields.
    void UpdateLevelElement();
};

}  // namespace orchard
