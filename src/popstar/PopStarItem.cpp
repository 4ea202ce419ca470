/*
 * Shows or hides a star's selection frame and picture; any renderer or animator that is absent is
 * skipped, and a star without a frame never reports itself selected.
 */
#include "popstar/PopStarItem.h"

#include "engine/Animator.h"

namespace orchard::popstar {

void PopStarItem::Select() {
    if (SelectFrame) SelectFrame->enabled = true;
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->Play("StarSelect");
}

void PopStarItem::Unselect() {
    if (SelectFrame) SelectFrame->enabled = false;
}

bool PopStarItem::FrameShown() const { return SelectFrame && SelectFrame->enabled; }

void PopStarItem::SetStarVisible(bool visible) {
    if (Star) Star->enabled = visible;
}

}  // namespace orchard::popstar
