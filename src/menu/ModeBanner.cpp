/*
 * Draws a mode's banner from its public fields whenever UpdateMode is called. Awake first keeps
 * the label colours the scene gave; UpdateMode multiplies those kept colours, not the current
 * ones, so locking and redrawing repeatedly never darkens the text further.
 */
#include "menu/ModeBanner.h"

#include <string>

#include "engine/Renderers.h"
#include "kit/Texts.h"

namespace orchard {

namespace {

// A channel of 0.8 under kLockedTint becomes 0.4; alpha stays, as the tint's own is 1.
engine::Color Tinted(engine::Color c, engine::Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label) label->text = text;
}

void Show(engine::Label* label, bool shown) {
    if (label) label->gameObject().SetActive(shown);
}

}  // namespace

const char* ModeNameKey(int mode) {
    switch (mode) {
        case 1: return "mode.easy";
        case 2: return "mode.normal";
        case 3: return "mode.hard";
        default: return nullptr;
    }
}

void ModeBanner::Awake() {
    if (ModeLabel) modeColour_ = ModeLabel->color;
    if (ModeLabelShadow) modeShadowColour_ = ModeLabelShadow->color;
}

void ModeBanner::UpdateMode() {
    // A mode outside 1 to 3 has no key and leaves the name labels as they were.
    if (const char* name = ModeNameKey(Mode)) {
        SetText(ModeLabel, Text(engine(), name));
        SetText(ModeLabelShadow, Text(engine(), name));
    }
    const std::string score = Text(engine(), "mode.score", {{"score", std::to_string(Score)}});
    SetText(ScoreLabel, score);
    SetText(ScoreLabelShadow, score);
    SetText(StarLabel, std::to_string(Star) + "/300");

    if (LockSprite) LockSprite->SetActive(Locked);
    Show(ScoreLabel.get(), !Locked);
    Show(ScoreLabelShadow.get(), !Locked);
    Show(StarLabel.get(), !Locked);

    // White multiplies by one, so unlocking gives the scene's colours back.
    const engine::Color tint = Locked ? kLockedTint : engine::Color::White();
    if (BackSprite) BackSprite->color = tint;
    if (ModeLabel) ModeLabel->color = Tinted(modeColour_, tint);
    if (ModeLabelShadow) ModeLabelShadow->color = Tinted(modeShadowColour_, tint);
}

}  // namespace orchard
