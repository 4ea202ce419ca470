#pragma once

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/Routine.h"
#include "popstar/PopStarMap.h"

namespace engine {
class Engine;
}

namespace orchard {
class Config;
}

namespace orchard::popstar {

// The scene's objects that the game shows itself on, wired by the scene, and where the layout
// put the board for the screen's shape.
struct PopStarSceneParts {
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

    // Sounds play only while this is on: the profile's switch, taken at each level's start.
    bool AudioOn = true;
    float StarScale = 1;
    // Where the slots stand: the same for every board of this game.
    PopStarGeometry geometry;
    // Where the flying scores go: a little below the score label.
    engine::Vec2 ScoreLabelPosistion;
};

// Plays what the game decided on the scene's objects around the board: the layout for the
// screen, the labels, the level's window and badge, the praise and its fireworks, the end card,
// the pause panel and the sounds.
class PopStarView {
public:
    // The star art is drawn for this scale at a slot pitch of 1.08.
    static constexpr float kStarArtScale = 1.6875f;

    PopStarView(engine::Engine& engine, PopStarSceneParts& parts) : engine_(engine), parts_(parts) {}

    // Sizes the board and moves the bar's pieces for the screen's shape, as the profile's
    // flags say it is.
    void Layout(const Config& config);
    // Taken once the layout has placed the score label.
    void NoteScoreTarget();
    void Play(const engine::Ref<engine::AudioSource>& source) const;

    void ShowLevel(int level, int target);
    void ShowScore(int score);
    void ShowPreview(int stars, int score);
    void ClearPreview();
    // A new level's window slides in; a restored game's stands idle with its tool bar.
    void ShowStartWindow(bool restored, int level);
    void HideStageClear();
    void ShowStageClear();
    // A restored game's badge is there or not at once.
    void SetStageClearShown(bool shown);
    // The star objects of the last board (empty slots' too) go.
    void ClearStars();
    engine::Routine ShowApplause(int nStar);
    void ShowGameOver();
    // The panel under "UI Root" at `scale`, with the tap mode and the best score.
    engine::GameObject* OpenPausePanel(float scale, bool doubleTap, int best);
    void ShowTapMode(engine::GameObject* panel, bool doubleTap);
    void ShowCursor(engine::Vec2 at);

private:
    engine::Routine Fireworks();
    void Burst(int index, int source);

    engine::Engine& engine_;
    PopStarSceneParts& parts_;
};

}  // namespace orchard::popstar
