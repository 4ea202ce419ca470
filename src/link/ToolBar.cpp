/*
 * Keeps the level and coin labels in step with the stored numbers, takes over the balance when the
 * store closes before telling play, and scales the bar to the screen.
 */
#include "link/ToolBar.h"

#include <charconv>
#include <cmath>
#include <string>

#include "link/Playground.h"
#include "profile/Config.h"

namespace orchard {

ToolBar::ToolBar() {
    OnMessage(kBackFromStore, [this](const std::string& coins) { BackFromStore(coins); });
}

void ToolBar::BackFromStore(const std::string& coins) {
    // The store sends the balance it credited; a text that is no number shows the profile's.
    int value = 0;
    const char* end = coins.data() + coins.size();
    const auto [at, error] = std::from_chars(coins.data(), end, value);
    // The whole text must be a number: "12x" parses as 12 but stops before the end, so it is
    // refused too.
    if (error != std::errc() || at != end) value = Config::Of(engine()).MyCoin();
    SetMyCoin(value);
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
    // Cancels the parent's stretch: across * (up / across) = up, so width and height scale alike.
    // `f` must be above 0.
    for (auto& piece : upright_)
        if (engine::GameObject* o = piece.get()) o->localScale = {up / across, 1};
}

}  // namespace orchard
