/*
 * Runs one waiting piece from deal to placement: OnPrefabSetValue binds it to a scene object and a
 * shape, OnUpdatePos and OnReturnPos move it during and after a drag, and ResetData empties the
 * slot. The shape is kept as two parallel offset lists, which Cells() joins again for the grid
 * test.
 */
#include "blocks1010/BoxPrefab.h"

#include "blocks1010/Box.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"

namespace orchard::blocks1010 {

void BoxPrefab::OnPrefabSetValue(int index, engine::GameObject& object, engine::Vec2 slotPosition, BoxType colour) {
    prefabRandom = index;
    obj = &object;
    StartPos = slotPosition;
    boxType = colour;
    isAdd = false;
    boxList.clear();
    // The piece object itself stays out of boxList: cells and piece are scaled separately while
    // held.
    object.ForEach([this, &object](engine::GameObject& o) {
        if (&o != &object) boxList.emplace_back(&o);
    });
    const auto sprite = object.engine().resources().GetSprite(BlockSpritePath(colour));
    for (auto& cell : boxList)
        if (auto* r = cell->GetComponent<engine::SpriteRenderer>()) r->sprite = sprite;
    SetTypeByName(object.name());
}

// A name without a shape leaves the offsets empty and the lift zero, so Cells() is then empty. A
// lift of 0.25 becomes 0.25 * 10 = 2.5 world units above the pointer.
void BoxPrefab::SetTypeByName(std::string_view name) {
    xOffset.clear();
    yOffset.clear();
    offset = {};
    const Shape* shape = ShapeByName(name);
    if (!shape) return;
    for (CellPos p : shape->cells) {
        xOffset.push_back(p.row);
        yOffset.push_back(p.col);
    }
    offset = {0, shape->lift * kInterfaceUnit};
}

std::vector<CellPos> BoxPrefab::Cells() const {
    std::vector<CellPos> cells;
    for (std::size_t i = 0; i < xOffset.size() && i < yOffset.size(); ++i) cells.push_back({xOffset[i], yOffset[i]});
    return cells;
}

void BoxPrefab::OnUpdatePos(engine::Vec2 pointer) {
    engine::GameObject* o = obj.get();
    if (!o) return;
    for (auto& cell : boxList)
        if (cell) cell->localScale = {kHeldCellScale, kHeldCellScale};
    o->engine().tweens().Kill(*o);  // a piece on its way back is picked up where it is
    o->SetWorldPosition(pointer + offset);
    o->localScale = {kHeldScale, kHeldScale};
}

// The scales snap back at once; just the position glides, over half a second. Picking the piece up
// again meanwhile kills that glide, which would otherwise keep pulling it towards StartPos.
void BoxPrefab::OnReturnPos() {
    engine::GameObject* o = obj.get();
    if (!o) return;
    o->engine().tweens().MoveTo(*o, StartPos, kReturnSeconds);
    o->localScale = {1, 1};
    for (auto& cell : boxList)
        if (cell) cell->localScale = {1, 1};
}

// Either the null obj or isAdd makes waiting() false. The shape offsets stay until the next
// OnPrefabSetValue, so ask waiting() before relying on Cells().
void BoxPrefab::ResetData() {
    if (engine::GameObject* o = obj.get()) o->engine().Destroy(*o);
    obj = nullptr;
    boxList.clear();
    isAdd = true;
    prefabRandom = -1;
    boxType = BoxType::NONE;
}

bool BoxPrefab::isCanAdd(const Grid1010& grid) const { return grid.Fits(Cells()); }

void BoxPrefab::SetColor(engine::Color colour) {
    for (auto& cell : boxList)
        if (cell)
            if (auto* r = cell->GetComponent<engine::SpriteRenderer>()) r->color = colour;
}

}  // namespace orchard::blocks1010
