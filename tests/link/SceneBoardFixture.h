#pragma once

// View-test fixtures: the board on a headless scene, with the objects that show its cells.

#include <string_view>
#include <utility>

#include "BoardFixture.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "link/FruitItem.h"
#include "link/SceneBoardView.h"
#include "link/StateNames.h"
#include "scenes/Scenes.h"

namespace orchard::testing {

inline engine::Engine::Options SeededOptions(std::uint64_t seed) {
    engine::Engine::Options options;
    options.seed = seed;
    return options;
}

// The board on a headless scene: every occupied cell has a fruit and a tile object that play
// the board's states, so that a test sees what the view showed.
class BoardFixture {
public:
    explicit BoardFixture(std::string_view picture, std::string_view waiting = "", std::uint64_t seed = 1,
                          MoveType move = MoveType::None)
        : engine(SeededOptions(seed)), view(engine), map(engine.random(), data, &view) {
        DrawOnto(map, data, picture, waiting, move);
        for (Slot& s : map.Slots) AttachObjects(s);
        for (Slot& w : map.SlotsAdd) AttachObjects(w);
    }

    std::string Draw() const { return DrawOf(map, data); }

    // Lets every tween and delayed destruction finish.
    void Settle(double seconds = 2) {
        for (int i = 0; i < static_cast<int>(seconds / 0.05); ++i) engine.Step(0.05);
    }

    // True when every occupied slot's fruit and tile objects stand on its cell.
    bool ObjectsOnTheirCells() const {
        for (const Slot& s : map.Slots) {
            if (!s.occupied()) continue;
            if (!s.Fruit || !s.Seg) return false;
            if (engine::Distance(s.Fruit->gameObject().WorldPosition(), s.Position) > 1e-3f) return false;
            if (engine::Distance(s.Seg->WorldPosition(), s.Position) > 1e-3f) return false;
        }
        return true;
    }

    // Whether the fruit of cell (x, y) played the animator state `state`.
    bool FruitPlayed(int x, int y, std::string_view state) const {
        return map.GetSlot(x, y)->Fruit->gameObject().GetComponent<engine::Animator>()->HasPlayed(state);
    }

    engine::Engine engine;
    LevelData data;
    SceneBoardView view;
    Map map;

private:
    // The states the rules play, doing nothing, so that the fixture sees what was played.
    template <class Names>
    static void AddStates(engine::Animator& animator, const Names& names) {
        for (std::string_view name : names) animator.AddState({std::string(name), 0.1, false, nullptr, ""});
    }

    void AttachObjects(Slot& s) {
        if (!s.occupied()) return;
        auto& fruit = engine.CreateObject("fruit");
        fruit.SetWorldPosition(s.Position);
        AddStates(fruit.AddComponent<engine::Animator>(), kFruitStates);
        s.Fruit = &fruit.AddComponent<FruitItem>();
        auto& seg = engine.CreateObject("seg");
        seg.SetWorldPosition(s.Position);
        AddStates(seg.AddComponent<engine::Animator>(), kTileStates);
        s.Seg = &seg;
    }
};

// A level dealt on a headless scene with the game's own templates.
struct Dealt {
    explicit Dealt(LevelData level, std::uint64_t seed = 1)
        : engine(SeededOptions(seed)), data(std::move(level)), view(engine), map(engine.random(), data, &view) {
        RegisterFruitLinkPrefabs(engine);
        engine.CreateObject("FruitBack");
        map.InitMap();
    }
    int Count(std::int32_t mark) const { return CountMarked(map, mark); }

    engine::Engine engine;
    LevelData data;
    SceneBoardView view;
    Map map;
};

}  // namespace orchard::testing
