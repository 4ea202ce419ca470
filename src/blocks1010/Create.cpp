/*
 * Drives a round of the block game by carrying each player action from input to the model and the
 * model's answer to the view and the interface. Update picks tool mode or normal play; a drop by
 * pointer or key goes through ReleaseStep, and ShowAfterRelease then shows the result and saves
 * it, or clears the save when the game is lost. The held piece is shared state:
 * uiManager->NowClick names its slot, and keyboardHeld_ tells whether the keys hold it.
 */
#include "blocks1010/Create.h"

#include <algorithm>

#include "blocks1010/MusicMgr.h"
#include "blocks1010/UiManager.h"
#include "blocks1010/View1010.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "kit/SaveOnLeave.h"
#include "kit/StoredValue.h"

namespace orchard::blocks1010 {

namespace {

constexpr float kHighlightRefresh = 0.3f;
constexpr float kToolDelay = 0.5f;

// The part after the last slash, "a/b/L" giving "L"; a path without a slash is returned whole.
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
    if (!uiManager || !uiRoot || !view) {
        log().Error("the block game has no screens to drive");
        return;
    }
    // An unknown template still adds an empty shape, so that a shape's index stays the same as its
    // path's index in Cubes.
    std::vector<std::vector<CellPos>> shapes;
    for (const std::string& path : Cubes) {
        const Shape* shape = ShapeByName(TemplateName(path));
        shapes.push_back(shape ? shape->cells : std::vector<CellPos>{});
    }
    model = Game1010(std::move(shapes));
    // Set after the model is replaced, since the assignment would overwrite it. A negative stored
    // value counts as 0.
    model.best = std::max(0, prefs().GetInt(kBestKey, 0));
    if (saveOnLeave) saveOnLeave->save = [this](LeaveMoment) { SaveGame(); };
    view->cubes = &Cubes;
    view->regions = uiManager->regions;
    uiManager->SetBest(BestScore());
    OnRestart(false);
    ShowScore();
    view->LoadExplosions();
    UpdateToolButtons();
}

// NowClick is the slot plus one, with "none" apart: slot 0 is stored as 1, slot 2 as 3. Nothing
// held gives -1.
int Create::HeldSlot() const {
    return uiManager->NowClick == ClickType::ClickTypeNone ? -1 : static_cast<int>(uiManager->NowClick) - 1;
}

std::optional<CellPos> Create::CheckBosIndex(engine::Vec2 world) {
    updateTime = 0;
    return view->NearestCell(world);
}

void Create::OnCheckIsEnd() { view->Tint(model.OnCheckIsEnd()); }

// Ends a hold, whether by pointer or by Return. The nearest cells are measured while the piece is
// still where it was held, before PlayRelease moves anything. With nothing held, the model is
// still asked, with slot -1 and an empty list.
void Create::ReleaseStep() {
    keyboardHeld_ = false;
    const int slot = HeldSlot();
    std::vector<std::optional<CellPos>> nearest;
    if (slot >= 0 && model.waiting(slot)) {
        nearest = view->NearestOfPiece(slot);
        updateTime = 0;
    }
    uiManager->NowClick = ClickType::ClickTypeNone;
    ShowAfterRelease(model.Release(random(), slot, nearest));
}

void Create::ShowAfterRelease(const ReleasePlan& plan) {
    view->PlayRelease(plan);
    ShowScore();
    if (plan.end.over) {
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

// A new game is dealt first in either case, so a missing or unreadable save simply leaves that
// deal in play. With restart false the saved game then replaces it; the end check and the score
// come after that, to match whichever game stands.
void Create::OnRestart(bool restart) {
    view->StopClears();
    keyboardHeld_ = false;
    uiManager->NowClick = ClickType::ClickTypeNone;
    view->ClearSlots();
    view->ShowDeal(model.OnRestart(random()));
    view->Creatground();
    if (!restart) LoadSavedGame();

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

// Nothing stored returns false silently; a stored game that cannot be read also logs a warning.
// Restore changes the model alone, so the grid and the slots are drawn again from it here.
bool Create::LoadSavedGame() {
    const StoredTexts texts{StoredString(prefs(), kGridKey), StoredString(prefs(), kSlotsKey), StoredString(prefs(), kCountsKey)};
    const auto stored = ReadStoredGame(texts, model.templates());
    if (!stored) {
        if (!stored.error.empty()) log().Warning("1010: the saved game is ignored, a new game starts: " + stored.error);
        return false;
    }
    model.Restore(*stored.value);
    view->ShowGrid(model.grid);
    view->ShowSlots(model.slots);
    log().Info("1010: the saved game is restored");
    return true;
}

void Create::SaveGame() {
    if (model.lost) {
        KeepBest();
        // A lost game is nothing to come back to: the next start is a new game.
        ClearSavedGame();
        return;
    }
    // Without the screens nothing is written, and whatever is stored stays.
    if (!uiRoot) return;
    const StoredTexts texts = model.ToSave();
    // The grid, slots and counts describe one moment and have to be read back together, so they
    // are written as one batch with the best score.
    engine::PrefsBatch batch(prefs());
    KeepBest();
    prefs().SetString(kGridKey, *texts.grid);
    prefs().SetString(kSlotsKey, *texts.slots);
    prefs().SetString(kCountsKey, *texts.counts);
    if (batch.Commit()) log().Info("1010: the game is saved");
}

// The best score has its own key and survives this.
void Create::ClearSavedGame() {
    engine::PrefsBatch batch(prefs());
    for (const char* key : {kGridKey, kSlotsKey, kCountsKey}) prefs().DeleteKey(key);
    batch.Commit();
    log().Info("1010: the saved game is cleared");
}

// Writes just when the record grows: with 120 stored, a best of 120 writes nothing and 121 does.
void Create::KeepBest() {
    model.KeepBest();
    if (model.best > std::max(0, prefs().GetInt(kBestKey, 0))) prefs().SetInt(kBestKey, model.best);
}

void Create::PlaySound(const std::string& name) {
    if (musicMgr) musicMgr->Play(name);
}

void Create::ShowScore() {
    if (uiManager) uiManager->SetScore(model.Score);
}

void Create::UpdateToolButtons() {
    if (!uiManager) return;
    uiManager->SetToolButton(AdCallback::Refresh, model.RefreshTime > 0, model.RefreshTime);
    uiManager->SetToolButton(AdCallback::Clear, model.CanDelete(), model.delTime);
    uiManager->SetToolButton(AdCallback::Add, model.addTime > 0, model.addTime);
}

// Grants the reward behind a tool or revive button. Where the model refuses, nothing changes and
// the open window stays. curCallBack and isShowINS are set for the length of this call and reset
// at its end.
void Create::Showabs(AdCallback callback) {
    curCallBack = callback;
    isShowINS = true;
    // There is no advert to watch on the desktop: the reward is granted at once.
    switch (callback) {
        case AdCallback::Refresh:
            if (auto refreshed = model.Refresh(random())) {
                uiManager->Close();
                // The old pieces go before the new deal is shown, and the hold is dropped with
                // them, since NowClick could otherwise point at a piece the player never picked
                // up.
                view->ClearSlots();
                view->ShowDeal(refreshed->first);
                keyboardHeld_ = false;
                uiManager->NowClick = ClickType::ClickTypeNone;
                ShowAfterRelease(refreshed->second);
            }
            break;
        case AdCallback::Clear:
        case AdCallback::Add:
            if (model.StartTool(callback == AdCallback::Clear ? toolsType::del : toolsType::add)) {
                uiManager->Close();
                // Restarts the wait that ToolMode keeps before it takes a tap.
                delaytime = 0;
                uiManager->ShowToolMode(model.toolType);
            }
            break;
        case AdCallback::Restart:
            if (auto pieces = model.ReLife(random())) {
                uiManager->isReStartClose = false;
                uiManager->Close();
                view->ShowDeal(*pieces);
                OnCheckIsEnd();
                ShowScore();
                // Losing cleared the stored game, so the revived one has to be stored again.
                SaveGame();
            }
            break;
        case AdCallback::None: break;
    }
    curCallBack = AdCallback::None;
    isShowINS = false;
    if (!model.lost) UpdateToolButtons();
}

engine::Vec2 Create::PointerWorld() const { return engine().ScreenToWorld(input().mousePosition()); }

// True during the frame in which PutBackHeld ran, so another reader of the back key can tell that
// this press is already used.
bool Create::tookBackKey() const { return backTakenFrame_ == time().frameCount; }

// A press that stops reaching this object counts as let go, so a drag under way then ends as a
// release.
bool Create::PointerHeld() const { return input().GetMouseButton(0) && PressesReachMe(); }

void Create::Update() {
    if (!uiManager || !uiRoot || !view) return;
    const bool held = PointerHeld();
    if (uiManager->overlayShown() || uiManager->leaving()) {
        // Kept current while play is halted: a 1 left over from before the overlay would fire a
        // release once it closes.
        uiManager->lastTouchCount = held ? 1 : 0;
        return;
    }
    if (model.toolType != toolsType::None) {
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
        const int slot = HeldSlot();
        if (slot >= 0) {
            // A pointer press takes over a piece that the keys were holding, and it follows the
            // pointer from then on.
            keyboardHeld_ = false;
            view->Drag(slot, PointerWorld());
            updateTime += static_cast<float>(time().deltaTime);
            // The highlight under a dragged piece is refreshed after more than 0.3 s, not every
            // frame. At 0.125 s a frame that is the third frame, at 0.375.
            if (updateTime > kHighlightRefresh) {
                view->HideHighlights();
                view->HighlightUnder(slot);
                updateTime = 0;
            }
        }
    } else if (uiManager->lastTouchCount == 1) {
        // The release is the change from held last frame to not held now, which is why
        // lastTouchCount is updated after this test.
        ReleaseStep();
    }
    uiManager->lastTouchCount = held ? 1 : 0;
}

void Create::ToolMode() {
    delaytime += static_cast<float>(time().deltaTime);
    // For the first half second of tool mode neither the highlight nor a tap is handled.
    if (delaytime <= kToolDelay) return;
    engine::GameObject* indicator = model.toolType == toolsType::del ? uiManager->animDel : uiManager->animAdd;
    view->HideHighlights();
    if (auto at = CheckBosIndex(PointerWorld())) {
        view->Highlight(*at);
        if (indicator && view->BoxAt(*at).obj) indicator->SetWorldPosition(view->BoxAt(*at).obj->WorldPosition());
    }

    const auto tap = TapThisFrame();
    if (!tap) return;
    // The tap's own position decides the cell, not the hover position looked up above.
    const auto at = CheckBosIndex(tap->world);
    if (!at) return;
    const ToolPress press = model.PressInToolMode(random(), *at);
    // A press that the model does not apply leaves tool mode on, so the player can tap another
    // cell.
    if (press.kind != ToolPress::Kind::Applied) return;
    view->ShowCell(press.cell, press.put);
    uiManager->ShowToolMode(toolsType::None);
    delaytime = 0;
    keyboardHeld_ = false;
    uiManager->NowClick = ClickType::ClickTypeNone;
    // From here a tool's change takes the same path as a dropped piece, with the same score, end
    // check and save.
    ShowAfterRelease(press.release);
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
    // Back is looked at just while the keys hold a piece; otherwise the press is left alone.
    if (BackPressed()) {
        PutBackHeld();
        return;
    }
    const std::pair<engine::Key, CellPos> moves[] = {
        {engine::Key::Left, {0, -1}}, {engine::Key::Right, {0, 1}}, {engine::Key::Up, {-1, 0}}, {engine::Key::Down, {1, 0}}};
    bool moved = false;
    for (auto [key, step] : moves)
        if (in.GetKeyDown(key)) {
            // Arrows pressed in the same frame add up: Left and Up move the piece one cell
            // diagonally.
            keyAnchor_ = {keyAnchor_.row + step.row, keyAnchor_.col + step.col};
            moved = true;
        }
    if (moved) KeyboardPlace();
    if (in.GetKeyDown(engine::Key::Return)) ReleaseStep();
}

// Picks the slot given by only, or with -1 searches from the held slot in the direction of step. A
// piece held by the pointer blocks it; one held by the keys is put back first.
void Create::KeyboardPick(int only, int step) {
    const int from = HeldSlot();  // -1 when nothing is held
    if (!keyboardHeld_ && from >= 0) return;  // the pointer holds one
    if (only >= 0 && !model.waiting(only)) return;
    if (from >= 0 && keyboardHeld_) view->PutBack(from);
    for (int k = 1; k <= kSlotCount; ++k) {
        // Wraps around the slots; the added 2 * kSlotCount keeps the sum from going negative. With
        // three slots and nothing held, a step of 1 starts at (-1 + 1 + 6) % 3 = 0 and a step of
        // -1 at (3 - 1 + 6) % 3 = 2. The last round comes back to the held slot itself, so a lone
        // piece is picked again.
        const int slot = only >= 0 ? only : ((from < 0 && step < 0 ? kSlotCount : from) + step * k + 2 * kSlotCount) % kSlotCount;
        if (!model.waiting(slot)) continue;
        // A fresh pick starts at row 4, column 4; changing pieces keeps the place reached so far.
        if (!keyboardHeld_) keyAnchor_ = {4, 4};
        uiManager->NowClick = static_cast<ClickType>(slot + 1);
        keyboardHeld_ = true;
        PlaySound("effect_click");
        KeyboardPlace();
        return;
    }
}

void Create::KeyboardPlace() {
    const int slot = HeldSlot();
    if (slot < 0) return;
    const auto& cells = model.CellsOf(model.slots[static_cast<std::size_t>(slot)].prefabRandom);
    if (cells.empty()) return;
    int rows = 0, cols = 0;
    for (CellPos p : cells) {
        rows = std::max(rows, p.row + 1);
        cols = std::max(cols, p.col + 1);
    }
    // Keeps the whole piece on the grid: one that is three columns wide can start no further right
    // than column kGridSize - 3.
    keyAnchor_.row = std::clamp(keyAnchor_.row, 0, kGridSize - rows);
    keyAnchor_.col = std::clamp(keyAnchor_.col, 0, kGridSize - cols);
    // HoldOver is given the grid cell of the piece's first cell, which need not be its corner:
    // anchor (4, 4) with a first cell of (0, 1) gives (4, 5).
    view->HoldOver(slot, {keyAnchor_.row + cells[0].row, keyAnchor_.col + cells[0].col});
    updateTime = 0;
}

void Create::PutBackHeld() {
    // Done before NowClick is cleared, because HeldSlot() reads the slot from it.
    if (const int slot = HeldSlot(); slot >= 0) view->PutBack(slot);
    uiManager->NowClick = ClickType::ClickTypeNone;
    keyboardHeld_ = false;
    backTakenFrame_ = time().frameCount;
    view->HideHighlights();
}

}  // namespace orchard::blocks1010
