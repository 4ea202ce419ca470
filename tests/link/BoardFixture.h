#pragma once

// Boards drawn as text for the link and shift tests: top row first, one token a cell.
//   .   an empty cell           #   no cell (code 0)
//   3   a fruit of kind 3       S   a stake
//   a suffix g, i or h marks grass, ice or a hidden fruit: "3i" is a frozen 3.
// Cell (x, y) sits at world (x, y), so a slot's Position is its cell.

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "link/FruitItem.h"
#include "link/StateNames.h"
#include "link/LevelData.h"
#include "link/Map.h"
#include "link/SceneBoardView.h"

namespace orchard::testing {

struct CellToken {
    std::int32_t code = 1;
    std::int32_t status = 0;
    std::int32_t mark = 0;
};

inline CellToken ParseToken(std::string_view t) {
    CellToken c;
    if (t == "#") return {0, 0, 0};
    if (t == ".") return c;
    if (t.back() == 'g' || t.back() == 'i' || t.back() == 'h') {
        c.mark = t.back() == 'g' ? Slot::kGrass : t.back() == 'i' ? Slot::kIce : Slot::kHidden;
        t.remove_suffix(1);
    }
    c.status = t == "S" ? Slot::kStake : std::stoi(std::string(t));
    return c;
}

inline std::string TokenOf(const Slot& s, std::int32_t code) {
    if (!s.occupied()) return code == 0 ? "#" : ".";
    std::string t = s.isStake() ? "S" : std::to_string(s.status);
    if (s.isSpecial == Slot::kGrass) t += "g";
    if (s.isSpecial == Slot::kIce) t += "i";
    if (s.isSpecial == Slot::kHidden) t += "h";
    return t;
}

// Fills `map` and `data` with the board drawn in `picture`; `waiting` lists the waiting
// fruits in the order they enter, e.g. "5 6 S".
inline void DrawOnto(Map& map, LevelData& data, std::string_view picture, std::string_view waiting, MoveType move) {
    std::vector<std::vector<CellToken>> rows;
    std::istringstream lines{std::string(picture)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<CellToken> row;
        for (std::string w; words >> w;) row.push_back(ParseToken(w));
        if (!row.empty()) rows.push_back(row);
    }
    std::reverse(rows.begin(), rows.end());  // row 0 is drawn last
    data.XMax = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    data.YMax = static_cast<int>(rows.size());
    data.FruitSize = Map::kArtPitch;
    data.MoveType = move;
    data.MapType.assign(static_cast<std::size_t>(data.XMax * data.YMax), 1);
    std::vector<CellToken> wait;
    std::istringstream words{std::string(waiting)};
    for (std::string w; words >> w;) wait.push_back(ParseToken(w));
    data.AddNumber = static_cast<int>(wait.size());

    map.Slots.assign(data.MapType.size(), Slot{});
    map.SlotsAdd.assign(wait.size(), Slot{});
    int stakes = 0;
    for (int y = 0; y < data.YMax; ++y)
        for (int x = 0; x < data.XMax; ++x) {
            const CellToken& c = rows[static_cast<std::size_t>(y)].at(static_cast<std::size_t>(x));
            Slot& s = *map.GetSlot(x, y);
            s.X = x;
            s.Y = y;
            s.Position = {static_cast<float>(x), static_cast<float>(y)};
            s.status = c.status;
            s.isSpecial = c.mark;
            data.MapType[static_cast<std::size_t>(x + y * data.XMax)] = c.code;
            if (s.isStake()) ++stakes;
            if (s.occupied() && !s.isStake()) ++map.remainingBlocks;
        }
    for (std::size_t i = 0; i < wait.size(); ++i) {
        Slot& w = map.SlotsAdd[i];
        w.Position = {-10, 12};
        w.status = wait[i].status;
        if (w.isStake()) ++stakes;
    }
    data.StakeNumber = stakes;
    map.TotalBlocks = static_cast<int>(std::count(data.MapType.begin(), data.MapType.end(), 1));
    map.TotalWait = map.RemainingWait = data.AddNumber;
    map.nIce = data.IceNumber;
}

// The board drawn back in the same notation.
inline std::string DrawOf(const Map& map, const LevelData& data) {
    std::string out;
    for (int y = data.YMax - 1; y >= 0; --y) {
        for (int x = 0; x < data.XMax; ++x) {
            if (x) out += ' ';
            out += TokenOf(*map.GetSlot(x, y), data.MapType[static_cast<std::size_t>(x + y * data.XMax)]);
        }
        out += '\n';
    }
    return out;
}

// The board alone, as the rules see it: no engine, no objects, a seeded random source.
class BoardModel {
public:
    explicit BoardModel(std::string_view picture, std::string_view waiting = "", std::uint64_t seed = 1,
                        MoveType move = MoveType::None)
        : random(seed), map(random, data) {
        DrawOnto(map, data, picture, waiting, move);
    }
    std::string Draw() const { return DrawOf(map, data); }

    engine::Random random;
    LevelData data;
    Map map;
};

// The board on a headless scene: every occupied cell has a fruit and a tile object that play
// the board's states, so that a test sees what the view showed.
class BoardFixture {
public:
    explicit BoardFixture(std::string_view picture, std::string_view waiting = "", std::uint64_t seed = 1,
                          MoveType move = MoveType::None)
        : engine(MakeOptions(seed)), view(engine), map(engine.random(), data, &view) {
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

    engine::Engine engine;
    LevelData data;
    SceneBoardView view;
    Map map;

private:
    static engine::Engine::Options MakeOptions(std::uint64_t seed) {
        engine::Engine::Options options;
        options.seed = seed;
        return options;
    }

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

inline std::string Picture(std::string_view text) {
    // Normalises a raw string literal to the form Draw() gives.
    std::string out;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string row;
        for (std::string w; words >> w;) row += (row.empty() ? "" : " ") + w;
        if (!row.empty()) out += row + "\n";
    }
    return out;
}

}  // namespace orchard::testing
