#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace engine {
class Behaviour;
struct Clock;
}  // namespace engine

namespace orchard {

// What the player asked of an end card in this frame.
enum class CardAnswer { None, Default, Other };

// This frame's presses, as an end card reads them.
struct CardPresses {
    std::optional<std::string> tapped;  // the tapped object's name ("" for a press on no object)
    bool confirm = false;               // Return or Space went down
    bool back = false;                  // the back key (Escape) went down
};

// The card a game shows when it ends (won, lost): it stays, whatever time passes, until the
// player acts. Return or Space press its default button, the back key its other one. A press in
// its first moment (the frame it came up in, and `settleSeconds` of game time) was aimed at the
// board under it, a last swipe or tap, and is not taken for the card.
class EndCard {
public:
    static constexpr double kSettleSeconds = 0.3;

    struct Buttons {
        std::string defaultButton;  // e.g. "Restart"
        std::string otherButton;    // e.g. "Back"; empty when the card has none
        bool anywhere = false;      // a tap anywhere else presses the default button too
        double settleSeconds = kSettleSeconds;
    };

    EndCard() = default;
    explicit EndCard(Buttons buttons) : buttons_(std::move(buttons)) {}

    void Open(const engine::Clock& clock);
    void Close() { open_ = false; }
    bool open() const { return open_; }
    // Open, and still in its first moment: no press is the player's answer yet.
    bool settling(const engine::Clock& clock) const;

    // The answer of `presses` at `clock`'s moment; None while the card is closed or settling,
    // and for a tap on something that is none of its buttons.
    CardAnswer Answer(const CardPresses& presses, const engine::Clock& clock) const;
    // The same for what reaches `reader`'s scene this frame (no keys or taps under an overlay).
    CardAnswer Read(const engine::Behaviour& reader) const;

private:
    Buttons buttons_;
    bool open_ = false;
    double openedAt_ = 0;
    std::int64_t openedFrame_ = -1;
};

}  // namespace orchard
