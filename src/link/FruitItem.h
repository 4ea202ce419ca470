#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"

namespace orchard {

struct Slot;

// The component of every fruit and stake object. Play keeps kind, cell and hidden state on the
// Slot; the first three fields are declared for the art but left unset.
class FruitItem : public engine::Behaviour {
public:
    std::int32_t FruitType = 0;
    Slot* currentSlot = nullptr;
    bool isHide = false;
    // The ice overlay drawn on the fruit; a stake has none.
    engine::Ref<engine::GameObject> IceSprite;
    // The fall-off animation of a lost level.
    float gravity = 0;
    float speedx = 0;
    float speedy = 0;

    // True exactly when the ice overlay shows.
    bool ice() const;
    void SetIce(bool frozen);

    void SetFruitType(std::int32_t /*ft*/) {}

    void Drop();
    void StopDrop();
    void FixedUpdate() override;

    // Below this world height a falling fruit is off the screen and stops.
    static constexpr float kFallFloor = -12;
};

}  // namespace orchard
