#include "menu/ModeBanner.h"

#include <string>

#include "engine/Renderers.h"
#include "profile/Config.h"

namespace orchard {

namespace {

engine::Color Tinted(engine::Color c, engine::Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label) label->text = text;
}

void Show(engine::Label* label, bool shown) {
    if (label) label->gameObject().SetActive(shown);
}

}  // namespace

const char* ModeName(int mode, bool chinese) {
    switch (mode) {
        case 1: return chinese ? "休闲模式" : "Easy Mode";
        case 2: return chinese ? "经典模式" : "Normal Mode";
        case 3: return chinese ? "挑战模式" : "Hard Mode";
        default: return "";
    }
}

void ModeBanner::Awake() {
    if (ModeLabel) modeColour_ = ModeLabel->color;
    if (ModeLabelShadow) modeShadowColour_ = ModeLabelShadow->color;
}

void ModeBanner::UpdateMode() {
    const bool chinese = Config::Of(engine()).IsChinese();
    if (Mode >= 1 && Mode <= 3) {
        SetText(ModeLabel, ModeName(Mode, chinese));
        SetText(ModeLabelShadow, ModeName(Mode, chinese));
    }
    const std::string score = std::string(chinese ? "分数:" : "Score: ") + std::to_string(Score);
    SetText(ScoreLabel, score);
    SetText(ScoreLabelShadow, score);
    SetText(StarLabel, std::to_string(Star) + "/300");

    if (LockSprite) LockSprite->SetActive(Locked);
    Show(ScoreLabel.get(), !Locked);
    Show(ScoreLabelShadow.get(), !Locked);
    Show(StarLabel.get(), !Locked);

    const engine::Color tint = Locked ? kLockedTint : engine::Color::White();
    if (BackSprite) BackSprite->color = tint;
    if (ModeLabel) ModeLabel->color = Tinted(modeColour_, tint);
    if (ModeLabelShadow) ModeLabelShadow->color = Tinted(modeShadowColour_, tint);
}

}  // namespace orchard
