#pragma once

#include <string_view>
#include <vector>

#include "blocks1010/Rules1010.h"
#include "engine/GameObject.h"

namespace orchard::blocks1010 {

// World units per unit of the interface camera, whose screen is 2 units high: the lifts of the
// shape table are in those units.
constexpr float kInterfaceUnit = 10;

// One waiting piece in its slot: its object, its cells, its shape and colour.
class BoxPrefab {
public:
    engine::Ref<engine::GameObject> obj;
    std::vector<engine::Ref<engine::GameObject>> boxList;
    engine::Vec2 offset;  // world units above the pointer while dragged
    engine::Vec2 StartPos;
    bool isAdd = false;
    std::vector<int> xOffset;  // row offsets, cell by cell
    std::vector<int> yOffset;  // column offsets
    BoxType boxType = BoxType::NONE;
    int prefabRandom = -1;

    void OnPrefabSetValue(int index, engine::GameObject& object, engine::Vec2 slotPosition, BoxType colour);
    void SetTypeByName(std::string_view name);
    // Held under the pointer (a world point), drawn at grid size.
    void OnUpdatePos(engine::Vec2 pointer);
    void OnReturnPos();
    // The slot is used: the piece object goes.
    void ResetData();
    bool isCanAdd(const Grid1010& grid) const;
    void SetColor(engine::Color colour);

    // A piece waits in the slot (its object exists and it is not placed).
    bool waiting() const { return !isAdd && obj; }
    std::vector<CellPos> Cells() const;

    static constexpr double kReturnSeconds = 0.5;
    static constexpr float kHeldScale = 2;
    static constexpr float kHeldCellScale = 0.85f;
};

}  // namespace orchard::blocks1010
