/*
 * Counts quick links into chains and turns a closed chain into coins. Close raises chain_, so a
 * delayed reward count that still holds the old number no longer matches and pays nothing.
 */
#include "link/ComboChain.h"

#include "engine/Math.h"

namespace orchard {

namespace {

ComboPayout PayoutOf(int length) { return {length, length >= 2 ? length - 1 : 0}; }

}  // namespace

bool ComboChain::Link(double now, ComboPayout& closed) {
    const bool quick = now - LastTime < comboThreshold;
    if (quick) {
        // A chain's first link leaves nCombo at 0, so the second counts both: 0 becomes 1, then 2.
        if (nCombo == 0) nCombo = 1;
        nCombo = engine::SaturatingAdd(nCombo, 1);
        isCombo = true;
    } else {
        closed = Close();
    }
    LastTime = now;
    return quick;
}

ComboPayout ComboChain::Close() {
    const ComboPayout payout = PayoutOf(nCombo);
    isCombo = false;
    TotalCombo = engine::SaturatingAdd(TotalCombo, nCombo);
    nCombo = 0;
    lastCombo = 0;
    ++chain_;
    return payout;
}

bool ComboChain::Claim(int chain) {
    if (!Counts(chain)) return false;
    lastCombo = nCombo;
    isCountingCombo = true;
    return true;
}

std::optional<ComboPayout> ComboChain::Settle(int chain) {
    // A count claimed at 2 that now finds 3 ends here and leaves the chain open.
    if (!Counts(chain) || nCombo != lastCombo || nCombo < 2) {
        isCountingCombo = false;
        return std::nullopt;
    }
    const ComboPayout payout = Close();
    // The next link starts a new chain however soon it comes.
    LastTime = kNoLink;
    return payout;
}

}  // namespace orchard
