#pragma once

#include <memory>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {
class Engine;
}

namespace orchard::art {

// The pictures of the play scene, registered to be drawn when first shown. Paths:
//   board (world units): "Sprites/Play/Select", "Cursor", "Spark", "ComboBadge", "Note",
//     "NoteTail", "Sky", "Cloud", "Hills", "CoinPill"
//   tool bar and panels (UI units, 2048 to the screen's height): "ToolBar", "RoundButton",
//     "GreenButton", "BlueButton", "OrangeButton", "WideButton", "ToolButton", "Pill",
//     "PriceTag", "Message", "BarBack", "BarFill", "StarMark", "Panel", "Inset", "Ribbon",
//     "StarBig", "StarSlot"
//   icons (UI units, white unless the thing has a colour of its own): "IconPause", "IconPlus",
//     "IconHome", "IconRetry", "IconNext", "IconPlay", "IconHint", "IconRefresh", "IconBomb",
//     "IconClock", "IconCoin"
void RegisterPlaygroundArt(engine::Engine& engine);

// The path of one of the pictures above.
inline std::string PlayPicture(const char* name) {
    return std::string("Sprites/Play/") + name;
}

// A soft rounded frame behind a board of `size` world units (made for each board size).
std::shared_ptr<const engine::Sprite> BoardFrame(engine::Engine& engine, engine::Vec2 size);

}  // namespace orchard::art
