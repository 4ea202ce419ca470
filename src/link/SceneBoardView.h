#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "link/BoardView.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace orchard {

class FruitItem;
class Map;
struct LinkPath;
struct Slot;

// The board shown on a scene: the tile and fruit templates, their tweens and animator states.
// It plays what the board did and decides nothing.
class SceneBoardView : public BoardView {
public:
    explicit SceneBoardView(engine::Engine& engine) : engine_(engine) {}

    void TilesDealt(Map& board) override;
    void FruitsDealt(Map& board) override;
    void Hinted(const Slot& first, const Slot& second) override;
    void ShuffleBegins(const Map& board) override;
    void ShuffleEnded(Map& board) override;
    void Linked(const Map& board, const LinkPlan& plan, Slot& tapped, Slot& other) override;
    void Thawed(Slot& cell) override;
    void Bombed(Slot& cell) override;
    void Moved(const Slot& from, Slot& to, float seconds, const Slot* via) override;
    void Entering(const Map& board, Slot& waiting, const Slot& cell, bool grow) override;
    void Warning(const std::string& text) override;
    void Error(const std::string& text) override;

    // What play shows of the board beside its moves.
    // A lost level: the tiles go and every fruit falls off the screen.
    void FallOff(Map& board);
    // The pause: the fruits fly about and hide once there, while `stillPaused` says so.
    void Scatter(Map& board, std::function<bool()> stillPaused);
    // Play goes on: the fruits come back to their cells.
    void Gather(Map& board);
    // A fruit smiles at the player.
    void Smile(const Slot& cell);

private:
    engine::GameObject* CreateFruitObject(const Map& board, Slot& slot, engine::GameObject* fruitBack);
    void RunLinkEffect(const Map& board, const LinkPath& path, const Slot& from, const Slot& to);

    engine::Engine& engine_;
    // The fruit of each grid cell when a shuffle began.
    std::vector<FruitItem*> before_;
};

// Waits 0.4 s, shifts, then puts the selection marker where the selected fruit went. Started
// by the play controller as one of its routines, once per link or bomb; nothing happens when
// the board has gone meanwhile.
engine::Routine ShiftAfterWait(Map& board);

// "fruit" templates carry two digits at least: kind 3 is "Prefabs/FruitItem03".
std::string FruitTemplateName(int kind);

}  // namespace orchard
