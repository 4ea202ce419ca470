#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Random.h"
#include "link/LevelData.h"
#include "link/ShiftWalks.h"
#include "link/Slot.h"

namespace orchard {

class BoardView;

// Where the player's selection lives. The play controller owns it; the board reads it and
// moves it along when a shift carries the selected fruit elsewhere.
class Selection {
public:
    virtual ~Selection() = default;
    virtual Slot* Selected() const = 0;
    virtual void SetSelected(Slot* slot) = 0;
    // A shift has ended with a fruit still selected: the marker goes to its cell.
    virtual void PlaceMarker(const Slot& /*slot*/) {}
};

// The simplest selection: a slot and nothing on the screen.
class PlainSelection : public Selection {
public:
    Slot* Selected() const override { return slot_; }
    void SetSelected(Slot* slot) override { slot_ = slot; }

private:
    Slot* slot_ = nullptr;
};

// A path between two linkable fruits: straight (1 step), one bend (2) or two (3). With two
// bends the first corner lies next to `from`, the second next to `to`; with one, the first is
// the bend. Corners may lie just outside the grid.
struct LinkPath {
    GridCell from;
    GridCell to;
    int steps = 0;
    GridCell corner1;
    GridCell corner2;
};

// What a link did: the path the light follows and whether the board is clear.
struct LinkPlan {
    LinkPath path;
    bool cleared = false;
};

// The fruit-link board of one level attempt: the deal, the link rules, hint, shuffle and bomb,
// and the shift after each link. Plain rules over plain slots, drawing from the random source
// it is given; what it does is shown by a BoardView, when it has one.
class Map {
public:
    // The deal works on a table of this many entries, the shuffle on a table of 200.
    static constexpr int kDealLimit = 256;
    static constexpr int kShuffleLimit = 200;
    // DoMove shuffles at most this many times looking for a linkable pair.
    static constexpr int kMaxShuffles = 100;
    static constexpr float kArtPitch = 192;

    explicit Map(engine::Random& random, LevelData& data, BoardView* view = nullptr);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    std::vector<Slot> Slots;
    std::vector<Slot> SlotsAdd;
    std::int32_t TotalWait = 0;
    std::int32_t TotalBlocks = 0;
    std::int32_t RemainingWait = 0;
    std::int32_t linkSteps = 0;
    std::int32_t hotPoint1x = 0;
    std::int32_t hotPoint1y = 0;
    std::int32_t hotPoint2x = 0;
    std::int32_t hotPoint2y = 0;
    // Fruits on the grid still to be removed; stakes are not counted.
    std::int32_t remainingBlocks = 0;
    Slot* lastLink1 = nullptr;
    Slot* lastLink2 = nullptr;

    // The player's selection; none while nobody plays by touch (tests, the bot).
    Selection* selection = nullptr;

    void InitMap();
    void InitSeg();
    void InitFruits();

    Slot* GetSlot(int xIndex, int yIndex);
    const Slot* GetSlot(int xIndex, int yIndex) const;

    bool canLink(const Slot& x, const Slot& y);
    bool canLink(int x1, int y1, int x2, int y2);
    bool canLinkOne(int x1, int y1, int x2, int y2) const;
    bool canLinkTwo(int x1, int y1, int x2, int y2);
    bool canLinkThree(int x1, int y1, int x2, int y2);
    // A linkable pair and its path, or nothing. The two-fruits shortcut answers with the two
    // fruits left and no steps.
    std::optional<LinkPath> FindCanLink();
    // The path the last canLink found between these cells.
    LinkPath LastPath(const Slot& from, const Slot& to) const;
    // Links two fruits the player chose (canLink said yes): both cells empty, two fewer left.
    LinkPlan Link(Slot& tapped, Slot& other);
    // One frozen fruit thaws (the first by columns) while the frozen share is above the
    // level's; the cell thawed, or none.
    Slot* ThawIfDue();
    // The first frozen fruit by columns thaws, due or not; the cell, or none.
    Slot* ThawOne();
    // Frozen fruits not yet thawed, as the thaw counts them.
    std::int32_t nIce = 0;
    void DoHint();
    void DoRefresh();
    // A paid shuffle: DoRefresh, then again (up to kMaxShuffles more times) while no pair is
    // linkable. How many more shuffles it took.
    int RefreshUntilLinkable();
    void DoBomb(Slot& sin);

    // The shift after a link or bomb, its shuffles included. The selection follows its fruit.
    void DoMove();
    // False once the board is gone: a routine waiting to shift holds this.
    std::shared_ptr<const bool> Alive() const { return alive_; }
    void MoveSlot(Slot& s, Slot& s_d, float dt, Slot* via);

    // What the last DoMove did: how many times it shuffled, whether it ran out of shuffles
    // with no pair, and why its shift was stopped (empty when it ran).
    int lastShuffles = 0;
    bool lastMoveStuck = false;
    std::string lastShiftError;
    // How many special cells the deal asked for but could not place (the level is unsound).
    int missingSpecials = 0;

    // The two occupied grid slots when exactly two are left, for the two-fruits shortcut.
    bool FindLastTwo(Slot*& first, Slot*& second);

    LevelData& data() const { return data_; }
    engine::Random& random() const { return random_; }
    BoardView* view() const { return view_; }
    float CellScale() const { return data_.FruitSize / kArtPitch; }
    int XMax() const { return data_.XMax; }
    int YMax() const { return data_.YMax; }

private:
    bool free(int x, int y) const;
    int PickSpecials(int wanted, std::int32_t mark, int eligible);
    void Shift();
    void PackLines();
    void AddWaiting(Slot& cell, bool grow);
    bool HasWaiting() const { return RemainingWait > 0; }
    void FillInOrder();
    void FillSequence();
    void DropIntoColumns(int count);
    void AddAtRandomCells(int count);
    void EnsureLinkable();
    void ShuffleContents();

    engine::Random& random_;
    BoardView* view_ = nullptr;
    // Read by a running Move routine after its wait: the board may have gone meanwhile.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    LevelData& data_;
    bool lastFindWasShortcut_ = false;
    // Tables the pair search reuses from call to call.
    struct SearchScratch {
        std::vector<std::uint8_t> blocked;
        std::vector<int> start, fill, byKind;
    } search_;
};

}  // namespace orchard
