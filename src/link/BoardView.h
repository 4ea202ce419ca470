#pragma once

#include <string>

namespace orchard {

class Map;
struct LinkPlan;
struct Slot;

// What the board shows of its moves. The board decides and calls these as it goes; a view
// plays them on the scene's objects and decides nothing. Every call has a default that shows
// nothing, so the board plays alone (the rules' tests, the level tool and its bot).
class BoardView {
public:
    virtual ~BoardView() = default;
    // A new deal: the tiles under the cells, then the fruits falling onto them.
    virtual void TilesDealt(Map& /*board*/) {}
    virtual void FruitsDealt(Map& /*board*/) {}
    // The pair the hint found.
    virtual void Hinted(const Slot& /*first*/, const Slot& /*second*/) {}
    // A shuffle begins and ends; between them the board swaps the contents of its cells.
    virtual void ShuffleBegins(const Map& /*board*/) {}
    virtual void ShuffleEnded(Map& /*board*/) {}
    // Two fruits were linked along the plan's path; their cells are empty already.
    virtual void Linked(const Map& /*board*/, const LinkPlan& /*plan*/, Slot& /*tapped*/, Slot& /*other*/) {}
    // The frozen fruit of `cell` thawed.
    virtual void Thawed(Slot& /*cell*/) {}
    // A bombed fruit vanishes; its cell is empty already.
    virtual void Bombed(Slot& /*cell*/) {}
    // The contents of `from` moved to `to` (the cell `via` is the corner of a bent walk).
    virtual void Moved(const Slot& /*from*/, Slot& /*to*/, float /*seconds*/, const Slot* /*via*/) {}
    // A waiting fruit is about to move onto `cell`, growing there or falling in.
    virtual void Entering(const Map& /*board*/, Slot& /*waiting*/, const Slot& /*cell*/, bool /*grow*/) {}
    // Faults the board met and went past: an unsound level, a shift that could not run.
    virtual void Warning(const std::string& /*text*/) {}
    virtual void Error(const std::string& /*text*/) {}
};

}  // namespace orchard
