#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "game2048/BoardView2048.h"
#include "game2048/Game2048.h"
#include "game2048/Rules2048.h"
#include "game2048/SoundManager.h"
#include "game2048/Tile.h"
#include "kit/EndCard.h"

namespace engine {
class Label;
}

namespace orchard {
class SaveOnLeave;
}

namespace orchard::game2048 {

inline constexpr const char* kSceneName = "Game2048/Scenes/Game2048";

// Routes the 2048 scene: keys and swipes to the model's moves, each move's plan to the view,
// the model's state to the save. The tiles only show what the model holds.
class GameManager : public engine::Behaviour {
public:
    using LineOfTiles = std::array<Tile*, kSize>;

    GameState2048 state = GameState2048::Playing;
    float delay = 0.2f;
    bool moveMade = false;
    std::array<bool, kSize> lineMoveComplete{true, true, true, true};
    engine::GameObject* youWinText = nullptr;
    engine::GameObject* gameOverText = nullptr;
    engine::Label* gameOverScoreText = nullptr;
    engine::GameObject* gameOverPanel = nullptr;
    std::array<std::array<Tile*, kSize>, kSize> AllTiles{};
    std::vector<LineOfTiles> rows;
    std::vector<LineOfTiles> columns;
    std::vector<Tile*> EmptyTiles;
    SoundManager* soundManager = nullptr;
    bool enableTouch = true;

    // Saves on every leave (the app paused, resumed or quitting, Back to the menu).
    void Awake() override;
    void Start() override;

    void Move(MoveDirection moveDirection);
    void Generate();
    void UpdateEmptyTiles();
    void ResetMergedFlags();
    bool CanMove() const;
    void YouWin();
    void GameOver();
    void NewGameButtonHandler();
    void BackToMainMenu();
    void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip, float volMultiplier);
    void SaveGameState();
    bool RecallGameState();
    void ClearGameState();

    // A scene change that New Game or Back started is under way: no more moves or buttons.
    bool leaving() const;
    // The end panel: Restart its default button, Back its other.
    const EndCard& endCard() const { return endCard_; }
    // The game as the model holds it (a move under way already counts whole).
    const Game2048& model() const { return model_; }
    Board2048 Snapshot() const { return model_.board(); }
    // Plays on from `game`, shown at once (a restored save, or a test's board).
    void Load(const SavedGame2048& game);

private:
    engine::Routine MoveLine(int index);
    engine::Routine WaitForMoveToEnd();
    // What happens once every line of a move has stopped.
    void EndMove();
    // Runs the rest of an animated move at once, so that a save never holds a half-made move.
    void CompleteMoveNow();

    Game2048 model_;
    BoardView2048 view_;
    std::vector<std::uint64_t> moveRoutines_;
    bool moveInProgress_ = false;
    SaveOnLeave* leave_ = nullptr;
    EndCard endCard_{{"RestartButton", "BackButton"}};
    bool newGameAsked_ = false;
    bool overCleared_ = false;  // the game is lost and its save already cleared
};

}  // namespace orchard::game2048
