#include "link/LevelCheck.h"

#include <algorithm>

#include "link/Map.h"
#include "link/ShiftWalks.h"

namespace orchard {

std::string LevelRefusal(const ParseResult& parsed, const LevelData& data) {
    if (!parsed.ok) return parsed.error;
    if (!parsed.blockFound) return "its text has no block for the level";
    if (data.Time1 <= 0) return "its time limit is not above 0";
    const std::vector<std::string> problems = LevelProblems(data);
    return problems.empty() ? std::string() : problems.front();
}

std::vector<std::string> LevelProblems(const LevelData& data) {
    std::vector<std::string> problems;
    const int X = data.XMax;
    const int Y = data.YMax;
    const int cells = X * Y;
    if (X < 1 || Y < 1 || static_cast<int>(data.MapType.size()) != cells) {
        problems.push_back("the grid has no cells");
        return problems;
    }
    if (data.RepeatNumber < 1) problems.push_back("FN must be 1 or more");
    if (data.AddNumber < 0 || data.StakeNumber < 0 || data.IceNumber < 0 || data.HideNumber < 0)
        problems.push_back("ADD, STAKE, ICE and HIDE cannot be negative");

    // Counts are summed in 64 bits: a level text may ask for any int32, and a sum that wraps
    // would pass every limit below.
    std::int64_t B = 0;
    int odd = 0;
    for (std::int32_t code : data.MapType) {
        if (code == 1)
            ++B;
        else if (code != 0)
            ++odd;
    }
    if (odd > 0) problems.push_back(std::to_string(odd) + " cells have codes other than 0 and 1");
    const std::int64_t add = std::max(0, data.AddNumber);
    const std::int64_t stakes = std::max(0, data.StakeNumber);
    const std::int64_t n = B + add;
    if (n > Map::kDealLimit)
        problems.push_back("deals " + std::to_string(n) + " fruits and stakes, more than " +
                           std::to_string(Map::kDealLimit));
    if (std::min<std::int64_t>(cells, n) > Map::kShuffleLimit)
        problems.push_back("the grid can hold " + std::to_string(std::min<std::int64_t>(cells, n)) +
                           " fruits and stakes, more than " + std::to_string(Map::kShuffleLimit));
    if (stakes > n) problems.push_back("more stakes than cells and waiting fruits");

    const std::int64_t fruits = n - std::min(stakes, n);
    const std::int64_t fn = data.RepeatNumber;
    const std::int64_t kinds = fn > 0 ? (fruits + fn - 1) / fn : 0;
    if (kinds > kMostFruitKinds)
        problems.push_back("deals " + std::to_string(kinds) + " fruit kinds, more than the " +
                           std::to_string(kMostFruitKinds) + " there are");
    if (fn > 0 && fruits > 0) {
        // Every kind gets FN fruits, the last one what is left over; an odd count leaves a fruit
        // that can never go, so the board can never be cleared.
        const std::int64_t last = fruits - (kinds - 1) * fn;
        if (fn % 2 != 0 || last % 2 != 0)
            problems.push_back("kind " + std::to_string(fn % 2 != 0 ? 1 : kinds) + " is dealt " +
                               std::to_string(fn % 2 != 0 ? fn : last) +
                               " times, an odd number: its last fruit can never go");
    }

    // Special cells are drawn among the first B cells; in the worst deal every stake lands there.
    const std::int64_t span = std::min<std::int64_t>(B, cells);
    const std::int64_t reachable =
        std::count_if(data.MapType.begin(), data.MapType.begin() + span, [](std::int32_t code) { return code != 0; });
    const std::int64_t R = B;  // grass grows with the fruits on the grid: count the most a deal can give
    const std::int64_t grass = std::max<std::int64_t>(2, R + 19 >= 140 ? 6 : (R + 19) / 20);
    const std::int64_t wanted = grass + std::max(0, data.HideNumber) + std::max(0, data.IceNumber);
    const std::int64_t sure = reachable - std::min(reachable, stakes);
    if (wanted > sure)
        problems.push_back("asks for " + std::to_string(wanted) +
                           " grass, hidden and ice cells but a deal may leave only " + std::to_string(sure) +
                           " fruits among the first " + std::to_string(B) + " cells");

    const std::vector<std::int32_t> none;
    const ShiftPlan plan = PlanShift(data.MoveType, X, Y, data.Sequence ? *data.Sequence : none, data.SequenceLength);
    if (!plan.ok()) problems.push_back(plan.error);
    return problems;
}

}  // namespace orchard
