#include "kit/CodeField.h"

#include "engine/Engine.h"
#include "engine/Renderers.h"

namespace orchard {

void CodeField::Start() {
    auto* label = gameObject().GetComponent<engine::Label>();
    if (!label) return;
    engine::GameObject& caret = engine().CreateObject("CodeCaret", &gameObject());
    auto& bar = caret.AddComponent<engine::Label>("|", label->size, label->color, label->order);
    bar.bold = true;
    caret_ = &caret;
    PlaceCaret();
}

// After the centred text: its width as the notices reckon it (a little over half the line
// height a character), which is close enough for a caret.
void CodeField::PlaceCaret() {
    auto* label = gameObject().GetComponent<engine::Label>();
    engine::GameObject* caret = caret_.get();
    if (!label || !caret) return;
    const float width = static_cast<float>(label->text.size()) * 0.5f * label->size;
    caret->localPosition = {width / 2 + 0.08f * label->size, 0.03f};
}

void CodeField::Update() {
    auto* label = gameObject().GetComponent<engine::Label>();
    if (!label || !PressesReachMe()) return;  // a native dialog or an overlay has the keyboard
    const auto& in = input();
    if (in.GetKeyDown(engine::Key::Backspace) && !label->text.empty()) label->text.pop_back();
    // Codes are plain letters and digits; anything else typed (a layout's accents, controls) is dropped.
    for (char c : in.typedText())
        if (c > ' ' && c < 127 && label->text.size() < kMostCharacters) label->text += c;
    PlaceCaret();
}

void CodeField::Clear() {
    if (auto* label = gameObject().GetComponent<engine::Label>()) label->text.clear();
    PlaceCaret();
}

}  // namespace orchard
