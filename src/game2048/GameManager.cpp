/*
 * Plays a sliding-tile number game on the tile objects of a scene, from setting up the board to
 * saving it in the preferences. Move either finishes at once or, with a positive delay, starts one
 * coroutine per line and another that waits for them and then calls EndMove. Both ways change the
 * board through TakeStep, one step at a time. The tiles themselves hold the numbers: AllTiles,
 * rows and columns point at the same objects, and Start must fill these before a move can run.
 * EmptyTiles is a separate list, so it has to be rebuilt after the steps and before Generate.
 */
#include "game2048/GameManager.h"

#include <algorithm>
#include <string>

#include "bridge/AdsManager.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/Prefs.h"
#include "game2048/SavedGame2048.h"
#include "game2048/ScoreTracker.h"

namespace orchard::game2048 {

namespace {

// The wait, in seconds, between a button press that leaves the scene and letting the scene switch.
constexpr double kLeavingSeconds = 0.5;

int CurrentScore() { return ScoreTracker::instance ? ScoreTracker::instance->Score() : 0; }

}  // namespace

void GameManager::Start() {
    engine().ForEachObject([this](engine::GameObject& o) {
        if (!soundManager) soundManager = o.GetComponent<SoundManager>();
    });
    if (!soundManager) log().Error("ERROR: sound manager not found!");

    // Tiles with a row or column outside the grid are skipped. The others start at 0 and are
    // therefore listed as empty.
    engine().ForEachObject([this](engine::GameObject& o) {
        Tile* tile = o.GetComponent<Tile>();
        if (!tile || tile->indRow < 0 || tile->indRow >= kSize || tile->indCol < 0 || tile->indCol >= kSize) return;
        tile->SetNumber(0);
        AllTiles[static_cast<std::size_t>(tile->indRow)][static_cast<std::size_t>(tile->indCol)] = tile;
        EmptyTiles.push_back(tile);
    });

    // Needs AllTiles filled, because it writes the saved numbers into the tiles. When it returns
    // false the board is untouched, still empty, and gets two starting tiles below.
    const bool restored = RecallGameState();

    rows.clear();
    columns.clear();
    // Both tables share tiles: rows[1][2] and columns[2][1] are AllTiles[1][2], so a step along a
    // row is seen by the columns too.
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

// The flag is ignored, so pausing and resuming both ask for a save, which first completes an
// animated move.
void GameManager::OnApplicationPause(bool) { SaveGameState(); }

void GameManager::OnApplicationQuit() { SaveGameState(); }

Board2048 GameManager::Snapshot() const {
    Board2048 board;
    for (std::size_t r = 0; r < kSize; ++r)
        for (std::size_t c = 0; c < kSize; ++c) board.cells[r][c] = AllTiles[r][c] ? AllTiles[r][c]->Number() : 0;
    return board;
}

// Makes at most one step and returns whether it did, so callers repeat it until false. A line with
// a missing tile never moves. The merged flags are passed to the rules with the numbers, and a
// merge marks its target for the rest of the move.
bool GameManager::TakeStep(LineOfTiles& tiles, bool towardsLast) {
    Line line;
    for (std::size_t k = 0; k < kSize; ++k) {
        if (!tiles[k]) return false;
        line[k] = {tiles[k]->Number(), tiles[k]->mergedThisTurn};
    }
    const LineStep step = towardsLast ? StepTowardsLast(line) : StepTowardsFirst(line);
    if (!step) return false;
    Tile& to = *tiles[static_cast<std::size_t>(step.to)];
    Tile& from = *tiles[static_cast<std::size_t>(step.from)];
    to.SetNumber(step.number);
    from.SetNumber(0);
    if (step.kind == LineStep::Kind::Merge) {
        to.mergedThisTurn = true;
        to.PlayMergeAnimation();
        if (ScoreTracker::instance) ScoreTracker::instance->SetScore(AddScore(ScoreTracker::instance->Score(), step.number));
        // Comes after the score update so that the panel's score includes this merge. The caller
        // still finishes the remaining steps of the move.
        if (step.number == kWinningNumber) YouWin();
    }
    return true;
}

// "Up" here means towards the higher index in the line, not up on the screen.
bool GameManager::MakeOneMoveUpIndex(LineOfTiles& line) { return TakeStep(line, true); }

bool GameManager::MakeOneMoveDownIndex(LineOfTiles& line) { return TakeStep(line, false); }

// Left and Right work on a row, Up and Down on a column. The index must be from 0 to kSize - 1, as
// it is not checked.
GameManager::LineOfTiles& GameManager::LineFor(MoveDirection direction, int index) {
    const bool byRow = direction == MoveDirection::Right || direction == MoveDirection::Left;
    return (byRow ? rows : columns)[static_cast<std::size_t>(index)];
}

namespace {
bool TowardsLast(MoveDirection direction) { return direction == MoveDirection::Right || direction == MoveDirection::Down; }
}  // namespace

// Does nothing until Start has built the lines. It does not look at `state`, so the caller must
// make sure that no other move is running and the game is not over.
void GameManager::Move(MoveDirection moveDirection) {
    if (rows.size() != kSize || columns.size() != kSize) return;
    ResetMergedFlags();
    moveMade = false;
    moveDirection_ = moveDirection;

    if (delay > 0) {
        state = GameState2048::WaitingForMoveToEnd;
        // Set before the coroutines start, because EndMove may already run inside StartRoutine and
        // clear it.
        moveInProgress_ = true;
        for (int i = 0; i < kSize; ++i) lineMoveComplete[static_cast<std::size_t>(i)] = false;
        for (int i = 0; i < kSize; ++i) moveRoutines_.push_back(StartRoutine(MoveLine(moveDirection, i)));
        const std::uint64_t waiting = StartRoutine(WaitForMoveToEnd());
        if (moveInProgress_) moveRoutines_.push_back(waiting);  // a move that changed nothing is over already
        return;
    }

    for (int i = 0; i < kSize; ++i)
        while (TakeStep(LineFor(moveDirection, i), TowardsLast(moveDirection))) moveMade = true;
    if (moveMade) {
        UpdateEmptyTiles();
        Generate();
        if (!CanMove() && state != GameState2048::GameOver) GameOver();
        // A kill from here on must find this move, not the last pause's.
        if (!overCleared_) SaveGameState();
    }
}

// Waits after each step, the last one included. With a delay of 0.2, three steps come at about 0,
// 0.2 and 0.4 seconds, and the line counts as complete at about 0.6.
engine::Routine GameManager::MoveLine(MoveDirection direction, int index) {
    lineMoveComplete[static_cast<std::size_t>(index)] = false;
    while (TakeStep(LineFor(direction, index), TowardsLast(direction))) {
        moveMade = true;
        co_await engine::Seconds(delay);
    }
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

// Stops the coroutines first so that they cannot step the lines again later. Merged flags from the
// animated part are kept, so the rest follows the same rules for this move. Lines already complete
// are skipped.
void GameManager::CompleteMoveNow() {
    if (!moveInProgress_) return;
    for (std::uint64_t id : moveRoutines_) StopRoutine(id);
    moveRoutines_.clear();
    for (int i = 0; i < kSize; ++i)
        if (!lineMoveComplete[static_cast<std::size_t>(i)])
            while (TakeStep(LineFor(moveDirection_, i), TowardsLast(moveDirection_))) moveMade = true;
    EndMove();
}

void GameManager::Generate() {
    if (EmptyTiles.empty()) return;
    // With 5 empty tiles the pick is 0 to 4. The chosen tile leaves the list below, so CanMove can
    // rely on the list right afterwards.
    const int pick = random().RangeInclusive(0, static_cast<int>(EmptyTiles.size()) - 1);
    Tile* tile = EmptyTiles[static_cast<std::size_t>(pick)];
    // Of the ten values 0 to 9, the three values 0, 1 and 2 give a 4 and the other seven give a 2.
    tile->SetNumber(random().RangeInclusive(0, 9) <= 2 ? 4 : 2);
    tile->PlayAppearAnimation();
    EmptyTiles.erase(EmptyTiles.begin() + pick);
}

void GameManager::UpdateEmptyTiles() {
    EmptyTiles.clear();
    for (const auto& row : AllTiles)
        for (Tile* tile : row)
            if (tile && tile->Number() == 0) EmptyTiles.push_back(tile);
}

void GameManager::ResetMergedFlags() {
    for (const auto& row : AllTiles)
        for (Tile* tile : row)
            if (tile) tile->mergedThisTurn = false;
}

// Relies on EmptyTiles being current. The board is examined for possible moves only when no tile
// is empty.
bool GameManager::CanMove() const {
    if (!EmptyTiles.empty()) return true;
    return Snapshot().CanMove();
}

// Called from TakeStep in the middle of a move, so it does not touch the save. The save at the end
// of the move sees the GameOver state and clears it.
void GameManager::YouWin() {
    if (gameOverText) gameOverText->SetActive(false);
    if (youWinText) youWinText->SetActive(true);
    if (gameOverScoreText) gameOverScoreText->text = std::to_string(CurrentScore());
    if (gameOverPanel) gameOverPanel->SetActive(true);
    state = GameState2048::GameOver;
    if (soundManager) PlaySound(soundManager->gameWin, 1);
}

void GameManager::GameOver() {
    if (gameOverScoreText) gameOverScoreText->text = std::to_string(CurrentScore());
    if (gameOverPanel) gameOverPanel->SetActive(true);
    state = GameState2048::GameOver;
    if (soundManager) PlaySound(soundManager->gameOver, 1);
    ClearGameState();
    // Keeps the code that ends the move from calling SaveGameState, which would only clear the
    // save a second time.
    overCleared_ = true;
    AdsManager::SHowIntl(engine(), "GameOver2048");
}

// After newGameAsked_ is set, SaveGameState returns at once, so a pause or a move still running
// cannot bring the abandoned game back.
void GameManager::NewGameButtonHandler() {
    if (leaving_) return;
    leaving_ = true;
    // Whatever was saved since this scene started belongs to the game being abandoned.
    newGameAsked_ = true;
    ClearGameState();
    if (soundManager) PlaySound(soundManager->clickButton, 1);
    StartRoutine(GoNewGame());
}

engine::Routine GameManager::GoNewGame() {
    // Loading starts before the wait, so the pause for the click is also used for loading.
    engine::SceneLoad load = scenes().LoadInBackground(kSceneName);
    co_await engine::Seconds(kLeavingSeconds);
    load.AllowSwitch();
}

// Setting leaving_ blocks a second press and new input while the menu loads. The save comes before
// the switch and completes a running move.
void GameManager::BackToMainMenu() {
    if (!enableTouch || leaving_) return;
    enableTouch = false;
    leaving_ = true;
    SaveGameState();
    if (soundManager) PlaySound(soundManager->clickButton, 1);
    StartRoutine(GoMainMenu());
}

engine::Routine GameManager::GoMainMenu() {
    engine::SceneLoad load = scenes().LoadInBackground("MainMenu");
    co_await engine::Seconds(kLeavingSeconds);
    if (load.failed()) {
        // The scene manager has logged it; this game goes on and Back may be tried again.
        leaving_ = false;
        enableTouch = true;
        co_return;
    }
    load.AllowSwitch();
}

void GameManager::PlaySound(const std::shared_ptr<const engine::AudioClip>& clip, float) {
    if (!clip || !soundManager || !soundManager->fxEnable) return;
    engine().audio().Play(*clip, 1.0f, false);
}

// The checks run in this order because completing a move can itself end the game. The state is
// therefore read only after the move is over.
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
    const StoredValues2048 values = WriteSavedGame2048({Snapshot(), CurrentScore()});
    engine::PrefsBatch batch(prefs());
    prefs().SetInt(kStateKey, *values.state);
    prefs().SetInt(kScoreKey, *values.score);
    prefs().SetString(kSlotsKey, *values.slots);
    if (batch.Commit()) log().Info("Game 2048 Saved");
}

// A missing key leaves its value unset, which the reader can tell apart from a stored 0 or empty
// text. Tiles and score change only after the whole save is accepted.
bool GameManager::RecallGameState() {
    StoredValues2048 stored;
    if (prefs().HasKey(kStateKey)) stored.state = prefs().GetInt(kStateKey);
    if (prefs().HasKey(kScoreKey)) stored.score = prefs().GetInt(kScoreKey);
    if (prefs().HasKey(kSlotsKey)) stored.slots = prefs().GetString(kSlotsKey);
    const Read2048 read = ReadSavedGame2048(stored);
    if (!read) {
        // A refused save leaves a new game, score and all: nothing of it carries over.
        if (!read.error.empty()) log().Warning("2048: the saved game is ignored, a new game starts: " + read.error);
        return false;
    }
    if (ScoreTracker::instance) ScoreTracker::instance->SetScore(read.game->score);
    for (std::size_t r = 0; r < kSize; ++r)
        for (std::size_t c = 0; c < kSize; ++c)
            if (AllTiles[r][c]) AllTiles[r][c]->SetNumber(read.game->board.cells[r][c]);
    // Start listed all the tiles as empty, which no longer holds once saved numbers are in place.
    UpdateEmptyTiles();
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
