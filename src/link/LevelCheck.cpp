#include "link/LevelCheck.h"

#include <algorithm>

#include "link/Map.h"
#include "link/ShiftWalks.h"

namespace orchard {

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

    int B = 0;
    int odd = 0;
    for (std::int32_t code : data.MapType) {
        if (code == 1) ++B;
        else if (code != 0) ++odd;
    }
    if (odd > 0) problems.push_back(std::to_string(odd) + " cells have codes other than 0 and 1");
    const int n = B + std::max(0, data.AddNumber);
    if (n > Map::kDealLimit)
        problems.push_back("deals " + std::to_string(n) + " fruits and stakes, more than " + std::to_string(Map::kDealLimit));
    if (std::min(cells, n) > Map::kShuffleLimit)
        problems.push_back("the grid can hold " + std::to_string(std::min(cells, n)) + " fruits and stakes, more than " +
                           std::to_string(Map::kShuffleLimit));
    if (data.StakeNumber > n) problems.push_back("more stakes than cells and waiting fruits");

    const int fruits = n - std::clamp(data.StakeNumber, 0, n);
    const int kinds = data.RepeatNumber > 0 ? (fruits + data.RepeatNumber - 1) / data.RepeatNumber : 0;
    if (kinds > kMaxFruitKind)
        problems.push_back("deals " + std::to_string(kinds) + " fruit kinds, more than the " + std::to_string(kMaxFruitKind) +
                           " there are");

    // Special cells are drawn among the first B cells; in the worst deal every stake lands there.
    const int span = std::min(B, cells);
    const int reachable = static_cast<int>(std::count_if(data.MapType.begin(), data.MapType.begin() + span,
                                                         [](std::int32_t code) { return code != 0; }));
    const int R = B;  // grass grows with the fruits on the grid: count the most a deal can give
    const int grass = std::max(2, R + 19 >= 140 ? 6 : (R + 19) / 20);
    const int wanted = grass + std::max(0, data.HideNumber) + std::max(0, data.IceNumber);
    const int sure = std::max(0, reachable - std::min(reachable, std::max(0, data.StakeNumber)));
    if (wanted > sure)
        problems.push_back("asks for " + std::to_string(wanted) + " grass, hidden and ice cells but a deal may leave only " +
                           std::to_string(sure) + " fruits among the first " + std::to_string(B) + " cells");

    const std::vector<std::int32_t> none;
    const ShiftPlan plan = PlanShift(data.MoveType, X, Y, data.Sequence ? *data.Sequence : none, data.SequenceLength);
    if (!plan.ok()) problems.push_back(plan.error);
    return problems;
}

}  // namespace orchard
