#include "blocks1010/Create.h"

#include <algorithm>

#include "blocks1010/MusicMgr.h"
#include "blocks1010/UiManager.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Renderers.h"
#include "profile/Config.h"
#include "kit/StoredValue.h"

namespace orchard::blocks1010 {

namespace {

constexpr double kExplosionStep = 0.05;
constexpr double kExplosionLife = 3;
constexpr float kHighlightRefresh = 0.3f;
constexpr float kToolDelay = 0.5f;
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

std::string TemplateName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void Create::Awake() { Instance = this; }

void Create::Start() {
    Instance = this;
    xscal = static_cast<float>(engine().platform().screenSize.x) / 244;
    if (musicMgr) musicMgr->Load();
    if (!uiManager || !uiRoot) {
        log().Error("the block game has no screens to drive");
        return;
    }
    uiManager->SetBest(BestScore());
    OnRestart(false);
    ShowScore();
    for (int colour = 1; colour <= kColourCount; ++colour) {
        const std::string path = "Star1010/baozha" + std::to_string(colour);
        if (!resources().HasTemplate(path)) log().Error("no explosion template \"" + path + "\"");
        baozhaPrefablist[colour] = path;
    }
    UpdateToolButtons();
}

void Create::OnApplicationPause(bool) { SaveGame(); }

void Create::OnApplicationQuit() { SaveGame(); }


engine::GameObject* Create::Region(int slot) const {
    if (!uiManager || slot < 0 || slot >= kSlotCount) return nullptr;
    return uiManager->regions[static_cast<std::size_t>(slot)];
}

void Create::Creatground() {
    for (int row = 0; row < kGridSize; ++row)
        for (int col = 0; col < kGridSize; ++col) {
            const std::string path = "gameZoneBg/hang_" + std::to_string(row) + "/BoxPrefab (" + std::to_string(col) + ")";
            engine::GameObject* cell = uiRoot ? uiRoot->Find(path) : nullptr;
            if (!cell) {
                log().Error("no grid cell \"" + path + "\"");
                continue;
            }
            Box& box = BoxAt({row, col});
            box.SetInfo(*cell, row, col);
            box.ResetLook();
            box.SetType(BoxType::NONE);
        }
}

Grid1010 Create::Snapshot() const {
    Grid1010 grid;
    for (int row = 0; row < kGridSize; ++row)
        for (int col = 0; col < kGridSize; ++col)
            grid.Set({row, col}, grid_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].typeNow);
    return grid;
}

std::optional<CellPos> Create::CheckBosIndex(engine::Vec2 world) {
    updateTime = 0;
    std::array<std::array<engine::Vec2, kGridSize>, kGridSize> cells{};
    for (int row = 0; row < kGridSize; ++row)
        for (int col = 0; col < kGridSize; ++col) {
            const Box& box = BoxAt({row, col});
            // A cell that is missing lies far off the screen, so that it is never the nearest.
            cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
                box.obj ? engine().WorldToScreen(box.obj->WorldPosition()) : engine::Vec2{-1e6f, -1e6f};
        }
    return NearestCell(engine().WorldToScreen(world), cells, static_cast<float>(engine().platform().screenSize.x));
}

std::vector<CellPos> Create::CheckIsClear() const { return Snapshot().FullLines(); }

void Create::CreatePiece(int slot, int templateIndex, BoxType colour) {
    engine::GameObject* region = Region(slot);
    if (!region || templateIndex < 0 || templateIndex >= static_cast<int>(Cubes.size())) return;
    engine::GameObject* piece = engine().Instantiate(Cubes[static_cast<std::size_t>(templateIndex)], region);
    if (!piece) return;
    piece->localPosition = {};
    BoxPrefab& holder = DicBoxPrefab[static_cast<std::size_t>(slot)];
    if (holder.obj) holder.ResetData();
    holder.OnPrefabSetValue(templateIndex, *piece, region->WorldPosition(), colour);
}

void Create::OnAddBoxPrefab() {
    const auto dealt = DealPieces(random(), static_cast<int>(Cubes.size()));
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const DealtPiece& piece = dealt[static_cast<std::size_t>(slot)];
        CreatePiece(slot, piece.templateIndex, piece.colour);
    }
}

void Create::PrefabInit() {
    for (BoxPrefab& piece : DicBoxPrefab)
        if (piece.obj) piece.ResetData();
    OnAddBoxPrefab();
}

bool Create::OnCheckIsEnd() {
    const Grid1010 grid = Snapshot();
    std::array<std::vector<CellPos>, kSlotCount> cells;
    std::array<const std::vector<CellPos>*, kSlotCount> waiting{};
    for (std::size_t i = 0; i < DicBoxPrefab.size(); ++i)
        if (DicBoxPrefab[i].waiting()) {
            cells[i] = DicBoxPrefab[i].Cells();
            waiting[i] = &cells[i];
        }
    const EndTest test = RunEndTest(grid, waiting);
    for (std::size_t i = 0; i < DicBoxPrefab.size(); ++i)
        if (waiting[i]) DicBoxPrefab[i].SetColor(test.fits[i] ? engine::Color::White() : kGrey);
    return test.over;
}

void Create::HideHighlights() {
    for (auto& row : grid_)
        for (Box& box : row) box.SetNotice(false);
}

void Create::HighlightUnder(const BoxPrefab& piece) {
    for (const auto& cell : piece.boxList)
        if (cell)
            if (auto at = CheckBosIndex(cell->WorldPosition())) BoxAt(*at).SetNotice(true);
}

void Create::ReleaseStep() {
    HideHighlights();
    keyboardHeld_ = false;
    if (uiManager->NowClick != ClickType::ClickTypeNone) {
        BoxPrefab& piece = DicBoxPrefab[static_cast<std::size_t>(uiManager->NowClick) - 1];
        if (piece.obj) piece.OnRelease(*this);
        uiManager->NowClick = ClickType::ClickTypeNone;
    }

    const ClearPlan clear = PlanClear(Snapshot());
    if (!clear.lines.empty()) {
        Score = AddScore(Score, clear.score);
        PlaySound("effect_elimination");
        baozhaReard.clear();
        for (BoxType colour : clear.colours) baozhaReard.push_back(static_cast<int>(colour));
        // The routine gets its own copies: a clear that starts during this one changes nothing of it.
        StartRoutine(ClearBox(clear.lines, baozhaReard));
        for (CellPos p : clear.lines) BoxAt(p).typeNow = BoxType::NONE;  // the picture stays until the vanish ends
    }

    if (std::all_of(DicBoxPrefab.begin(), DicBoxPrefab.end(), [](const BoxPrefab& p) { return p.isAdd; })) OnAddBoxPrefab();

    ShowScore();
    if (OnCheckIsEnd()) {
        lost_ = true;
        KeepBest();
        // A lost game is nothing to come back to; a kill from here on starts a new one.
        ClearSavedGame();
        uiManager->ShowLose();
        return;
    }
    UpdateToolButtons();
    // A kill from here on must find this move, not the last pause's.
    SaveGame();
}

engine::Routine Create::ClearBox(std::vector<CellPos> cells, std::vector<int> colours) {
    std::vector<engine::Ref<engine::GameObject>> explosions;
    std::vector<CellPos> exploded;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const CellPos p = cells[i];
        // A cell in a full row and a full column scores twice but explodes once.
        if (std::find(exploded.begin(), exploded.end(), p) != exploded.end()) continue;
        if (!exploded.empty()) co_await engine::Seconds(kExplosionStep);
        exploded.push_back(p);
        Box& box = BoxAt(p);
        const auto kind = baozhaPrefablist.find(i < colours.size() ? colours[i] : 0);
        if (kind != baozhaPrefablist.end() && box.obj) {
            if (engine::GameObject* blast = engine().Instantiate(kind->second, uiRoot)) {
                blast->SetWorldPosition(box.obj->WorldPosition());
                if (box.backGroud) blast->SetWorldScale(box.backGroud->WorldScale());
                explosions.emplace_back(blast);
                baozhalist.emplace_back(blast);
            }
        }
        box.ReSetMateral();
    }
    co_await engine::Seconds(kExplosionLife);
    for (auto& blast : explosions)
        if (blast) engine().Destroy(*blast);
    std::erase_if(baozhalist, [](const engine::Ref<engine::GameObject>& o) { return !o || o->destroyed(); });
}

void Create::StopClears() {
    StopAllRoutines();  // the clears are this controller's only routines
    for (auto& blast : baozhalist)
        if (blast) engine().Destroy(*blast);
    baozhalist.clear();
}


void Create::OnRestart(bool restart) {
    StopClears();
    keyboardHeld_ = false;
    uiManager->NowClick = ClickType::ClickTypeNone;
    lost_ = false;
    PrefabInit();
    Score = 0;
    RefreshTime = 2;
    RestartTime = 1;
    delTime = 2;
    addTime = 2;
    Creatground();
    if (!restart) LoadSavedGame();

    toolType = toolsType::None;
    cashX = cashY = -1;
    delaytime = 0;
    uiManager->ShowToolMode(toolsType::None);
    uiManager->SetBest(BestScore());
    uiManager->Close();
    uiManager->RefreshMusicButtons();
    UpdateToolButtons();
    ShowScore();
    OnCheckIsEnd();
    // A retry replaces the game a kill would otherwise bring back.
    SaveGame();
}

bool Create::LoadSavedGame() {
    const StoredTexts texts{StoredString(prefs(), kGridKey), StoredString(prefs(), kSlotsKey), StoredString(prefs(), kCountsKey)};
    std::vector<std::vector<CellPos>> shapes;
    for (const std::string& path : Cubes) {
        const Shape* shape = ShapeByName(TemplateName(path));
        shapes.push_back(shape ? shape->cells : std::vector<CellPos>{});
    }
    const auto stored = ReadStoredGame(texts, shapes);
    if (!stored) {
        if (!stored.error.empty()) log().Warning("1010: the saved game is ignored, a new game starts: " + stored.error);
        return false;
    }
    const StoredGame& game = *stored.value;
    for (int row = 0; row < kGridSize; ++row)
        for (int col = 0; col < kGridSize; ++col) BoxAt({row, col}).SetType(game.grid.At({row, col}));
    for (int slot = 0; slot < kSlotCount; ++slot) {
        BoxPrefab& piece = DicBoxPrefab[static_cast<std::size_t>(slot)];
        if (piece.obj) piece.ResetData();
        const SlotSave& saved = game.slots[static_cast<std::size_t>(slot)];
        if (!saved.used()) CreatePiece(slot, saved.prefabRandom, static_cast<BoxType>(saved.colour));
    }
    if (game.counts) {
        RestartTime = game.counts->RestartTime;
        RefreshTime = game.counts->RefreshTime;
        addTime = game.counts->addTime;
        delTime = game.counts->delTime;
        Score = game.counts->Score;
    }
    log().Info("1010: the saved game is restored");
    return true;
}

void Create::SaveGame() {
    if (lost_) {
        KeepBest();
        // A lost game is nothing to come back to: the next start is a new game.
        ClearSavedGame();
        return;
    }
    if (!uiRoot) return;
    SlotsSave slots;
    for (std::size_t i = 0; i < DicBoxPrefab.size(); ++i)
        if (DicBoxPrefab[i].waiting())
            slots[i] = {DicBoxPrefab[i].prefabRandom, static_cast<int>(DicBoxPrefab[i].boxType)};
    engine::PrefsBatch batch(prefs());
    KeepBest();
    prefs().SetString(kGridKey, GridToText(Snapshot()));
    prefs().SetString(kSlotsKey, SlotsToText(slots));
    prefs().SetString(kCountsKey, CountsToText({RestartTime, RefreshTime, addTime, delTime, Score}));
    if (batch.Commit()) log().Info("1010: the game is saved");
}

void Create::ClearSavedGame() {
    engine::PrefsBatch batch(prefs());
    for (const char* key : {kGridKey, kSlotsKey, kCountsKey}) prefs().DeleteKey(key);
    batch.Commit();
    log().Info("1010: the saved game is cleared");
}

void Create::KeepBest() {
    if (Score > BestScore()) prefs().SetInt(kBestKey, Score);
}

int Create::BestScore() const { return std::max(0, prefs().GetInt(kBestKey, 0)); }

void Create::PlaySound(const std::string& name) {
    if (musicMgr) musicMgr->Play(name);
}

void Create::ShowScore() {
    if (uiManager) uiManager->SetScore(Score);
}

void Create::UpdateToolButtons() {
    if (!uiManager) return;
    uiManager->SetToolButton(AdCallback::Refresh, RefreshTime > 0, RefreshTime);
    // Delete needs a block to delete, or tool mode could never end.
    uiManager->SetToolButton(AdCallback::Clear, delTime > 0 && Snapshot().AnyFilled(), delTime);
    uiManager->SetToolButton(AdCallback::Add, addTime > 0, addTime);
}

void Create::OnReLife() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        BoxPrefab& piece = DicBoxPrefab[static_cast<std::size_t>(slot)];
        if (piece.obj) piece.ResetData();
        CreatePiece(slot, 0, static_cast<BoxType>(random().RangeInclusive(1, kColourCount)));
    }
}

void Create::Showabs(AdCallback callback) {
    curCallBack = callback;
    isShowINS = true;
    // There is no advert to watch on the desktop: the reward is granted at once.
    switch (callback) {
        case AdCallback::Refresh:
            if (RefreshTime <= 0) break;
            --RefreshTime;
            uiManager->Close();
            PrefabInit();
            ReleaseStep();
            break;
        case AdCallback::Clear:
            if (delTime <= 0 || !Snapshot().AnyFilled()) break;
            uiManager->Close();
            StartTool(toolsType::del);
            break;
        case AdCallback::Add:
            if (addTime <= 0) break;
            uiManager->Close();
            StartTool(toolsType::add);
            break;
        case AdCallback::Restart:
            if (RestartTime <= 0) break;
            --RestartTime;
            uiManager->isReStartClose = false;
            uiManager->Close();
            OnReLife();
            lost_ = false;
            OnCheckIsEnd();
            ShowScore();
            SaveGame();
            break;
        case AdCallback::None: break;
    }
    curCallBack = AdCallback::None;
    isShowINS = false;
    if (!lost_) UpdateToolButtons();
}

void Create::StartTool(toolsType type) {
    toolType = type;
    delaytime = 0;
    cashX = cashY = -1;
    uiManager->ShowToolMode(type);
}


engine::Vec2 Create::PointerWorld() const { return engine().ScreenToWorld(input().mousePosition()); }

bool Create::tookBackKey() const { return backTakenFrame_ == time().frameCount; }

bool Create::PointerHeld() const { return input().GetMouseButton(0) && PressesReachMe(); }

void Create::Update() {
    if (!uiManager || !uiRoot) return;
    const bool held = PointerHeld();
    if (uiManager->overlayShown() || uiManager->leaving()) {
        uiManager->lastTouchCount = held ? 1 : 0;
        return;
    }
    if (toolType != toolsType::None) {
        ToolMode();
        uiManager->lastTouchCount = held ? 1 : 0;
        return;
    }
    KeyboardPlay();
    DragUpdate();
}

void Create::DragUpdate() {
    const bool held = PointerHeld();
    if (held) {
        if (uiManager->NowClick != ClickType::ClickTypeNone) {
            keyboardHeld_ = false;
            BoxPrefab& piece = DicBoxPrefab[static_cast<std::size_t>(uiManager->NowClick) - 1];
            piece.OnUpdatePos(PointerWorld());
            updateTime += static_cast<float>(time().deltaTime);
            if (updateTime > kHighlightRefresh) {
                HideHighlights();
                HighlightUnder(piece);
            }
        }
    } else if (uiManager->lastTouchCount == 1) {
        ReleaseStep();
    }
    uiManager->lastTouchCount = held ? 1 : 0;
}

void Create::ToolMode() {
    delaytime += static_cast<float>(time().deltaTime);
    if (delaytime <= kToolDelay) return;
    engine::GameObject* indicator = toolType == toolsType::del ? uiManager->animDel : uiManager->animAdd;
    HideHighlights();
    if (auto at = CheckBosIndex(PointerWorld())) {
        Box& box = BoxAt(*at);
        box.SetNotice(true);
        if (indicator && box.obj) indicator->SetWorldPosition(box.obj->WorldPosition());
    }

    const auto tap = TapThisFrame();
    if (!tap) return;
    const auto at = CheckBosIndex(tap->world);
    if (!at) return;
    Box& box = BoxAt(*at);
    const bool wanted = toolType == toolsType::del ? box.typeNow != BoxType::NONE : box.typeNow == BoxType::NONE;
    if (!wanted) return;
    if (cashX == -1 || cashY == -1) {
        cashX = at->row;
        cashY = at->col;
        return;
    }
    if (at->row != cashX && at->col != cashY) return;
    if (toolType == toolsType::del) {
        box.SetType(BoxType::NONE);
        delTime = std::max(0, delTime - 1);
    } else {
        box.SetType(BoxType::TYPE1);
        addTime = std::max(0, addTime - 1);
    }
    uiManager->ShowToolMode(toolsType::None);
    cashX = cashY = -1;
    toolType = toolsType::None;
    delaytime = 0;
    ReleaseStep();
}

// Keys: 1, 2 and 3 pick that piece and Space the next waiting one, the arrows move it over
// the grid, Return drops it, Escape puts it back.

void Create::KeyboardPlay() {
    if (!PressesReachMe()) return;
    const auto& in = input();
    if (in.GetKeyDown(engine::Key::Space) || in.GetKeyDown(engine::Key::PageDown)) KeyboardPick();
    if (in.GetKeyDown(engine::Key::PageUp)) KeyboardPick(-1, -1);  // the shoulder buttons: the piece before, the next
    constexpr engine::Key kDigits[kSlotCount] = {engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3};
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (in.GetKeyDown(kDigits[slot])) KeyboardPick(slot);
    if (!keyboardHeld_) return;
    if (BackPressed()) {
        PutBackHeld();
        return;
    }
    const std::pair<engine::Key, CellPos> moves[] = {
        {engine::Key::Left, {0, -1}}, {engine::Key::Right, {0, 1}}, {engine::Key::Up, {-1, 0}}, {engine::Key::Down, {1, 0}}};
    bool moved = false;
    for (auto [key, step] : moves)
        if (in.GetKeyDown(key)) {
            keyAnchor_ = {keyAnchor_.row + step.row, keyAnchor_.col + step.col};
            moved = true;
        }
    if (moved) KeyboardPlace();
    if (in.GetKeyDown(engine::Key::Return)) ReleaseStep();
}

void Create::KeyboardPick(int only, int step) {
    int from = static_cast<int>(uiManager->NowClick) - 1;  // -1 when nothing is held
    if (!keyboardHeld_ && uiManager->NowClick != ClickType::ClickTypeNone) return;  // the pointer holds one
    if (only >= 0 && !DicBoxPrefab[static_cast<std::size_t>(only)].waiting()) return;
    if (from >= 0 && keyboardHeld_) DicBoxPrefab[static_cast<std::size_t>(from)].OnReturnPos();
    for (int k = 1; k <= kSlotCount; ++k) {
        const int slot = only >= 0 ? only : ((from < 0 && step < 0 ? kSlotCount : from) + step * k + 2 * kSlotCount) % kSlotCount;
        if (!DicBoxPrefab[static_cast<std::size_t>(slot)].waiting()) continue;
        if (!keyboardHeld_) keyAnchor_ = {4, 4};
        uiManager->NowClick = static_cast<ClickType>(slot + 1);
        keyboardHeld_ = true;
        PlaySound("effect_click");
        KeyboardPlace();
        return;
    }
}

void Create::KeyboardPlace() {
    if (uiManager->NowClick == ClickType::ClickTypeNone) return;
    BoxPrefab& piece = DicBoxPrefab[static_cast<std::size_t>(uiManager->NowClick) - 1];
    const auto cells = piece.Cells();
    if (!piece.obj || cells.empty() || piece.boxList.empty() || !piece.boxList[0]) return;
    int rows = 0, cols = 0;
    for (CellPos p : cells) {
        rows = std::max(rows, p.row + 1);
        cols = std::max(cols, p.col + 1);
    }
    keyAnchor_.row = std::clamp(keyAnchor_.row, 0, kGridSize - rows);
    keyAnchor_.col = std::clamp(keyAnchor_.col, 0, kGridSize - cols);
    // Held as a drag holds it, with its first cell right over the grid cell it would take.
    piece.OnUpdatePos(piece.obj->WorldPosition() - piece.offset);
    const Box& target = BoxAt({keyAnchor_.row + cells[0].row, keyAnchor_.col + cells[0].col});
    if (!target.obj) return;
    piece.obj->SetWorldPosition(piece.obj->WorldPosition() + (target.obj->WorldPosition() - piece.boxList[0]->WorldPosition()));
    HideHighlights();
    HighlightUnder(piece);
}

void Create::PutBackHeld() {
    if (uiManager->NowClick != ClickType::ClickTypeNone)
        DicBoxPrefab[static_cast<std::size_t>(uiManager->NowClick) - 1].OnReturnPos();
    uiManager->NowClick = ClickType::ClickTypeNone;
    keyboardHeld_ = false;
    backTakenFrame_ = time().frameCount;
    HideHighlights();
}

}  // namespace orchard::blocks1010
