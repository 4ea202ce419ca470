#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Sprite.h"

namespace engine {
class Engine;
}

namespace orchard::art {

// Fruit kinds the board can use; sprites "Sprites/Fruit01" onward.
constexpr int kFruitKinds = 32;
// Kinds 1 to this one are fruits; the kinds after them are vegetables and nuts.
constexpr int kFruitOnlyKinds = 20;
// Board pictures are drawn for a cell pitch of 1.92 world units; boards scale them to their pitch.
constexpr float kBoardCell = 1.92f;
constexpr float kFruitFace = 1.6f;
std::string FruitSpritePath(int kind);  // kind from 1

// Registers every picture of the game as a sprite, drawn on first use (or read back from the
// disk cache). Fruit faces come from the colour emoji font when the resources' glyph source
// has one, else from shapes of our own (distinct per kind).
void RegisterPictures(engine::Engine& engine);

// Single pictures, for callers that want their own sizes.
std::shared_ptr<const engine::Sprite> FruitSprite(int kind, const engine::GlyphSource* glyphs);
std::shared_ptr<const engine::Sprite> PanelSprite(std::string name, engine::Vec2 size, engine::Color fill,
                                                  engine::Color border);

}  // namespace orchard::art
