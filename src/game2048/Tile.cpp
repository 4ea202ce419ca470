/*
 * Draws one board cell by restyling components that are looked up once on waking. A new number
 * goes through a style lookup to the text and the image, and then both are enabled; 0 only
 * disables them and leaves the old style in place. A lookup may find nothing, so each use tests
 * its pointer first.
 */
#include "game2048/Tile.h"

#include <string>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "game2048/Rules2048.h"

namespace orchard::game2048 {

namespace {

// The low byte is the alpha: 0x000000ff splits into the colour 0x000000 and 255 / 255 = 1.
engine::Color FromRgba(std::uint32_t rgba) {
    return engine::Color::Hex(rgba >> 8, static_cast<float>(rgba & 0xff) / 255.0f);
}

}  // namespace

void Tile::Awake() {
    animationTile = gameObject().GetComponent<engine::Animator>();
    tileText = gameObject().GetComponentInChildren<engine::Label>();
    // The authored size is kept because each restyle scales from it; scaling the current size
    // would shrink long numbers again every time.
    if (tileText)
        textSize_ = tileText->size;
    else
        log().Error("tileText not found");
    engine::GameObject* cell = gameObject().FindDescendant("NumberedCell");
    tileImage = cell ? cell->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!tileImage) log().Error("tileImage not found");
}

void Tile::SetNumber(int value) {
    number = value;
    if (number == 0) {
        SetEmpty();
        return;
    }
    ApplyStyle(number);
    SetVisible();
}

void Tile::ApplyStyle(int num) {
    const int index = StyleIndexOf(num);
    if (index < 0) {
        log().Error("Check the numbers that you pass to ApplyStyle!");
        return;
    }
    ApplyStyleFromHolder(index);
}

void Tile::ApplyStyleFromHolder(int index) {
    const TileStyleHolder* holder = styles.get();
    if (!holder || index < 0 || index >= TileStyleHolder::kStyleCount) return;
    const TileStyle& style = holder->TileStyles[static_cast<std::size_t>(index)];
    if (tileText) {
        // The digits shown come from the style entry, not from the number passed in, so the
        // holder's order has to match StyleIndexOf.
        tileText->text = std::to_string(style.Number);
        tileText->color = FromRgba(style.TextColor);
        // Long numbers get smaller so that they stay inside the cell.
        const std::size_t digits = tileText->text.size();
        // From a base size of 1, 64 stays at 1, 128 gets 0.8 and 1024 gets 0.68.
        tileText->size = textSize_ * (digits <= 2 ? 1.0f : digits == 3 ? 0.8f : 0.68f);
    }
    if (tileImage) tileImage->color = FromRgba(style.TileColor);
}

void Tile::SetVisible() {
    if (tileImage) tileImage->enabled = true;
    if (tileText) tileText->enabled = true;
}

void Tile::SetEmpty() {
    if (tileImage) tileImage->enabled = false;
    if (tileText) tileText->enabled = false;
}

void Tile::PlayMergeAnimation() {
    if (animationTile) animationTile->SetTrigger("Merge");
}

void Tile::PlayAppearAnimation() {
    if (animationTile) animationTile->SetTrigger("Appear");
}

}  // namespace orchard::game2048
