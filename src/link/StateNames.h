#pragma once

#include <array>
#include <string_view>

namespace orchard {

// Every animation state the fruit-link rules and controllers play on the board's objects;
// the templates of the scenes must have each of them.
inline constexpr std::array<std::string_view, 8> kFruitStates = {"Idle",   "ItemSelect", "Hide",     "Hint",
                                                                 "Vanish", "IceBreak",   "IceShine", "Smile"};
inline constexpr std::array<std::string_view, 4> kTileStates = {"ToSeg1", "ToSeg2", "ToSeg1Grass", "ToSeg2Grass"};

// What the play controller plays on the objects of its scene.
inline constexpr std::array<std::string_view, 3> kComboStates = {"ComboIdle", "ComboShown", "ComboHide"};
inline constexpr std::string_view kCoinRewardState = "AddCoinFadeanim";
inline constexpr std::string_view kButtonState = "btnClicked";
inline constexpr std::string_view kPanelHideState = "PanelHide";
inline constexpr std::array<std::string_view, 3> kToolBarStates = {"Idle", "PendingBomb", "SelectBomb"};
inline constexpr std::string_view kStarState = "StarShow";

// The templates the play controller creates.
inline constexpr std::array<std::string_view, 6> kPlayTemplates = {"Prefabs/WinPanelFrame", "Prefabs/FailedPanel",
                                                                   "Prefabs/PausedPanel",   "Prefabs/LinkEffect",
                                                                   "prefabs/noteStake",     "prefabs/noteIce"};

}  // namespace orchard
