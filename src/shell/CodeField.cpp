#include "shell/CodeField.h"

#include "engine/Engine.h"
#include "engine/Renderers.h"

namespace orchard {

void CodeField::Update() {
    auto* label = gameObject().GetComponent<engine::Label>();
    if (!label || !PressesReachMe()) return;  // a native dialog or an overlay has the keyboard
    const auto& in = input();
    if (in.GetKeyDown(engine::Key::Backspace) && !label->text.empty()) label->text.pop_back();
    // Codes are plain letters and digits; anything else typed (a layout's accents, controls) is dropped.
    for (char c : in.typedText())
        if (c > ' ' && c < 127 && label->text.size() < kMostCharacters) label->text += c;
}

void CodeField::Clear() {
    if (auto* label = gameObject().GetComponent<engine::Label>()) label->text.clear();
}

}  // namespace orchard
