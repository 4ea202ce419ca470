/*
 * Shows the block game: it fills the grid's boxes, puts pieces into the slots, moves, tints and
 * highlights them, and plays a release with its sounds and explosions. What happened arrives as
 * finished values such as Grid1010 or ReleasePlan, and the view turns them into pictures.
 * Creatground binds the boxes to scene objects and LoadExplosions fills the explosion table, so
 * both belong before the first release. Pieces enter DicBoxPrefab through CreatePiece, and
 * NearestOfPiece reads the grid cells under them from there.
 */
#include "blocks1010/View1010.h"

#include <algorithm>

#include "blocks1010/MusicMgr.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"

namespace orchard::blocks1010 {

namespace {

// Seconds between two explosions of one clear: a line of 10 cells has 9 gaps, 0.45 seconds.
constexpr double kExplosionStep = 0.05;
// Seconds from a clear's last explosion until all of them are destroyed together; in a line of 10
// the first one lasts about 3.45 seconds.
constexpr double kExplosionLife = 3;
// For a waiting piece that fits nowhere on the grid.
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

}  // namespace

void View1010::Creatground() {
    for (int row = 0; row < kGridSize; ++row)
        for (int col = 0; col < kGridSize; ++col) {
            // Row 2, column 5 is "gameZoneBg/hang_2/BoxPrefab (5)".
            const std::string path = "gameZoneBg/hang_" + std::to_string(row) + "/BoxPrefab (" + std::to_string(col) + ")";
            engine::GameObject* cell = uiRoot ? uiRoot->Find(path) : nullptr;
            if (!cell) {
                // The box stays without an object, the case for which NearestCell, HoldOver and
                // ClearBox test box.obj.
                log().Error("no grid cell \"" + path + "\"");
                continue;
            }
            Box& box = BoxAt({row, col});
            box.SetInfo(*cell, row, col);
            box.ResetLook();
            box.SetType(BoxType::NONE);
        }
}

void View1010::LoadExplosions() {
    for (int colour = 1; colour <= kColourCount; ++colour) {
        const std::string path = "Star1010/baozha" + std::to_string(colour);
        if (!resources().HasTemplate(path)) log().Error("no explosion template \"" + path + "\"");
        // Keyed 1 to 6 like the BoxType values, so a colour finds its explosion directly. A
        // missing template is entered too, as ClearBox checks what Instantiate returns.
        baozhaPrefablist[colour] = path;
    }
}

void View1010::ShowGrid(const Grid1010& grid) {
    for (int row = 0; row < kGridSize; ++row)
        for (int col = 0; col < kGridSize; ++col) BoxAt({row, col}).SetType(grid.At({row, col}));
}

// With a bad slot or index, or a missing region, nothing is made and the slot keeps what it held.
void View1010::CreatePiece(int slot, int templateIndex, BoxType colour) {
    if (slot < 0 || slot >= kSlotCount || !cubes) return;
    engine::GameObject* region = regions[static_cast<std::size_t>(slot)];
    if (!region || templateIndex < 0 || templateIndex >= static_cast<int>(cubes->size())) return;
    engine::GameObject* piece = engine().Instantiate((*cubes)[static_cast<std::size_t>(templateIndex)], region);
    if (!piece) return;
    // Puts the piece on the region's own position, the same point handed to OnPrefabSetValue
    // below.
    piece->localPosition = {};
    BoxPrefab& holder = DicBoxPrefab[static_cast<std::size_t>(slot)];
    // The old piece goes only once the new one exists, so a failed Instantiate does not empty the
    // slot.
    if (holder.obj) holder.ResetData();
    holder.OnPrefabSetValue(templateIndex, *piece, region->WorldPosition(), colour);
}

void View1010::ShowDeal(const std::array<DealtPiece, kSlotCount>& dealt) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const DealtPiece& piece = dealt[static_cast<std::size_t>(slot)];
        CreatePiece(slot, piece.templateIndex, piece.colour);
    }
}

void View1010::ShowSlots(const SlotsSave& slots) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        BoxPrefab& piece = DicBoxPrefab[static_cast<std::size_t>(slot)];
        // Emptied here because a used slot never reaches CreatePiece, which would otherwise
        // replace the old piece.
        if (piece.obj) piece.ResetData();
        const SlotSave& saved = slots[static_cast<std::size_t>(slot)];
        if (!saved.used()) CreatePiece(slot, saved.prefabRandom, static_cast<BoxType>(saved.colour));
    }
}

void View1010::ClearSlots() {
    for (BoxPrefab& piece : DicBoxPrefab)
        if (piece.obj) piece.ResetData();
}

void View1010::Tint(const EndTest& test) {
    // White is set as well as grey, so a piece greyed earlier recovers when a clear makes room for
    // it.
    for (std::size_t i = 0; i < DicBoxPrefab.size(); ++i)
        if (DicBoxPrefab[i].waiting()) DicBoxPrefab[i].SetColor(test.fits[i] ? engine::Color::White() : kGrey);
}

void View1010::PlayRelease(const ReleasePlan& plan) {
    HideHighlights();
    // A negative slot means no piece to land or send back; the clear, the deal and the tint below
    // still take place.
    if (plan.slot >= 0) {
        BoxPrefab& piece = DicBoxPrefab[static_cast<std::size_t>(plan.slot)];
        if (plan.landed) {
            // Coloured before the clear starts, so the cells just filled are seen to vanish with
            // their line.
            for (CellPos p : *plan.landed) BoxAt(p).SetType(plan.colour);
            piece.ResetData();
            PlaySound("Drop");
        } else {
            piece.OnReturnPos();
            PlaySound("effect_item_2");
        }
    }
    if (!plan.clear.lines.empty()) {
        PlaySound("effect_elimination");
        baozhaReard.clear();
        for (BoxType colour : plan.clear.colours) baozhaReard.push_back(static_cast<int>(colour));
        // The routine gets its own copies: a clear that starts during this one changes nothing of it.
        StartRoutine(ClearBox(plan.clear.lines, baozhaReard));
        for (CellPos p : plan.clear.lines) BoxAt(p).typeNow = BoxType::NONE;  // the picture stays until the vanish ends
    }
    // After the landed piece has been reset, and before Tint, so that new pieces are tinted too.
    if (plan.dealt) ShowDeal(*plan.dealt);
    Tint(plan.end);
}

std::optional<CellPos> View1010::NearestCell(engine::Vec2 world) {
    std::array<std::array<engine::Vec2, kGridSize>, kGridSize> cells{};
    for (int row = 0; row < kGridSize; ++row)
        for (int col = 0; col < kGridSize; ++col) {
            const Box& box = BoxAt({row, col});
            // A cell that is missing lies far off the screen, so that it is never the nearest.
            cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
                box.obj ? engine().WorldToScreen(box.obj->WorldPosition()) : engine::Vec2{-1e6f, -1e6f};
        }
    // The qualifier is needed: inside this class the bare name finds the member function and hides
    // the free one.
    return blocks1010::NearestCell(engine().WorldToScreen(world), cells, static_cast<float>(engine().platform().screenSize.x));
}

std::vector<std::optional<CellPos>> View1010::NearestOfPiece(int slot) {
    std::vector<std::optional<CellPos>> nearest;
    // A missing cell object adds an empty entry instead of being skipped, so the list stays in
    // step with boxList, and PlacementCells then refuses the placement.
    for (auto& cell : DicBoxPrefab[static_cast<std::size_t>(slot)].boxList)
        nearest.push_back(cell ? NearestCell(cell->WorldPosition()) : std::nullopt);
    return nearest;
}

void View1010::HideHighlights() {
    for (auto& row : grid_)
        for (Box& box : row) box.SetNotice(false);
}

void View1010::Highlight(CellPos p) { BoxAt(p).SetNotice(true); }

// Only adds highlights; those of an earlier position stay unless HideHighlights is called first,
// as HoldOver does.
void View1010::HighlightUnder(int slot) {
    for (const auto& at : NearestOfPiece(slot))
        if (at) Highlight(*at);
}

void View1010::Drag(int slot, engine::Vec2 pointer) { DicBoxPrefab[static_cast<std::size_t>(slot)].OnUpdatePos(pointer); }

void View1010::HoldOver(int slot, CellPos cell) {
    BoxPrefab& piece = DicBoxPrefab[static_cast<std::size_t>(slot)];
    if (!piece.obj || piece.boxList.empty() || !piece.boxList[0]) return;
    // Held as a drag holds it, with its first cell right over the grid cell it would take.
    piece.OnUpdatePos(piece.obj->WorldPosition() - piece.offset);
    const Box& target = BoxAt(cell);
    if (!target.obj) return;
    // Shifts the whole piece by the gap between its first cell and the target: from x 1.0 to a
    // target at 1.5 it moves by 0.5. The gap is measured after OnUpdatePos, which moves the piece.
    piece.obj->SetWorldPosition(piece.obj->WorldPosition() + (target.obj->WorldPosition() - piece.boxList[0]->WorldPosition()));
    HideHighlights();
    HighlightUnder(slot);
}

void View1010::PutBack(int slot) { DicBoxPrefab[static_cast<std::size_t>(slot)].OnReturnPos(); }

void View1010::PlaySound(const std::string& name) {
    if (musicMgr) musicMgr->Play(name);
}

// The lists run in parallel, colours[i] belonging to cells[i]. They are taken by value because the
// routine goes on after its caller has returned.
engine::Routine View1010::ClearBox(std::vector<CellPos> cells, std::vector<int> colours) {
    std::vector<engine::Ref<engine::GameObject>> explosions;
    std::vector<CellPos> exploded;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const CellPos p = cells[i];
        // A cell in a full row and a full column scores twice but explodes once.
        if (std::find(exploded.begin(), exploded.end(), p) != exploded.end()) continue;
        // No wait before the first cell, and skipped repeats cost no time: a crossing row and
        // column list 20 cells, of which 19 explode with 18 waits, 0.9 seconds.
        if (!exploded.empty()) co_await engine::Seconds(kExplosionStep);
        exploded.push_back(p);
        Box& box = BoxAt(p);
        // 0 is no key of the table, so a cell without a colour gets no explosion, but its box is
        // still reset below.
        const auto kind = baozhaPrefablist.find(i < colours.size() ? colours[i] : 0);
        if (kind != baozhaPrefablist.end() && box.obj) {
            if (engine::GameObject* blast = engine().Instantiate(kind->second, uiRoot)) {
                blast->SetWorldPosition(box.obj->WorldPosition());
                if (box.backGroud) blast->SetWorldScale(box.backGroud->WorldScale());
                // Held twice: here for this routine's own clean-up, and in baozhalist so that
                // StopClears can find it if the routine is stopped midway.
                explosions.emplace_back(blast);
                baozhalist.emplace_back(blast);
            }
        }
        box.ReSetMateral();
    }
    co_await engine::Seconds(kExplosionLife);
    for (auto& blast : explosions)
        if (blast) engine().Destroy(*blast);
    // Drops the entries that are gone and keeps those of another clear still running.
    std::erase_if(baozhalist, [](const engine::Ref<engine::GameObject>& o) { return !o || o->destroyed(); });
}

void View1010::StopClears() {
    // A stopped clear never reaches its own Destroy calls, hence the loop below. Boxes it had not
    // come to are not reset by it.
    StopAllRoutines();  // the clears are this view's only routines
    for (auto& blast : baozhalist)
        if (blast) engine().Destroy(*blast);
    baozhalist.clear();
}

}  // namespace orchard::blocks1010
