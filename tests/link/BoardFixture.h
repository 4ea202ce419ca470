#pragma once

// Rule-test fixtures: the board alone, drawn as text or dealt from a seed, with no engine.
// Boards drawn as text for the link and shift tests: top row first, one token a cell.
//   .   an empty cell           #   no cell (code 0)
//   3   a fruit of kind 3       S   a stake
//   a suffix g, i or h marks grass, ice or a hidden fruit: "3i" is a frozen 3.
// Cell (x, y) sits at world (x, y), so a slot's Position is its cell.

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "link/BoardView.h"
#include "link/LevelData.h"
#include "link/Map.h"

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

// What the board told its view, in plain values: a rule test asks it what the board decided
// to show (the hinted pair, a walk's corner, a fruit that grows in, a warning) with no scene.
class BoardTrace : public BoardView {
public:
    struct Move {
        GridCell from, to;
        std::optional<GridCell> via;
    };
    struct Entry {
        GridCell cell;
        bool grow;
    };

    void Hinted(const Slot& first, const Slot& second) override {
        hinted.push_back({{first.X, first.Y}, {second.X, second.Y}});
    }
    void Moved(const Slot& from, Slot& to, float /*seconds*/, const Slot* via) override {
        moves.push_back({{from.X, from.Y}, {to.X, to.Y}, via ? std::optional<GridCell>(GridCell{via->X, via->Y}) : std::nullopt});
    }
    void Entering(const Map& /*board*/, Slot& /*waiting*/, const Slot& cell, bool grow) override {
        entered.push_back({{cell.X, cell.Y}, grow});
    }
    void Warning(const std::string& text) override { warnings.push_back(text); }
    void Error(const std::string& text) override { errors.push_back(text); }

    // True when some warning or error says `text`.
    bool Said(std::string_view text) const {
        auto has = [&](const std::string& line) { return line.find(text) != std::string::npos; };
        return std::any_of(warnings.begin(), warnings.end(), has) || std::any_of(errors.begin(), errors.end(), has);
    }
    // The move out of `from`, if the board made one.
    std::optional<Move> MoveFrom(GridCell from) const {
        for (const Move& m : moves)
            if (m.from == from) return m;
        return std::nullopt;
    }

    std::vector<std::pair<GridCell, GridCell>> hinted;
    std::vector<Move> moves;
    std::vector<Entry> entered;
    std::vector<std::string> warnings, errors;
};

// The board alone, as the rules see it: no engine, no objects, a seeded random source.
class BoardModel {
public:
    explicit BoardModel(std::string_view picture, std::string_view waiting = "", std::uint64_t seed = 1,
                        MoveType move = MoveType::None)
        : random(seed), map(random, data, &trace) {
        DrawOnto(map, data, picture, waiting, move);
    }
    std::string Draw() const { return DrawOf(map, data); }

    engine::Random random;
    LevelData data;
    BoardTrace trace;
    Map map;
};

// A rectangular level of code-1 cells, FruitSize 192 so that cells are 1.92 units apart.
inline LevelData Level(int X, int Y, int add = 0, int stakes = 0, int ice = 0, int hide = 0, int repeat = 4) {
    LevelData d;
    d.XMax = X;
    d.YMax = Y;
    d.MapType.assign(static_cast<std::size_t>(X * Y), 1);
    d.FruitSize = 192;
    d.AddNumber = add;
    d.StakeNumber = stakes;
    d.IceNumber = ice;
    d.HideNumber = hide;
    d.RepeatNumber = repeat;
    d.MoveType = MoveType::Down;
    return d;
}

inline int CountMarked(const Map& map, std::int32_t mark) {
    return static_cast<int>(std::count_if(map.Slots.begin(), map.Slots.end(),
                                          [&](const Slot& s) { return s.occupied() && s.isSpecial == mark; }));
}

// A level dealt by the board alone, from the seeded random source: no engine, no objects.
struct DealtModel {
    explicit DealtModel(LevelData level, std::uint64_t seed = 1)
        : random(seed), data(std::move(level)), map(random, data, &trace) {
        map.InitMap();
    }
    int Count(std::int32_t mark) const { return CountMarked(map, mark); }

    engine::Random random;
    LevelData data;
    BoardTrace trace;
    Map map;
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
