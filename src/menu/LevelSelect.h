#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "kit/Presses.h"

namespace engine {
class Label;
}

namespace orchard {

class LevelElement;

// The level chooser: the 100 levels of the current mode on four pages of 5 x 5 tiles that the
// player swipes sideways; an open tile starts its level.
class LevelSelect : public engine::Behaviour {
public:
    static constexpr const char* kSceneName = "LevelSelect";

    engine::Ref<engine::GameObject> LevelsBack;
    engine::Ref<engine::GameObject> LevelsBack0, LevelsBack1, LevelsBack2, LevelsBack3;
    engine::Ref<engine::GameObject> BtnBack;
    engine::Ref<engine::GameObject> PageIndicator;
    engine::Ref<engine::Label> Title;
    // The stars of this mode, beside the title.
    engine::Ref<engine::Label> StarCount;

    std::vector<engine::Ref<LevelElement>> levels;
    int nLevel = 100;
    int nRow = 5, nCol = 5;
    int nPage = 4;
    float x0 = -4.6f, dx = 2.2f;
    float y0 = 6.5f, dy = -2.4f;
    float pageWidth = 12.8f;
    int currentPage = 0;
    int maxLevelForThisMode = 1;
    int loadedPage = 1;
    engine::Vec2 lastPos;
    bool enableTouch = true;
    float lastXPos = -1, lastYPos = -1;
    bool isTouchDraging = false;
    float touchBeginTime = 0;
    bool isDragEffect = false;

    LevelSelect();
    void Start() override;
    void Update() override;

    void InitLevels();
    void LoadMorePage();
    void TouchBegun(engine::Vec2 screen);
    void TouchMoved(engine::Vec2 screen);
    void TouchEnded(engine::Vec2 screen);
    void HandleClickLevel(engine::Vec2 world);
    engine::Routine GoBack();
    engine::Routine GoPlayground();
    void GoRate();

    // The level the keyboard points at (0-based), or -1 while no arrow key was pressed.
    int focusedLevel() const { return focusShown_ ? focus_ : -1; }

private:
    engine::GameObject* Page(int page) const;
    engine::Vec2 ToWorld(engine::Vec2 screen) const;
    void PlaceIndicator();
    // The page becomes the one shown, set up first when it was not yet.
    void TurnTo(int page);
    void EnsurePageLoaded(int page);
    void OpenLevel(int index);
    void Keys();
    void MoveFocus(int to);
    void MarkFocus(bool on);

    // The buttons over the pages; a press anywhere else begins a drag or a tap on a tile.
    PressTable presses_;
    int focus_ = 0;
    bool focusShown_ = false;
    std::uint64_t stripMove_ = 0;
    float pageShift_ = 0;
};

// Nearest integer, an exact half going to the even neighbour.
int RoundHalfToEven(float value);

}  // namespace orchard
