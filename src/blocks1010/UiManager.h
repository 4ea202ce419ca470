#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "blocks1010/Create.h"
#include "engine/Behaviour.h"
#include "kit/EndCard.h"
#include "kit/PlayPause.h"
#include "kit/Presses.h"

namespace engine {
class Label;
}

namespace orchard::blocks1010 {

class ButtonEx;

// The screens of the block game: the top bar, the tool buttons, the slots' regions, the
// pause, lose and tool windows over the game, and what taps and the back key do there.
class UiManager : public engine::Behaviour {
public:
    // Wired by the scene.
    engine::GameObject* root = nullptr;  // the interface root the paths start from
    Create* create = nullptr;

    // Found by path under the root.
    std::array<engine::GameObject*, kSlotCount> regions{};  // "selectZone/AddRegion1" ...
    engine::Label* LabelScore = nullptr;
    engine::Label* LabelHighScore = nullptr;
    engine::GameObject* stopUi = nullptr;
    engine::GameObject* WinMain = nullptr;
    engine::GameObject* btnMusic = nullptr;
    engine::GameObject* btnMusicClose = nullptr;
    engine::GameObject* WinPaues = nullptr;
    engine::GameObject* btnContinue = nullptr;
    engine::GameObject* btnRetry = nullptr;
    engine::GameObject* btnBack = nullptr;
    engine::GameObject* sptLose = nullptr;
    engine::GameObject* sptWin = nullptr;
    engine::Label* LabelLoseScore = nullptr;
    engine::Label* LabelLoseBest = nullptr;
    engine::GameObject* ADwindow = nullptr;
    engine::GameObject* closeButton = nullptr;
    engine::GameObject* watchButton = nullptr;
    engine::Label* LabelTitle = nullptr;
    engine::Label* LabelDes = nullptr;
    engine::Label* LabelTimes = nullptr;
    engine::GameObject* refreshButton = nullptr;
    engine::GameObject* delButton = nullptr;
    engine::GameObject* addButton = nullptr;
    std::array<engine::Label*, 3> toolCounts{};  // refresh, delete, add
    engine::GameObject* animAdd = nullptr;
    engine::GameObject* animDel = nullptr;
    engine::Label* LabelToolTip = nullptr;
    engine::GameObject* pauseButton = nullptr;

    ClickType NowClick = ClickType::ClickTypeNone;
    bool isReStartClose = false;
    bool lastBackKey = false;
    int lastTouchCount = 0;

    void Awake() override;
    void Update() override;

    // Hides the overlay, the pause window and the reward window.
    void Close();
    void ShowPause();
    void ShowLose();
    void ShowToolWindow(AdCallback tool);
    void RefreshMusicButtons();
    void SetScore(int score);
    void SetBest(int best);
    void SetToolButton(AdCallback tool, bool on, int count);
    void ShowToolMode(toolsType type);

    bool overlayShown() const;
    bool loseShown() const;
    bool pauseShown() const;
    // Back was asked for and the scene change is under way.
    bool leaving() const;

    void OnContinue();
    void OnRetry();
    void OnBack();

private:
    bool OnKeys(bool back);
    // The lose screen's answer: retry (Return, or a tap anywhere) or the menu (the back key).
    bool AnswerCard(const CardPresses& presses);
    void BuildPresses();
    void HideScreens();
    void ShowPausePanel();
    void OnTap(const engine::Tap& tap);
    void OnWatch();
    void OnCloseWindow();
    void OnMusicButton(bool turnOn);
    void SetRewardTexts(AdCallback tool);

    PressTable presses_;
    PlayPause pause_;  // the pause panel is up
    // The lose screen: it stays until the player acts; the frame it came up in takes no press.
    EndCard card_{{"Mask", "", true, 0}};
    AdCallback window_ = AdCallback::None;  // what the reward window offers
    std::int64_t shownFrame_ = -1;
};

}  // namespace orchard::blocks1010
