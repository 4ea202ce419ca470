/*
 * Fills in the win panel's texts and reveals its stars one by one in a routine that each call of
 * Show starts afresh.
 */
#include "link/WinPanel.h"

#include <cmath>
#include <cstdio>

#include "engine/Animator.h"
#include "kit/Texts.h"

namespace orchard {

std::string SecondsText(double seconds) {
    char text[32];
    // Cuts rather than rounds, so 28.529 gives 28.52; the small addend keeps 0.29, whose product
    // with 100 falls just under 29, from showing as 0.28.
    std::snprintf(text, sizeof text, "%.2f", std::floor(seconds * 100 + 1e-6) / 100);
    std::string out = text;
    while (!out.empty() && out.back() == '0') out.pop_back();
    // The point ends the stripping of zeros, so "30.00" becomes "30." and then "30", not "3".
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

void StarFx::Show(int count) {
    ea = count;
    shown_ = 0;
    for (auto& star : stars)
        if (engine::GameObject* o = star.get()) o->SetActive(false);
    // Without this, a routine still waiting from an earlier Show would go on revealing stars and
    // raising shown_.
    StopAllRoutines();
    StartRoutine(ShowStars());
}

engine::Routine StarFx::ShowStars() {
    co_await engine::Seconds(firstDelay);
    for (int i = 0; i < ea && i < static_cast<int>(stars.size()); ++i) {
        if (i > 0) co_await engine::Seconds(delay);
        if (engine::GameObject* star = stars[static_cast<std::size_t>(i)].get()) {
            star->SetActive(true);
            if (auto* animator = star->GetComponent<engine::Animator>()) animator->Play("StarShow");
        }
        ++shown_;
    }
}

void WinPanel::UpdateResult(double TimeUsed, std::int32_t comboNumber, std::int32_t score, int star) {
    const std::string used = Text(engine(), "play.seconds_used", {{"seconds", SecondsText(TimeUsed)}});
    if (engine::Label* l = timeUsed.get()) l->text = used;
    if (engine::Label* l = ComboNumber.get()) l->text = std::to_string(comboNumber);
    if (engine::Label* l = Score.get()) l->text = std::to_string(score);
    if (StarFx* fx = starFxController.get()) fx->Show(star);
}

}  // namespace orchard
