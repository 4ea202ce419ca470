#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "game2048/Rules2048.h"
#include "game2048/SoundManager.h"
#include "game2048/Tile.h"

namespace engine {
class Label;
}

namespace orchard::game2048 {

inline constexpr const char* kSceneName = "Game2048/Scenes/Game2048";

// The 2048 game of the scene: the grid of tiles, moves, the end of the game, the buttons and
// the saved game.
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

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void Move(MoveDirection moveDirection);
    bool MakeOneMoveUpIndex(LineOfTiles& line);
    bool MakeOneMoveDownIndex(LineOfTiles& line);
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
    bool leaving() const { return leaving_; }
    // The numbers on the tiles as they stand.
    Board2048 Snapshot() const;

private:
    bool TakeStep(LineOfTiles& line, bool towardsLast);
    LineOfTiles& LineFor(MoveDirection direction, int index);
    engine::Routine MoveLine(MoveDirection direction, int index);
    engine::Routine WaitForMoveToEnd();
    // What happens once every line of a move has stopped.
    void EndMove();
    // Runs the rest of an animated move at once, so that a save never holds a half-made move.
    void CompleteMoveNow();
    engine::Routine GoNewGame();
    engine::Routine GoMainMenu();

    std::vector<std::uint64_t> moveRoutines_;
    MoveDirection moveDirection_ = MoveDirection::Right;
    bool moveInProgress_ = false;
    bool leaving_ = false;
    bool newGameAsked_ = false;
    bool overCleared_ = false;  // the game is lost and its save already cleared
};

}  // namespace orchard::game2048
