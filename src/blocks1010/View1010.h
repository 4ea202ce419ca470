#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "blocks1010/Box.h"
#include "blocks1010/BoxPrefab.h"
#include "blocks1010/Game1010.h"
#include "engine/Behaviour.h"

namespace orchard::blocks1010 {

class MusicMgr;

// The block game on the scene's objects: the grid's cells, the pieces in their slots, the
// explosions and the sounds. It shows what the game did and decides nothing.
class View1010 : public engine::Behaviour {
public:
    // Wired by the scene.
    engine::GameObject* uiRoot = nullptr;
    MusicMgr* musicMgr = nullptr;
    // The piece templates, by path, and the slots' regions, set by the controller.
    const std::vector<std::string>* cubes = nullptr;
    std::array<engine::GameObject*, kSlotCount> regions{};

    std::array<BoxPrefab, kSlotCount> DicBoxPrefab;
    std::map<int, std::string> baozhaPrefablist;  // colour -> explosion template
    std::vector<engine::Ref<engine::GameObject>> baozhalist;
    std::vector<int> baozhaReard;

    // Finds the grid's cells (`Creatground`) and the explosion templates.
    void Creatground();
    void LoadExplosions();
    Box& BoxAt(CellPos p) { return grid_[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.col)]; }

    void ShowGrid(const Grid1010& grid);
    void ShowCell(CellPos p, BoxType type) { BoxAt(p).SetType(type); }
    // A piece of template `templateIndex` in `colour` takes the slot.
    void CreatePiece(int slot, int templateIndex, BoxType colour);
    void ShowDeal(const std::array<DealtPiece, kSlotCount>& dealt);
    void ShowSlots(const SlotsSave& slots);
    // Every slot's piece goes.
    void ClearSlots();
    // Waiting pieces that fit are white, the others grey.
    void Tint(const EndTest& test);
    // The release step as the player sees it.
    void PlayRelease(const ReleasePlan& plan);

    // The grid cell nearest a world point, as the player sees the grid; `CheckBosIndex` asks it.
    std::optional<CellPos> NearestCell(engine::Vec2 world);
    // The grid cell under each of the slot's piece's cells.
    std::vector<std::optional<CellPos>> NearestOfPiece(int slot);

    void HideHighlights();
    void HighlightUnder(int slot);
    void Highlight(CellPos p);
    // The piece follows a pointer (a world point), held as a drag holds it.
    void Drag(int slot, engine::Vec2 pointer);
    // Held over the grid with its first cell on `cell`.
    void HoldOver(int slot, CellPos cell);
    void PutBack(int slot);
    void PlaySound(const std::string& name);
    // Ends every clear: their routines and explosions go.
    void StopClears();

private:
    engine::Routine ClearBox(std::vector<CellPos> cells, std::vector<int> colours);
    std::array<std::array<Box, kGridSize>, kGridSize> grid_;
};

}  // namespace orchard::blocks1010
