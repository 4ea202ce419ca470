#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Behaviour.h"
#include "kit/EndCard.h"
#include "kit/PlayPause.h"
#include "kit/Presses.h"
#include "popstar/PopStarMap.h"
#include "popstar/PopStarModel.h"
#include "popstar/PopStarRules.h"
#include "popstar/PopStarView.h"

namespace orchard {
class SaveOnLeave;
enum class LeaveMoment;
}

namespace orchard::popstar {

inline constexpr const char* kSceneName = "PopStar";

// The PopStar scene's controller. It routes: taps and keys to the game's moves (the model),
// each move's plan to the board that plays it (the map) and to the view around it, and the
// game as the model holds it to the save. Pause and resume, the end card and the ways out are
// the kit's pieces every game shares; the timed level set-up is its own.
class PopStarGamePlay : public engine::Behaviour, public PopStarHost, public PopStarSceneParts {
public:
    static inline engine::Ref<PopStarGamePlay> Instance;
    static constexpr const std::array<int, 9>& TargetScoreList = kTargetScores;

    // The game itself: board, selection, level, target and score.
    PopStarModel model;
    // The running score as its label shows it: the points of a pop reach it as they land.
    int CurrentScore = 0;
    int currentLevel() const { return model.level(); }
    int TargetScore() const { return model.target(); }
    // The board on the screen.
    std::unique_ptr<PopStarMap> map;
    bool enableTouch = true;
    bool isPaused() const { return pause_.paused(); }
    bool StageCleared = false;
    bool isLevelUp = false;
    // The game-over card is up; the next tap or key starts a new game.
    bool isGameOver() const { return endCard_.open(); }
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

    void Awake() override;
    void Start() override;
    void Update() override;

    engine::Routine StarInit();
    engine::Routine TouchBegun(engine::Vec2 pos);
    engine::Routine DoUpdateScore(int score2Add, double delay);
    int GetTargetScore(int level) const { return popstar::TargetScore(level); }
    static int ScoreCalc(int star) { return GroupScore(star); }
    static int TargetCalc(int level);
    void LevelDone() override;
    void GameOver();
    engine::Routine ShowApplause(int nStar) { return view_->ShowApplause(nStar); }
    engine::Routine DoPause();
    engine::Routine GoBack();
    engine::Routine DoRetry();
    void SaveGameState();
    int checkState();
    bool RecallGameState();
    void ClearGameState();

    // What the board asks of the game.
    void PlayBoardSound(Sound sound) override { view_->Play(sound == Sound::Pop ? AudioPop : AudioLanding); }
    engine::Label* BonusLabel() override { return BonusState.get(); }
    engine::Vec2 ScoreTarget() const override { return ScoreLabelPosistion; }
    void AddScore(int score, double delay) override { StartRoutine(DoUpdateScore(score, delay)); }
    // Saves the game as it stands, so that a kill from now on resumes here.
    void MoveDone() override;

    // The running score with the points already on their way to it.
    int SettledScore() const { return model.score(); }

private:
    void BuildPresses();
    // Saves as the moment asks: nothing but the best score when the app only pauses.
    void SaveOnLeaving(LeaveMoment moment);
    void NewGame();
    void ReplaceBoard();
    void StartPop();
    void StartLevelEnd();
    void KeepBestRecord();
    // Writes the game in one batch; the log says "Saved" only when it reached the disk.
    void WriteSave(const SavedGamePopStar& game);
    // A pop or end sequence shows a move over seconds; until it is over a save keeps the
    // game as it stood before the move.
    SavedGamePopStar PointToSave() const;
    void ClosePause();
    void HandleKeys();
    engine::Vec2 CursorPoint() const;

    std::optional<PopStarView> view_;  // made at start, when the engine is known
    PressTable presses_;
    PlayPause pause_;
    // A tap within its first second was aimed at the last stars, not at the card.
    EndCard endCard_{{"GameOver", "", true, 1.0}};
    SaveOnLeave* leave_ = nullptr;
    std::vector<std::uint64_t> sequences_;  // the running board's pop and end sequences
    std::optional<SavedGamePopStar> beforeSequence_;
    bool levelOver_ = false;
    bool recalled_ = false;  // the scene's first set-up has looked for a saved game
};

}  // namespace orchard::popstar
