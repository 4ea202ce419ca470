#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "blocks1010/Game1010.h"
#include "blocks1010/Rules1010.h"
#include "engine/Behaviour.h"

namespace engine {
class AudioSource;
}

namespace orchard {
class SaveOnLeave;
}

namespace orchard::blocks1010 {

class MusicMgr;
class UiManager;
class View1010;

inline constexpr const char* kSceneName = "1010game";

// The slot being dragged: none, or slot 0, 1, 2.
enum class ClickType { ClickTypeNone = 0, ClickType0 = 1, ClickType1 = 2, ClickType2 = 3 };

// The controller of the scene "1010game": it turns pointer, keys and screen buttons into the
// game's moves, hands what each move did to the view and the screens, and saves the game.
class Create : public engine::Behaviour {
public:
    static inline engine::Ref<Create> Instance;

    // Wired by the scene: the piece templates (their names give the shapes), the interface
    // root, the view of the board, the screens and the sound.
    std::vector<std::string> Cubes;
    engine::GameObject* uiRoot = nullptr;
    View1010* view = nullptr;
    UiManager* uiManager = nullptr;
    MusicMgr* musicMgr = nullptr;
    engine::AudioSource* musicAudio = nullptr;
    SaveOnLeave* saveOnLeave = nullptr;  // saves when the app goes away and when play leaves for the menu

    // The grid, the pieces, the score, the best, the counts and tool mode.
    Game1010 model;

    float xscal = 1;
    float updateTime = 0;
    bool isShowINS = false;
    AdCallback curCallBack = AdCallback::None;
    float delaytime = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The grid cell nearest a world point; each lookup restarts the drag highlight timer.
    std::optional<CellPos> CheckBosIndex(engine::Vec2 world);
    const Grid1010& Snapshot() const { return model.grid; }
    // What a release of the pointer (or an applied tool) sets going: the dragged piece lands
    // or goes back, full lines clear and score, a deal when all three are used, the end test.
    void ReleaseStep();

    void OnRestart(bool restart);
    void SaveGame();
    // Records the reward asked for; on the desktop there is no advert to watch, so it is granted at once.
    void Showabs(AdCallback callback);
    // The best score becomes the score if the score beats it, and is stored.
    void KeepBest();
    int BestScore() const { return model.best; }
    void PlaySound(const std::string& name);

    bool lost() const { return model.lost; }
    // A piece is held by the keys (picked, moved by the arrows).
    bool keyboardHeld() const { return keyboardHeld_; }
    CellPos keyboardAnchor() const { return keyAnchor_; }
    // Escape put a held piece back in this frame, so it is not the back key as well.
    bool tookBackKey() const;
    // A piece held by the pointer or the keys goes back to its slot.
    void PutBackHeld();
    // Enables the tool buttons by the counts (and delete only with a block to delete).
    void UpdateToolButtons();
    // Tints the waiting pieces by the end test.
    void OnCheckIsEnd();

private:
    int HeldSlot() const;
    bool LoadSavedGame();
    void ClearSavedGame();
    void ShowAfterRelease(const ReleasePlan& plan);
    void ToolMode();
    void ShowScore();
    engine::Vec2 PointerWorld() const;
    bool PointerHeld() const;
    void DragUpdate();
    void KeyboardPlay();
    // `only` a slot, else the next waiting piece (`step` 1) or the one before (-1).
    void KeyboardPick(int only = -1, int step = 1);
    void KeyboardPlace();

    bool keyboardHeld_ = false;
    CellPos keyAnchor_{};
    std::int64_t backTakenFrame_ = -1;
};

}  // namespace orchard::blocks1010
