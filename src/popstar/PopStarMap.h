#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "popstar/PopStarItem.h"
#include "popstar/PopStarRules.h"

namespace engine {
class Engine;
class Label;
}  // namespace engine

namespace orchard::popstar {

class PopStarMap;

// What the board needs of the game that shows it: two sounds, the bonus label, the point the
// flying scores go to, the running score and the end of the level.
class PopStarHost {
public:
    enum class Sound { Pop, Landing };

    virtual ~PopStarHost() = default;
    // Plays the sound when sound is on.
    virtual void PlayBoardSound(Sound sound) = 0;
    // A label on its own object, which has the animations "ScoreIdle" and "ScoreShowBonus".
    virtual engine::Label* BonusLabel() = 0;
    virtual engine::Vec2 ScoreTarget() const = 0;
    // Shows `score` more on the running score after `delay` seconds.
    virtual void AddScore(int score, double delay) = 0;
    // No group is left and the end sequence with its bonus is over.
    virtual void LevelDone() = 0;
    // A pop sequence is over and a group is left: the board stands until the next pop.
    virtual void MoveDone() {}
};

// Where the slots stand in the world; the game changes it for the screen's shape, and every
// board of the game reads it when it places a star.
struct PopStarGeometry {
    float delta = 1.08f;  // between slot centres
    float xOffset = -4.86f;  // the centre of slot (0, 0)
    float yOffset = 2.5f;
};

// A place on the board and the star object that stands there, if any.
struct PopStarSlot {
    static constexpr std::array<const char*, kColours> FXList = {"StarBlue", "StarGreen", "StarPurple", "StarRed",
                                                                 "StarYellow"};

    int xIndex = 0;
    int yIndex = 0;
    engine::Ref<engine::GameObject> Star;
    engine::Ref<PopStarItem> StarItem;

    // Whether the star here shows its selection frame.
    bool isSelected() const;
    void SetSelected(bool selected);
    engine::Vec2 GetPosition() const;
    // Removes the star of colour `colour`: with `index` 0 or more it is the index-th of its
    // group and its score flies to the running score; -1 pops it without points.
    void Pop(int index, int colour);

private:
    friend class PopStarMap;
    PopStarMap* map_ = nullptr;
};

// One level's board as the player sees it: a star object in each slot, which plays what the
// game's moves planned (the selection, the pop with its flying scores, the fall, the shift,
// the end of the level with its bonus) through templates, animators and tweens.
class PopStarMap {
public:
    static constexpr int xMax = kColumns;
    static constexpr int yMax = kRows;

    PopStarMap(engine::Engine& engine, PopStarHost& host, const PopStarGeometry& geometry);
    PopStarMap(const PopStarMap&) = delete;
    PopStarMap& operator=(const PopStarMap&) = delete;

    std::array<PopStarSlot, kSlots> slots;
    int TotalBlocks = kSlots;
    bool SpeedUp = false;
    bool isPoping = false;

    PopStarSlot& GetSlot(int x) { return slots[static_cast<std::size_t>(x)]; }
    PopStarSlot& GetSlot(int ix, int iy) { return GetSlot(ix + iy * xMax); }

    // A star object from "Prefabs/PopStar/Star1" for every slot, named "star(x,y)" under
    // `parent`, starting above the screen: in its slot at once, or flying in row by row.
    void MakeStars(const Board& board, engine::GameObject* parent, float scale, bool flyIn);
    // Shows the frames of the selected stars, each newly framed star playing "StarSelect".
    void ShowSelection(const Mask& selected);
    // Plays a pop, then the end of the level when there is one; the game starts it as one of
    // its routines.
    engine::Routine DoPop(PopPlan plan, std::optional<LevelEndPlan> end = std::nullopt);
    // The end of the level: blink, pop what is left, show and add the bonus, then LevelDone.
    engine::Routine DoLevelEnd(LevelEndPlan plan);
    void MoveSlot(PopStarSlot& s, PopStarSlot& s_d, bool up);

    engine::Engine& engine() const { return engine_; }
    PopStarHost& host() const { return host_; }
    const PopStarGeometry& geometry() const { return geometry_; }

private:
    void Make(const std::vector<StarMove>& moves, bool up);

    engine::Engine& engine_;
    PopStarHost& host_;
    const PopStarGeometry& geometry_;
};

}  // namespace orchard::popstar
