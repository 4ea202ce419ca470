#pragma once

#include <cstddef>

#include "engine/Behaviour.h"

namespace orchard {

// The gift panel's text field, on the label "LabelCode": while it is shown, what the player
// types on the keyboard goes into the label, and Backspace takes the last character away.
class CodeField : public engine::Behaviour {
public:
    static constexpr std::size_t kMostCharacters = 32;

    void Update() override;
    void Clear();
};

}  // namespace orchard
