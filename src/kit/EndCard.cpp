/*
 * Decides which button of an end card the player's input presses. Read gathers the presses that
 * reach a behaviour and hands them to Answer, which ranks them: back key, then confirm, then tap.
 * An answer does not close the card; it goes on answering until Close is called.
 */
#include "kit/EndCard.h"

#include "engine/Behaviour.h"
#include "engine/Clock.h"
#include "engine/Input.h"

namespace orchard {

void EndCard::Open(const engine::Clock& clock) {
    open_ = true;
    openedAt_ = clock.time;
    openedFrame_ = clock.frameCount;
}

bool EndCard::settling(const engine::Clock& clock) const {
    // The frame test holds even with `settleSeconds` at 0. With 0.3 and a card opened at 10.0, a
    // press at 10.2 is ignored and one at 10.4 counts.
    return open_ && (clock.frameCount == openedFrame_ || clock.time - openedAt_ < buttons_.settleSeconds);
}

CardAnswer EndCard::Answer(const CardPresses& presses, const engine::Clock& clock) const {
    if (!open_ || settling(clock)) return CardAnswer::None;
    if (presses.back) return CardAnswer::Other;
    if (presses.confirm) return CardAnswer::Default;
    if (!presses.tapped) return CardAnswer::None;
    if (*presses.tapped == buttons_.defaultButton) return CardAnswer::Default;
    // A press on no object has the name "", which would match the empty name of a card without
    // another button.
    if (!buttons_.otherButton.empty() && *presses.tapped == buttons_.otherButton) return CardAnswer::Other;
    return buttons_.anywhere ? CardAnswer::Default : CardAnswer::None;
}

CardAnswer EndCard::Read(const engine::Behaviour& reader) const {
    if (!open_) return CardAnswer::None;
    CardPresses presses;
    if (auto tap = reader.TapThisFrame()) presses.tapped = tap->name;
    if (reader.PressesReachMe()) {
        const engine::Input& in = reader.input();
        presses.confirm = in.GetKeyDown(engine::Key::Return) || in.GetKeyDown(engine::Key::Space);
    }
    presses.back = reader.BackPressed();
    return Answer(presses, reader.time());
}

}  // namespace orchard
