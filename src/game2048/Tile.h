#pragma once

#include <array>
#include <cstdint>

#include "engine/Behaviour.h"

namespace engine {
class Animator;
class Label;
class SpriteRenderer;
}  // namespace engine

namespace orchard::game2048 {

// The look of one number; colours are 0xRRGGBBAA.
struct TileStyle {
    int Number = 0;
    std::uint32_t TileColor = 0xffffffff;
    std::uint32_t TextColor = 0x000000ff;
};

// The looks of 2, 4, 8, ... 4096, in that order; scene data.
class TileStyleHolder : public engine::Behaviour {
public:
    static constexpr int kStyleCount = 12;
    // The last scene's holder; the tiles read the one their builder gave them.
    static inline engine::Ref<TileStyleHolder> Instance;

    std::array<TileStyle, kStyleCount> TileStyles{};

    void Awake() override { Instance = this; }
};

// One cell of the board: shows its number in its style, or nothing when empty.
class Tile : public engine::Behaviour {
public:
    bool mergedThisTurn = false;
    int indRow = 0;
    int indCol = 0;
    engine::Label* tileText = nullptr;
    engine::SpriteRenderer* tileImage = nullptr;
    engine::Animator* animationTile = nullptr;
    engine::Ref<TileStyleHolder> styles;  // the scene's holder, wired by the builder

    // Finds the animator, the text among the children and the image of "NumberedCell".
    void Awake() override;

    int Number() const { return number; }
    void SetNumber(int value);

    void ApplyStyle(int num);
    void ApplyStyleFromHolder(int index);
    void SetVisible();
    void SetEmpty();
    void PlayMergeAnimation();
    void PlayAppearAnimation();

private:
    int number = 0;
    float textSize_ = 1;  // the scene's size for a number of one or two digits
};

}  // namespace orchard::game2048
