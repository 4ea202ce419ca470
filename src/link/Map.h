#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "link/LevelData.h"
#include "link/Slot.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace orchard {

class FruitItem;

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

// The fruit-link board of one level attempt: the deal, the link rules, hint, shuffle and bomb,
// and the shift after each link. It works on plain slots and tells the scene objects what to
// show through tweens and animators, so that it runs the same headless.
class Map {
public:
    // The deal works on a table of this many entries, the shuffle on a table of 200.
    static constexpr int kDealLimit = 256;
    static constexpr int kShuffleLimit = 200;
    // DoMove shuffles at most this many times looking for a linkable pair.
    static constexpr int kMaxShuffles = 100;
    static constexpr float kArtPitch = 192;

    explicit Map(engine::Engine& engine, LevelData& data = LevelData::Shared());
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // The board of the current attempt: the one constructed last.
    static Map* Instance;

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
    bool FindCanLink();
    void DoHint();
    void DoRefresh();
    void DoBomb(Slot& sin);

    // Waits 0.4 s, shifts, then puts the selection marker where the selected fruit went.
    // Started by the play controller as one of its routines, once per link or bomb.
    engine::Routine Move();
    void DoMove();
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
    engine::Engine& engine() const { return engine_; }
    float CellScale() const { return data_.FruitSize / kArtPitch; }
    int XMax() const { return data_.XMax; }
    int YMax() const { return data_.YMax; }

private:
    bool free(int x, int y) const;
    int PickSpecials(int wanted, std::int32_t mark, int eligible);
    engine::GameObject* CreateFruitObject(Slot& slot, engine::GameObject* fruitBack);
    void Shift();
    void PackLines();
    void AddWaiting(Slot& cell, bool grow);
    bool HasWaiting() const { return RemainingWait > 0; }
    void FillInOrder();
    void FillSequence();
    void DropIntoColumns(int count);
    void AddAtRandomCells(int count);
    void EnsureLinkable();
    std::vector<FruitItem*> FruitsOnGrid() const;
    void ShuffleContents();
    void SendFruitsHome(const std::vector<FruitItem*>& before);

    engine::Engine& engine_;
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

// "fruit" templates carry two digits at least: kind 3 is "Prefabs/FruitItem03".
std::string FruitTemplateName(int kind);
inline constexpr int kMaxFruitKind = 99;

}  // namespace orchard
