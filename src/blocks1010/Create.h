#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "blocks1010/Box.h"
#include "blocks1010/BoxPrefab.h"
#include "blocks1010/Rules1010.h"
#include "blocks1010/SavedGame1010.h"
#include "engine/Behaviour.h"

namespace engine {
class AudioSource;
}

namespace orchard::blocks1010 {

class MusicMgr;
class UiManager;

inline constexpr const char* kSceneName = "1010game";

// The reward a watch button asks for.
enum class AdCallback { None = 0, Refresh = 1, Restart = 2, Clear = 3, Add = 4 };
// Tool mode: removing a block or adding one.
enum class toolsType { None = 0, del = 1, add = 2 };
// The slot being dragged: none, or slot 0, 1, 2.
enum class ClickType { ClickTypeNone = 0, ClickType0 = 1, ClickType1 = 2, ClickType2 = 3 };

// The block game of the scene "1010game": the grid, the three waiting pieces, the score and
// the best score, the tool counts, the saved game, and what pointer and keys do to them.
class Create : public engine::Behaviour {
public:
    static inline engine::Ref<Create> Instance;

    // Wired by the scene: the piece templates (their names give the shapes), the interface
    // root that holds the grid, the screens and the sound.
    std::vector<std::string> Cubes;
    engine::GameObject* uiRoot = nullptr;
    UiManager* uiManager = nullptr;
    MusicMgr* musicMgr = nullptr;
    engine::AudioSource* musicAudio = nullptr;

    int Score = 0;
    float xscal = 1;
    std::array<BoxPrefab, kSlotCount> DicBoxPrefab;
    float updateTime = 0;
    int RefreshTime = 2;
    int RestartTime = 1;
    int delTime = 2;
    int addTime = 2;
    bool isShowINS = false;
    AdCallback curCallBack = AdCallback::None;
    std::map<int, std::string> baozhaPrefablist;  // colour -> explosion template
    std::vector<engine::Ref<engine::GameObject>> baozhalist;
    std::vector<int> baozhaReard;
    toolsType toolType = toolsType::None;
    float delaytime = 0;
    int cashX = -1;
    int cashY = -1;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Grid side.
    std::optional<CellPos> CheckBosIndex(engine::Vec2 world);
    std::vector<CellPos> CheckIsClear() const;
    void OnAddBoxPrefab();
    void PrefabInit();
    bool OnCheckIsEnd();
    void Creatground();
    // What a release of the pointer (or an applied tool) sets going: the dragged piece lands
    // or goes back, full lines clear and score, a deal when all three are used, the end test.
    void ReleaseStep();

    // Game side.
    void OnRestart(bool restart);
    void SaveGame();
    void OnReLife();
    // Records the reward asked for; on the desktop there is no advert to watch, so it is granted at once.
    void Showabs(AdCallback callback);
    void StartTool(toolsType type);
    // The best score becomes the score if the score beats it.
    void KeepBest();
    int BestScore() const;
    void PlaySound(const std::string& name);

    Box& BoxAt(CellPos p) { return grid_[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.col)]; }
    Grid1010 Snapshot() const;
    bool lost() const { return lost_; }
    // A piece is held by the keys (picked, moved by the arrows).
    bool keyboardHeld() const { return keyboardHeld_; }
    CellPos keyboardAnchor() const { return keyAnchor_; }
    // Escape put a held piece back in this frame, so it is not the back key as well.
    bool tookBackKey() const;
    // A piece held by the pointer or the keys goes back to its slot.
    void PutBackHeld();
    // Enables the tool buttons by the counts (and delete only with a block to delete).
    void UpdateToolButtons();

    // A piece of template `templateIndex` in `colour` takes the slot.
    void CreatePiece(int slot, int templateIndex, BoxType colour);

private:
    engine::GameObject* Region(int slot) const;
    bool LoadSavedGame();
    void ClearSavedGame();
    engine::Routine ClearBox(std::vector<CellPos> cells, std::vector<int> colours);
    void StopClears();
    void ToolMode();
    void HideHighlights();
    void HighlightUnder(const BoxPrefab& piece);
    void ShowScore();
    engine::Vec2 PointerWorld() const;
    bool PointerHeld() const;
    void DragUpdate();
    void KeyboardPlay();
    // The piece in that slot, or with -1 the next waiting one after the one held.
    // `only` a slot, else the next waiting piece (`step` 1) or the one before (-1).
    void KeyboardPick(int only = -1, int step = 1);
    void KeyboardPlace();

    std::array<std::array<Box, kGridSize>, kGridSize> grid_;
    bool lost_ = false;
    bool keyboardHeld_ = false;
    CellPos keyAnchor_{};
    std::int64_t backTakenFrame_ = -1;
};

}  // namespace orchard::blocks1010
