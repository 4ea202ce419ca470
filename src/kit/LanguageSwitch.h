#pragma once

#include <memory>
#include <string>

#include "engine/Behaviour.h"

namespace engine {
struct Sprite;
}

namespace orchard {

// Scenes are authored in Chinese; these carry the English text or picture of the label or
// sprite they sit on and put it there when the player's device is not Chinese.
class LabelEn : public engine::Behaviour {
public:
    std::string text;
    void Start() override;
};

class SpriteEn : public engine::Behaviour {
public:
    std::shared_ptr<const engine::Sprite> en;
    void Start() override;
};

}  // namespace orchard
