#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Renderers.h"
#include "popstar/PopStarMap.h"
#include "popstar/PopStarRules.h"

namespace orchard::popstar {

inline constexpr const char* kSceneName = "PopStar";

// The PopStar scene's game: the layout for the screen, each level's set-up, taps and keys on
// the board, the running score and the level chain, the best record, the pause panel and the
// saved game.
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

    int CurrentScore = 0;
    engine::Vec2 ScoreLabelPosistion;
    int currentLevel = 1;
    int TargetScore = 1000;
    bool AudioOn = true;
    float StarScale = 1;
    // Where the slots stand: the same for every board of this game.
    PopStarGeometry geometry;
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
    engine::Vec2 ScoreTarget() const override { return ScoreLabelPosistion; }
    void AddScore(int score, double delay) override;
    // Saves the game as it stands, so that a kill from now on resumes here.
    void MoveDone() override;

    // The running score with the points already on their way to it.
    int SettledScore() const;

private:
    // The game as a save holds it.
    struct SavePoint {
        int level = 1;
        int score = 0;
        Board board{};
    };

    void Layout();
    void Play(const engine::Ref<engine::AudioSource>& source) const;
    void ReplaceBoard();
    void MakeStars(bool restored);
    void StartPop();
    void StartLevelEnd();
    void KeepBestRecord();
    // Writes the save point in one batch; the log says "Saved" only when it reached the disk.
    void WriteSave(const SavePoint& point);
    // A pop or end sequence changes the board over seconds; until it is over a save keeps the
    // game as it stood when the sequence began.
    SavePoint PointToSave() const;
    void SetPreview(const std::string& text);
    void SetStageClearShown(bool shown);
    void ShowTapMode();
    void PanelTapped(const engine::Tap& tap);
    void ClosePause();
    void HandleKeys();
    void PlaceCursor();
    engine::Routine Fireworks();
    void Burst(int index, int source);

    std::vector<std::uint64_t> sequences_;  // the running board's pop and end sequences
    std::optional<SavePoint> beforeSequence_;
    bool levelOver_ = false;
    // When the game-over card came up: a tap within kGameOverGrace seconds was aimed at the
    // last stars, not at the card, and does not skip it.
    double gameOverAt_ = 0;
    static constexpr double kGameOverGrace = 1.0;
    int pendingScore_ = 0;
    bool recalled_ = false;  // the scene's first set-up has looked for a saved game
};

}  // namespace orchard::popstar
