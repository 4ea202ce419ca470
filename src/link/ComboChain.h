#pragma once

#include <optional>

namespace orchard {

// What a closed chain pays: n - 1 coins for a chain of n links, nothing below two.
struct ComboPayout {
    int length = 0;
    int coins = 0;
};

// The combo chains of one level attempt, apart from the scene that shows them. Links that follow
// each other within comboThreshold seconds of game time form a chain. A chain closes, and pays
// once, when a slow link ends it, when the level is won, or when a reward count has waited
// comboThreshold + 0.1 s without a link extending it.
class ComboChain {
public:
    // Game time of "no link yet": the first link never extends a chain.
    static constexpr double kNoLink = -1e9;

    float comboThreshold = 2;
    double LastTime = kNoLink;
    int nCombo = 0;
    bool isCombo = false;
    // The chain's length when its reward count began.
    int lastCombo = 0;
    bool isCountingCombo = false;
    // Links of every closed chain of the attempt.
    int TotalCombo = 0;

    // A link at game time `now`: true when it extends the chain (a second quick link makes
    // nCombo 2); otherwise it closes the chain it followed, whose payout comes back in `closed`.
    bool Link(double now, ComboPayout& closed);
    // Closes the running chain (a slow link, the level won) and tells what it pays.
    ComboPayout Close();

    // A reward count is started by each link that extends a chain and holds the chain it counts
    // for: once that chain has closed the count has nothing left to pay.
    int chain() const { return chain_; }
    bool Counts(int chain) const { return chain == chain_; }
    // The count takes its turn: false when its chain closed meanwhile.
    bool Claim(int chain);
    // After the count's wait: the chain closes and pays when no link extended it; otherwise the
    // count ends unpaid, and the reward of the longer chain pays.
    std::optional<ComboPayout> Settle(int chain);
    // The paid count's coins have reached the counter: the next count may begin.
    void Release() { isCountingCombo = false; }

private:
    int chain_ = 0;
};

}  // namespace orchard
