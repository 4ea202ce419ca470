#include "popstar/PopStarGamePlay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bridge/AdsManager.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Prefs.h"
#include "kit/SaveOnLeave.h"
#include "kit/StoredValue.h"
#include "popstar/SavedGamePopStar.h"
#include "profile/Config.h"

namespace orchard::popstar {

namespace {

constexpr const char* kBestKey = "PopStarBestRecord";
constexpr const char* kDoubleClickKey = "PopStarDoubleClick";
void PlayState(engine::GameObject* object, std::string_view state) {
    if (!object) return;
    if (auto* animator = object->GetComponent<engine::Animator>()) animator->Play(state);
}

// The nearest slot index, exact halves going to the even one; none outside the board.
std::optional<int> NearestIndex(float v, int size) {
    // Tested before the cast, because converting a NaN or a huge float to int is undefined. For
    // size 10, -0.5 rounds to 0 and is accepted, while 9.5 passes here, rounds to 10 and is
    // refused by the index test below.
    if (!std::isfinite(v) || v < -0.5f || v > static_cast<float>(size) - 0.5f) return std::nullopt;
    const int i = static_cast<int>(std::nearbyint(v));
    if (i < 0 || i >= size) return std::nullopt;
    return i;
}

}  // namespace

// Reading also writes: a missing key is stored as 1, so select first, then pop is the default.
bool PopStarGamePlay::DoubleClick() const {
    if (!prefs().HasKey(kDoubleClickKey)) prefs().SetInt(kDoubleClickKey, 1);
    return prefs().GetInt(kDoubleClickKey) != 0;
}

void PopStarGamePlay::SetDoubleClick(bool value) { prefs().SetInt(kDoubleClickKey, value ? 1 : 0); }

int PopStarGamePlay::BestRecord() const {
    if (!prefs().HasKey(kBestKey)) prefs().SetInt(kBestKey, 0);
    return prefs().GetInt(kBestKey);
}

void PopStarGamePlay::SetBestRecord(int value) { prefs().SetInt(kBestKey, value); }

// Level 3 gives 3000. The product is taken in 64 bits, and from level 2147484 on the result stays
// at the int maximum.
int PopStarGamePlay::TargetCalc(int level) {
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{level} * 1000, std::numeric_limits<int>::max()));
}

void PopStarGamePlay::Awake() {
    leave_ = gameObject().GetComponent<SaveOnLeave>();
    if (!leave_) leave_ = &gameObject().AddComponent<SaveOnLeave>();
    leave_->save = [this](LeaveMoment moment) { SaveOnLeaving(moment); };
    pause_.onResume = [this] {
        if (PausePanel) engine().Destroy(*PausePanel, 0.5);
    };
}

void PopStarGamePlay::SaveOnLeaving(LeaveMoment moment) {
    switch (moment) {
        case LeaveMoment::AppPaused: KeepBestRecord(); break;
        case LeaveMoment::AppResumed: break;
        case LeaveMoment::AppQuit:
        case LeaveMoment::SceneLeft: SaveGameState(); break;
    }
}

void PopStarGamePlay::Start() {
    Instance = this;
    view_.emplace(engine(), *this);
    BuildPresses();
    Config& config = Config::Of(engine());
    const engine::Vec2 screen = engine().platform().screenSize;
    config.SetScreenClass(screen.x, screen.y);
    view_->Layout(config);
    StartRoutine(StarInit());
    view_->NoteScoreTarget();
}

void PopStarGamePlay::ReplaceBoard() {
    // A sequence of the old board must never run on after the board is gone.
    for (std::uint64_t id : sequences_) StopRoutine(id);
    sequences_.clear();
    // What the last board left (stars of empty slots show nothing) goes with it.
    view_->ClearStars();
    map = std::make_unique<PopStarMap>(engine(), *this, geometry);
    model.Deal(random());
    levelOver_ = false;
}

engine::Routine PopStarGamePlay::StarInit() {
    AudioOn = Config::Of(engine()).AudioOn();
    co_await engine::Seconds(0.1);

    view_->Play(AudioStart);
    ReplaceBoard();
    // Only the scene's first set-up resumes a saved game; later ones start the next level.
    const bool restored = !recalled_ && RecallGameState();
    recalled_ = true;
    if (!restored) StartRoutine(ShowApplause(-1));
    // The save stays until this one replaces it: a kill during the set-up finds this board.
    WriteSave(model.Save());

    view_->ShowLevel(model.level(), model.target());
    view_->ShowStartWindow(restored, model.level());
    if (!restored) co_await engine::Seconds(3.3);
    if (CurrentScore < model.target()) {
        view_->HideStageClear();
        StageCleared = false;
    }
    map->MakeStars(model.board(), StarBack.get(), StarScale * PopStarView::kStarArtScale, !restored);
    co_await engine::Seconds(2);
    isLevelUp = false;

    // A board with no group left (a restored one, say) goes on to the end of its level.
    if (map && !map->isPoping && !levelOver_ && !model.CanContinue()) StartLevelEnd();
}

void PopStarGamePlay::Update() {
    if (!enableTouch) return;
    // The back key pauses, and on the panel leaves; the Pause key only pauses; Return or Space
    // on the panel carries on playing.
    switch (pause_.Ask(PlayPause::KeysOf(*this))) {
        case PauseAsk::Pause: StartRoutine(DoPause()); return;
        case PauseAsk::Leave: StartRoutine(GoBack()); return;
        case PauseAsk::Resume:
            if (PausePanel) ClosePause();
            return;
        case PauseAsk::None: break;
    }
    const std::optional<engine::Tap> tap = TapThisFrame();
    if (tap && presses_.Dispatch(tap->name)) {
        PlayState(tap->object.get(), "btnClicked");
        return;
    }
    if (isPaused()) return;
    if (isGameOver()) {
        if (endCard_.Read(*this) == CardAnswer::Default) NewGame();
        return;
    }
    HandleKeys();
    if (tap && enableTouch) StartRoutine(TouchBegun(tap->world));
}

void PopStarGamePlay::BuildPresses() {
    auto paused = [this] { return isPaused(); };
    presses_ = {
        {"PauseButton", [this] { return !isPaused(); }, [this] { StartRoutine(DoPause()); }},
        {"PauseClose", paused, [this] { ClosePause(); }},
        {"btnContinue", paused, [this] { ClosePause(); }},
        {"btnClick", paused, [this] {
             SetDoubleClick(!DoubleClick());
             view_->ShowTapMode(PausePanel.get(), DoubleClick());
         }},
        {"btnExit", paused, [this] { StartRoutine(GoBack()); }},
        {"btnRetry", paused, [this] { StartRoutine(DoRetry()); }},
    };
}

void PopStarGamePlay::HandleKeys() {
    if (!PressesReachMe()) return;
    const auto& in = input();
    const bool tap = in.GetKeyDown(engine::Key::Space) || in.GetKeyDown(engine::Key::Return);
    constexpr struct {
        engine::Key key;
        int dx, dy;
    } kMoves[] = {{engine::Key::Left, -1, 0}, {engine::Key::Right, 1, 0}, {engine::Key::Up, 0, -1}, {engine::Key::Down, 0, 1}};
    for (const auto& m : kMoves)
        if (in.GetKeyDown(m.key)) {
            // The first arrow shows the cursor where it stands; later ones move it.
            if (Cursor && Cursor->activeSelf()) {
                cursorX = std::clamp(cursorX + m.dx, 0, kColumns - 1);
                cursorY = std::clamp(cursorY + m.dy, 0, kRows - 1);
            }
            view_->ShowCursor(CursorPoint());
        }
    if (tap) {
        view_->ShowCursor(CursorPoint());
        StartRoutine(TouchBegun(CursorPoint()));
    }
}

engine::Vec2 PopStarGamePlay::CursorPoint() const {
    return {static_cast<float>(cursorX) * geometry.delta + geometry.xOffset,
            geometry.yOffset - geometry.delta * static_cast<float>(cursorY)};
}

void PopStarGamePlay::ClosePause() { pause_.Resume(); }

void PopStarGamePlay::NewGame() {
    endCard_.Close();
    scenes().Load(kSceneName);
}

engine::Routine PopStarGamePlay::TouchBegun(engine::Vec2 pos) {
    // The end card takes the taps once the game is over.
    if (isGameOver() || isLevelUp || !map) co_return;
    const auto x = NearestIndex((pos.x - geometry.xOffset) / geometry.delta, kColumns);
    const auto y = NearestIndex((pos.y - geometry.yOffset) / -geometry.delta, kRows);
    if (!x || !y) co_return;
    while (map->isPoping) {
        map->SpeedUp = true;
        co_await engine::Seconds(0.05);
    }
    // The sequence the tap waited for may have ended the level, or the player paused or left.
    if (isGameOver() || isLevelUp || isPaused() || !enableTouch || !map) co_return;

    const int index = IndexOf(*x, *y);
    if (model.board()[static_cast<std::size_t>(index)] == 0) co_return;
    if (model.IsSelected(index)) {
        StartRoutine(ShowApplause(model.SelectedNumber()));
        StartPop();
        view_->ClearPreview();
        co_return;
    }
    const int n = model.Select(index);
    map->ShowSelection(model.selected());
    if (DoubleClick()) {
        if (n >= 2) {
            view_->ShowPreview(n, ScoreCalc(n));
            co_return;
        }
    } else if (n >= 2) {
        // A lone star selects nothing, so there is nothing to pop.
        StartRoutine(ShowApplause(n));
        StartPop();
    }
    view_->ClearPreview();
}

void PopStarGamePlay::StartPop() {
    beforeSequence_ = model.Save();
    PopPlan plan = model.Pop();
    std::optional<LevelEndPlan> end;
    if (!plan.canContinue) end = model.EndLevel();
    sequences_.push_back(StartRoutine(map->DoPop(std::move(plan), std::move(end))));
}

void PopStarGamePlay::StartLevelEnd() {
    beforeSequence_ = model.Save();
    sequences_.push_back(StartRoutine(map->DoLevelEnd(model.EndLevel())));
}

engine::Routine PopStarGamePlay::DoUpdateScore(int score2Add, double delay) {
    co_await engine::Seconds(delay);
    CurrentScore = engine::SaturatingAdd(CurrentScore, score2Add);
    view_->ShowScore(CurrentScore);
    if (CurrentScore >= model.target() && !StageCleared) {
        StageCleared = true;
        view_->ShowStageClear();
    }
}

void PopStarGamePlay::LevelDone() {
    levelOver_ = true;
    if (!model.Passed()) {
        GameOver();
        return;
    }
    isLevelUp = true;
    model.NextLevel();
    StartRoutine(StarInit());
}

void PopStarGamePlay::GameOver() {
    endCard_.Open(time());
    KeepBestRecord();
    // An ended game is nothing to come back to.
    ClearGameState();
    view_->ShowGameOver();
    AdsManager::SHowIntl(engine(), "GameOverPopStar");
}

void PopStarGamePlay::KeepBestRecord() {
    if (CurrentScore > BestRecord()) SetBestRecord(CurrentScore);
}

engine::Routine PopStarGamePlay::DoPause() {
    if (!pause_.Pause()) co_return;
    co_await engine::Seconds(0.2);
    // Closed from the keyboard or left in the meantime: no panel.
    if (!isPaused() || !enableTouch) co_return;
    const Config& config = Config::Of(engine());
    const float scale = config.isLongScreen ? 80.0f : config.isFullScreen ? 88.0f : 100.0f;
    PausePanel = view_->OpenPausePanel(scale, DoubleClick(), BestRecord());
    if (!PausePanel) co_return;
    AdsManager::SHowIntl(engine(), "PausePopStar");
}

engine::Routine PopStarGamePlay::GoBack() {
    if (!enableTouch) co_return;
    enableTouch = false;
    // A menu that fails to load leaves the game going, and a kill must still find it.
    leave_->BackToMenu(0.4, [this] {
        WriteSave(PointToSave());
        enableTouch = true;
    });
    co_return;
}

engine::Routine PopStarGamePlay::DoRetry() {
    if (!enableTouch) co_return;
    enableTouch = false;
    KeepBestRecord();
    // The new scene starts a new game at level 1, not this one.
    ClearGameState();
    leave_->LeaveFor(kSceneName, 0.2, [this] { enableTouch = true; });
    co_return;
}

SavedGamePopStar PopStarGamePlay::PointToSave() const {
    if (beforeSequence_ && (levelOver_ || (map && map->isPoping))) return *beforeSequence_;
    return model.Save();
}

int PopStarGamePlay::checkState() {
    KeepBestRecord();
    const SavedGamePopStar point = PointToSave();
    return point.score >= GetTargetScore(point.level) ? 1 : 0;
}

void PopStarGamePlay::SaveGameState() {
    // Before the first board is set up there is nothing new to keep, and a save waiting to be
    // restored must stay.
    if (!map) return;
    // Leaving with a score below the level's target gives the game up: the save is cleared and the
    // next start is a new game.
    if (checkState() == 0) {
        ClearGameState();
        return;
    }
    WriteSave(PointToSave());
}

void PopStarGamePlay::MoveDone() {
    if (isGameOver() || !map) return;
    WriteSave(PointToSave());
}

void PopStarGamePlay::WriteSave(const SavedGamePopStar& game) {
    const StoredValuesPopStar values = WriteSavedGamePopStar(game);
    engine::PrefsBatch batch(prefs());
    prefs().SetInt(kStateKey, *values.state);
    prefs().SetInt(kLevelKey, *values.level);
    prefs().SetInt(kScoreKey, *values.score);
    prefs().SetString(kSlotsKey, *values.slots);
    if (batch.Commit()) log().Info("PopStar State Saved");
}

bool PopStarGamePlay::RecallGameState() {
    const StoredValuesPopStar stored{StoredInt(prefs(), kStateKey), StoredInt(prefs(), kLevelKey), StoredInt(prefs(), kScoreKey),
                                     StoredString(prefs(), kSlotsKey)};
    const ReadPopStar read = ReadSavedGamePopStar(stored);
    if (!read) {
        // A refused save leaves a new game at level 1 with no score: nothing of it carries over.
        if (!read.error.empty()) log().Warning("PopStar: the saved game is ignored, a new game starts: " + read.error);
        return false;
    }
    model.Restore(*read.game);
    CurrentScore = model.score();
    StartRoutine(DoUpdateScore(0, 0));
    view_->SetStageClearShown(model.Passed());
    log().Info("PopStar State Recalled");
    return true;
}

// Resets only the state value; the stored level, score and slots stay until the next WriteSave
// replaces them.
void PopStarGamePlay::ClearGameState() {
    prefs().SetInt(kStateKey, 0);
    log().Info("PopStar State Cleared");
}

}  // namespace orchard::popstar
