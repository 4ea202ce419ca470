#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Renderers.h"
#include "kit/Presses.h"
#include "popstar/PopStarMap.h"
#include "popstar/PopStarModel.h"
#include "popstar/PopStarRules.h"

namespace orchard::popstar {

inline constexpr const char* kSceneName = "PopStar";

// What the game's labels say, by what they show; the scene gives them in the player's language.
struct PopStarTexts {
    std::function<std::string(int level)> level;
    std::function<std::string(int target)> target;
    std::function<std::string(int score)> score;
    std::function<std::string(int stars, int score)> preview;
    std::function<std::string(int left, int score)> bonus;
    std::function<std::string(bool doubleTap)> tapMode;
};

// The PopStar scene's controller: it routes taps and keys to the game's moves (PopStarModel),
// their plans to the board that shows them (PopStarMap), and the game as the model holds it
// to the save. It also lays the scene out for the screen and runs the level's set-up, the
// praise, the pause panel and the way out.
class PopStarGamePlay : public engine::Behaviour, public PopStarHost {
public:
    static inline engine::Ref<PopStarGamePlay> Instance;
    static constexpr const std::array<int, 9>& TargetScoreList = kTargetScores;

    // Scene objects, wired by the scene.
    engine::Ref<engine::GameObject> StarBack;
    engine::Ref<engine::Label> ScoreState;
    engine::Ref<engine::Label> BonusState;
    engine::Ref<engine::Label> ScoreLabel;
    engine::Ref<engine::Label> LevelLabel;
    engine::Ref<engine::Label> TargetLabel;
    engine::Ref<engine::Label> LevelLabel1;
    engine::Ref<engine::Label> TargetLabel1;
    engine::Ref<engine::GameObject> StageClearGo;
    engine::Ref<engine::GameObject> StartWindowGo;
    engine::Ref<engine::AudioSource> AudioClick, AudioPop, AudioGameOver, AudioStageClear, AudioLanding, AudioStart;
    engine::Ref<engine::GameObject> Background;  // "background"
    engine::Ref<engine::GameObject> BlockState;
    engine::Ref<engine::GameObject> PauseButton;
    engine::Ref<engine::GameObject> ToolBar;
    engine::Ref<engine::GameObject> UIRoot;  // "UI Root"
    engine::Ref<engine::GameObject> Cursor;  // the keyboard's cursor on the board
    // The sources of the object "AudioFireworks", found at start.
    std::vector<engine::Ref<engine::AudioSource>> AudioFireworks;
    PopStarTexts texts;

    // The game itself: board, selection, level, target and score.
    PopStarModel model;
    // The running score as its label shows it: the points of a pop reach it as they land.
    int CurrentScore = 0;
    engine::Vec2 ScoreLabelPosistion;
    int currentLevel() const { return model.level(); }
    int TargetScore() const { return model.target(); }
    bool AudioOn = true;
    float StarScale = 1;
    // Where the slots stand: the same for every board of this game.
    PopStarGeometry geometry;
    // The board on the screen.
    std::unique_ptr<PopStarMap> map;
    bool enableTouch = true;
    bool isPaused = false;
    bool StageCleared = false;
    bool isLevelUp = false;
    bool isGameOver = false;
    engine::Ref<engine::GameObject> PausePanel;
    // The slot the keyboard's cursor is on.
    int cursorX = 4;
    int cursorY = 5;

    // Double tap: the first tap selects and previews, the second pops. Stored, 1 when new.
    bool DoubleClick() const;
    void SetDoubleClick(bool value);
    // The best score, stored; 0 when new.
    int BestRecord() const;
    void SetBestRecord(int value);

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    engine::Routine StarInit();
    engine::Routine TouchBegun(engine::Vec2 pos);
    engine::Routine DoUpdateScore(int score2Add, double delay);
    int GetTargetScore(int level) const { return popstar::TargetScore(level); }
    static int ScoreCalc(int star) { return GroupScore(star); }
    static int TargetCalc(int level);
    void LevelDone() override;
    void GameOver();
    engine::Routine ShowApplause(int nStar);
    engine::Routine DoPause();
    engine::Routine GoBack();
    engine::Routine DoRetry();
    void SaveGameState();
    int checkState();
    bool RecallGameState();
    void ClearGameState();

    // What the board asks of the game.
    void PlayBoardSound(Sound sound) override;
    engine::Label* BonusLabel() override { return BonusState.get(); }
    std::string BonusText(int left, int score) override;
    engine::Vec2 ScoreTarget() const override { return ScoreLabelPosistion; }
    void AddScore(int score, double delay) override;
    // Saves the game as it stands, so that a kill from now on resumes here.
    void MoveDone() override;

    // The running score with the points already on their way to it.
    int SettledScore() const { return model.score(); }

private:
    void Layout();
    void BuildPresses();
    void Play(const engine::Ref<engine::AudioSource>& source) const;
    void ReplaceBoard();
    void StartPop();
    void StartLevelEnd();
    void KeepBestRecord();
    // Writes the game in one batch; the log says "Saved" only when it reached the disk.
    void WriteSave(const SavedGamePopStar& game);
    // A pop or end sequence shows a move over seconds; until it is over a save keeps the
    // game as it stood before the move.
    SavedGamePopStar PointToSave() const;
    void SetPreview(const std::string& text);
    void SetStageClearShown(bool shown);
    void ShowTapMode();
    void ClosePause();
    void HandleKeys();
    engine::Vec2 CursorPoint() const;
    void PlaceCursor();
    engine::Routine Fireworks();
    void Burst(int index, int source);

    PressTable presses_;
    std::vector<std::uint64_t> sequences_;  // the running board's pop and end sequences
    std::optional<SavedGamePopStar> beforeSequence_;
    bool levelOver_ = false;
    // When the game-over card came up: a tap within kGameOverGrace seconds was aimed at the
    // last stars, not at the card, and does not skip it.
    double gameOverAt_ = 0;
    static constexpr double kGameOverGrace = 1.0;
    bool recalled_ = false;  // the scene's first set-up has looked for a saved game
};

}  // namespace orchard::popstar
