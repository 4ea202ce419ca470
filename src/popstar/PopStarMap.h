#pragma once

#include <array>
#include <string>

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
    // Adds `score` to the running score after `delay` seconds.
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

struct PopStarSlot {
    static constexpr std::array<const char*, kColours> FXList = {"StarBlue", "StarGreen", "StarPurple", "StarRed",
                                                                 "StarYellow"};

    int xIndex = 0;
    int yIndex = 0;
    int state = 0;  // 0 empty, 1 to 5 a colour
    engine::Ref<engine::GameObject> Star;
    engine::Ref<PopStarItem> StarItem;

    // False for an empty slot or one without a star object; otherwise whether its frame shows.
    bool isSelected() const;
    void SetSelected(bool selected);
    engine::Vec2 GetPosition() const;
    // Removes the star: with `index` 0 or more it is the index-th of its group and scores;
    // -1 pops it without points.
    void Pop(int index);

private:
    friend class PopStarMap;
    PopStarMap* map_ = nullptr;
};

// One level's board: the stars, the selection, the timed pop sequence with its scores, the
// fall and the left shift, and the end of the level with its bonus. It works on its slots and
// tells the star objects what to show through animators and tweens, so it runs headless alike.
class PopStarMap {
public:
    static constexpr int xMax = kColumns;
    static constexpr int yMax = kRows;

    // Fills the board with random colours and draws the sweep order.
    PopStarMap(engine::Engine& engine, PopStarHost& host, const PopStarGeometry& geometry);
    PopStarMap(const PopStarMap&) = delete;
    PopStarMap& operator=(const PopStarMap&) = delete;

    std::array<PopStarSlot, kSlots> slots;
    int TotalBlocks = 0;
    std::array<int, kSlots> randomIndex{};
    int SelectedNumber = 0;
    bool SpeedUp = false;
    bool isPoping = false;

    PopStarSlot& GetSlot(int x) { return slots[static_cast<std::size_t>(x)]; }
    PopStarSlot& GetSlot(int ix, int iy) { return GetSlot(ix + iy * xMax); }

    void Select(PopStarSlot& s);
    int Expand(int state);
    void CalculateSelectedNumber();
    // The pop sequence; the game starts it as one of its routines.
    engine::Routine DoPop();
    // The end of the level: blink, pop what is left, show and add the bonus, then LevelDone.
    engine::Routine DoLevelEnd();
    bool DoMoveDown();
    bool DoMoveLeft();
    void MoveSlot(PopStarSlot& s, PopStarSlot& s_d, bool up);
    bool CheckCanContinue() const;

    Board States() const;
    // Puts colours in the slots, as a restored game does before its stars are made.
    void SetStates(const Board& board);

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
