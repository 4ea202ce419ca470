#include "game2048/GameManager.h"

#include <algorithm>
#include <string>

#include "bridge/AdsManager.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "game2048/SavedGame2048.h"
#include "game2048/ScoreTracker.h"
#include "kit/SaveOnLeave.h"
#include "kit/StoredValue.h"

namespace orchard::game2048 {

namespace {

// The wait, in seconds, between a button press that leaves the scene and letting the scene switch.
constexpr double kLeavingSeconds = 0.5;

}  // namespace

void GameManager::Awake() {
    leave_ = gameObject().GetComponent<SaveOnLeave>();
    if (!leave_) leave_ = &gameObject().AddComponent<SaveOnLeave>();
    leave_->save = [this](LeaveMoment) { SaveGameState(); };
}

bool GameManager::leaving() const { return leave_ && leave_->leaving(); }

void GameManager::Start() {
    ScoreTracker* scoreTracker = nullptr;
    engine().ForEachObject([&](engine::GameObject& o) {
        if (!soundManager) soundManager = o.GetComponent<SoundManager>();
        if (!scoreTracker) scoreTracker = o.GetComponent<ScoreTracker>();
    });
    if (!soundManager) log().Error("ERROR: sound manager not found!");

    engine().ForEachObject([this](engine::GameObject& o) {
        Tile* tile = o.GetComponent<Tile>();
        if (!tile || tile->indRow < 0 || tile->indRow >= kSize || tile->indCol < 0 || tile->indCol >= kSize) return;
        tile->SetNumber(0);
        AllTiles[static_cast<std::size_t>(tile->indRow)][static_cast<std::size_t>(tile->indCol)] = tile;
        EmptyTiles.push_back(tile);
    });
    view_ = BoardView2048(engine(), {AllTiles, scoreTracker, soundManager, youWinText, gameOverText, gameOverScoreText,
                                     gameOverPanel});

    const bool restored = RecallGameState();

    rows.clear();
    columns.clear();
    for (std::size_t i = 0; i < kSize; ++i) {
        LineOfTiles row{}, column{};
        for (std::size_t k = 0; k < kSize; ++k) {
            row[k] = AllTiles[i][k];
            column[k] = AllTiles[k][i];
        }
        rows.push_back(row);
        columns.push_back(column);
    }

    if (!restored) {
        Generate();
        Generate();
    }
}

void GameManager::Load(const SavedGame2048& game) {
    model_.Load(game);
    view_.ShowScore(model_.score());
    view_.ShowBoard(model_.board());
    UpdateEmptyTiles();
}

void GameManager::Move(MoveDirection moveDirection) {
    if (rows.size() != kSize || columns.size() != kSize) return;
    ResetMergedFlags();
    MovePlan plan = model_.Move(moveDirection);
    moveMade = plan.changed;
    view_.Begin(std::move(plan), [this] { YouWin(); });

    if (delay > 0) {
        state = GameState2048::WaitingForMoveToEnd;
        moveInProgress_ = true;
        for (int i = 0; i < kSize; ++i) lineMoveComplete[static_cast<std::size_t>(i)] = false;
        for (int i = 0; i < kSize; ++i) moveRoutines_.push_back(StartRoutine(MoveLine(i)));
        const std::uint64_t waiting = StartRoutine(WaitForMoveToEnd());
        if (moveInProgress_) moveRoutines_.push_back(waiting);  // a move that changed nothing is over already
        return;
    }

    view_.FinishNow();
    if (moveMade) {
        UpdateEmptyTiles();
        Generate();
        if (!CanMove() && state != GameState2048::GameOver) GameOver();
        // A kill from here on must find this move, not the last pause's.
        if (!overCleared_) SaveGameState();
    }
}

engine::Routine GameManager::MoveLine(int index) {
    lineMoveComplete[static_cast<std::size_t>(index)] = false;
    co_await view_.PlayLine(index, delay);
    lineMoveComplete[static_cast<std::size_t>(index)] = true;
}

engine::Routine GameManager::WaitForMoveToEnd() {
    while (!std::all_of(lineMoveComplete.begin(), lineMoveComplete.end(), [](bool done) { return done; }))
        co_await engine::NextFrame();
    EndMove();
}

// The order matters: moveInProgress_ is cleared before saving, or SaveGameState would try to
// complete the same move again. EmptyTiles is refreshed before Generate picks from it, and CanMove
// is asked only after the new tile is in place.
void GameManager::EndMove() {
    // Only this move's own sequences end here: a scene change under way goes on.
    for (std::uint64_t id : moveRoutines_) StopRoutine(id);
    moveRoutines_.clear();
    lineMoveComplete.fill(true);
    moveInProgress_ = false;
    if (moveMade) {
        UpdateEmptyTiles();
        Generate();
        // A move that made 2048 has already ended the game with the win panel.
        if (!CanMove() && state != GameState2048::GameOver) GameOver();
    }
    if (state != GameState2048::GameOver) state = GameState2048::Playing;
    // A kill from here on must find this move, not the last pause's.
    if (moveMade && !overCleared_) SaveGameState();
}

void GameManager::CompleteMoveNow() {
    if (!moveInProgress_) return;
    for (std::uint64_t id : moveRoutines_) StopRoutine(id);
    moveRoutines_.clear();
    view_.FinishNow();
    EndMove();
}

void GameManager::Generate() {
    if (const auto tile = model_.Generate(random())) view_.ShowNewTile(*tile);
    UpdateEmptyTiles();
}

void GameManager::UpdateEmptyTiles() {
    EmptyTiles.clear();
    for (auto [r, c] : model_.board().EmptyCells())
        if (Tile* tile = AllTiles[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) EmptyTiles.push_back(tile);
}

void GameManager::ResetMergedFlags() {
    for (const auto& row : AllTiles)
        for (Tile* tile : row)
            if (tile) tile->mergedThisTurn = false;
}

bool GameManager::CanMove() const { return model_.CanMove(); }

void GameManager::YouWin() {
    view_.ShowEndCard(true, view_.shownScore());
    endCard_.Open(time());
    state = GameState2048::GameOver;
}

void GameManager::GameOver() {
    view_.ShowEndCard(false, model_.score());
    endCard_.Open(time());
    state = GameState2048::GameOver;
    ClearGameState();
    overCleared_ = true;
    AdsManager::SHowIntl(engine(), "GameOver2048");
}

void GameManager::NewGameButtonHandler() {
    if (leaving()) return;
    // Whatever was saved since this scene started belongs to the game being abandoned.
    newGameAsked_ = true;
    ClearGameState();
    if (soundManager) PlaySound(soundManager->clickButton, 1);
    // A scene that fails to load leaves this game going, saved again from its next move.
    leave_->LeaveFor(kSceneName, kLeavingSeconds, [this] { newGameAsked_ = false; });
}

void GameManager::BackToMainMenu() {
    if (!enableTouch || leaving()) return;
    enableTouch = false;
    // Saves, then leaves; a menu that fails to load leaves this game going, and Back may be tried again.
    leave_->BackToMenu(kLeavingSeconds, [this] { enableTouch = true; });
    if (soundManager) PlaySound(soundManager->clickButton, 1);
}

void GameManager::PlaySound(const std::shared_ptr<const engine::AudioClip>& clip, float) { view_.Play(clip); }

void GameManager::SaveGameState() {
    if (newGameAsked_) return;
    if (moveInProgress_) {
        CompleteMoveNow();
        if (moveMade) return;  // the end of the move has saved it
    }
    if (state == GameState2048::GameOver) {
        // An ended game is nothing to come back to.
        ClearGameState();
        return;
    }
    const StoredValues2048 values = WriteSavedGame2048(model_.Saved());
    engine::PrefsBatch batch(prefs());
    prefs().SetInt(kStateKey, *values.state);
    prefs().SetInt(kScoreKey, *values.score);
    prefs().SetString(kSlotsKey, *values.slots);
    if (batch.Commit()) log().Info("Game 2048 Saved");
}

bool GameManager::RecallGameState() {
    const StoredValues2048 stored{StoredInt(prefs(), kStateKey), StoredInt(prefs(), kScoreKey), StoredString(prefs(), kSlotsKey)};
    const Read2048 read = ReadSavedGame2048(stored);
    if (!read) {
        // A refused save leaves a new game, score and all: nothing of it carries over.
        if (!read.error.empty()) log().Warning("2048: the saved game is ignored, a new game starts: " + read.error);
        return false;
    }
    Load(*read.game);
    // The save stays until a newer one replaces it: a kill before the next move finds it again.
    log().Info("Game 2048 Recalled");
    return true;
}

// Changes the state key only; the stored score and slots keep their old values.
void GameManager::ClearGameState() {
    prefs().SetInt(kStateKey, 0);
    log().Info("Game 2048 Cleared");
}

}  // namespace orchard::game2048
