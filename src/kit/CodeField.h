#pragma once

#include <cstddef>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"

namespace orchard {

// The gift panel's text field, on the label "LabelCode": while it is shown, what the player
// types on the keyboard goes into the label, and Backspace takes the last character away. A
// caret ("CodeCaret", a child) stands after the text, so that the field reads as one to type in.
class CodeField : public engine::Behaviour {
public:
    static constexpr std::size_t kMostCharacters = 32;

    void Start() override;
    void Update() override;
    void Clear();

private:
    void PlaceCaret();
    engine::Ref<engine::GameObject> caret_;
};

}  // namespace orchard
