/*
 * Switches a fruit's ice overlay and moves the fruit while it falls. A gravity other than 0 marks
 * it as falling, so FixedUpdate does nothing until Drop and stops again after StopDrop.
 */
#include "link/FruitItem.h"

#include "engine/Clock.h"
#include "engine/Random.h"

namespace orchard {

bool FruitItem::ice() const {
    const engine::GameObject* overlay = IceSprite.get();
    return overlay && overlay->activeSelf();
}

void FruitItem::SetIce(bool frozen) {
    if (engine::GameObject* overlay = IceSprite.get()) overlay->SetActive(frozen);
}

void FruitItem::Drop() {
    gravity = -1;
    speedx = static_cast<float>(random().RangeInclusive(-1, 0));
}

void FruitItem::StopDrop() {
    gravity = 0;
    speedx = 0;
    speedy = 0;
}

void FruitItem::FixedUpdate() {
    if (gravity == 0) return;
    engine::GameObject& self = gameObject();
    const float step = static_cast<float>(time().fixedDeltaTime);
    self.SetWorldPosition(self.WorldPosition() + engine::Vec2{speedx, speedy} * step);
    // Added once per fixed step without scaling by its length, so the fall depends on the tick
    // rate.
    speedy += gravity;
    if (self.WorldPosition().y < kFallFloor) StopDrop();
}

}  // namespace orchard
