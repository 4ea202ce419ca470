#pragma once

#include <memory>

#include "engine/Audio.h"
#include "engine/Behaviour.h"

namespace orchard::game2048 {

// The clips of the 2048 scene and whether sound is on.
class SoundManager : public engine::Behaviour {
public:
    bool fxEnable = true;
    std::shared_ptr<const engine::AudioClip> mergeTile;
    std::shared_ptr<const engine::AudioClip> clickButton;
    std::shared_ptr<const engine::AudioClip> gameWin;
    std::shared_ptr<const engine::AudioClip> gameOver;

    void Start() override;
};

}  // namespace orchard::game2048
