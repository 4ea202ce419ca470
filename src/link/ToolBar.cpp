/*
 * Keeps the level and coin numbers in step with their labels, passes the store's return on to play
 * once the new balance is in, and scales the bar.
 */
#include "link/ToolBar.h"

#include <cmath>
#include <string>

#include "link/Playground.h"

namespace orchard {

void ToolBar::BackFromStore(const StoreClosed& closed) {
    SetMyCoin(closed.coins);
    if (Playground* p = play.get()) p->BackFromStore();
}

void ToolBar::SetLevel(int level) {
    level_ = level;
    if (engine::Label* label = LevelLabel.get()) label->text = std::to_string(level);
}

void ToolBar::SetMyCoin(int coins) {
    coins_ = coins;
    if (engine::Label* label = MyCoinLabel.get()) label->text = std::to_string(coins);
}

void ToolBar::FitScreen(float f) {
    const float across = f;
    const float up = std::sqrt(f);
    gameObject().localScale = {across, up};
    gameObject().localPosition = {0, up * -207 + 1024};
    // Undoes the uneven stretch: at f = 0.81 the bar is 0.81 by 0.9, and a piece scaled 1.11
    // across ends 0.9 both ways.
    for (auto& piece : upright_)
        if (engine::GameObject* o = piece.get()) o->localScale = {up / across, 1};
}

}  // namespace orchard
