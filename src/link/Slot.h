#pragma once

#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace orchard {

class FruitItem;

// Every slot keeps `Normal`; a cell's role is carried by `status` and `isSpecial`.
enum class SlotType : std::int32_t { Normal = 0, None = 1, grass = 2, question = 3, stake = 4 };

// One grid cell, or one fruit waiting off the board.
struct Slot {
    static constexpr std::int32_t kEmpty = 0;
    static constexpr std::int32_t kStake = 1000;
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kGrass = 1;
    static constexpr std::int32_t kIce = 2;
    static constexpr std::int32_t kHidden = 3;

    std::int32_t X = 0;
    std::int32_t Y = 0;
    SlotType type = SlotType::Normal;
    // 0 empty, 1 to 999 a fruit kind, 1000 a stake.
    std::int32_t status = kEmpty;
    // 0 plain, 1 grass, 2 ice, 3 hidden. An emptied slot keeps its old mark: test status first.
    std::int32_t isSpecial = kPlain;
    // World position of the cell centre (the board is flat: z is always 0).
    engine::Vec2 Position;
    engine::Ref<FruitItem> Fruit;
    engine::Ref<engine::GameObject> Seg;

    bool occupied() const { return status != kEmpty; }
    bool isStake() const { return status == kStake; }
};

}  // namespace orchard
