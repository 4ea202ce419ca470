#include <algorithm>
#include <string>
#include <vector>

#include "link/BoardView.h"
#include "link/Map.h"

namespace orchard {

namespace {

// Where the waiting fruits stand, off the board.
constexpr engine::Vec2 kWaitingPosition{-10, 12};

}  // namespace

Map::Map(engine::Random& random, LevelData& data, BoardView* view) : random_(random), view_(view), data_(data) {}

Map::~Map() { *alive_ = false; }

Slot* Map::GetSlot(int xIndex, int yIndex) {
    if (xIndex < 0 || yIndex < 0 || xIndex >= data_.XMax || yIndex >= data_.YMax) return nullptr;
    return &Slots[static_cast<std::size_t>(xIndex + yIndex * data_.XMax)];
}

const Slot* Map::GetSlot(int xIndex, int yIndex) const { return const_cast<Map*>(this)->GetSlot(xIndex, yIndex); }

void Map::InitMap() {
    const int X = data_.XMax;
    const int Y = data_.YMax;
    const int cells = X * Y;
    const int add = std::max(0, data_.AddNumber);

    // A new deal: the slots are made anew, so nothing may stay selected in the old ones.
    if (selection) selection->SetSelected(nullptr);
    Slots.assign(static_cast<std::size_t>(cells), Slot{});
    SlotsAdd.assign(static_cast<std::size_t>(add), Slot{});
    for (int l = 0; l < cells; ++l) {
        Slot& s = Slots[static_cast<std::size_t>(l)];
        s.X = l % X;
        s.Y = l / X;
        s.Position = {(data_.XOffset + static_cast<float>(s.X) * data_.FruitSize) / 100,
                      (data_.YOffset + static_cast<float>(s.Y) * data_.FruitSize) / 100};
    }
    for (Slot& w : SlotsAdd) w.Position = kWaitingPosition;

    // The deal: token m is worth m, the last StakeNumber tokens are stakes; a stable bubble
    // sort by random keys shuffles them.
    const int B = static_cast<int>(std::count(data_.MapType.begin(), data_.MapType.end(), 1));
    const int n = add + B;
    const int stakes = std::clamp(data_.StakeNumber, 0, n);
    std::vector<int> value(static_cast<std::size_t>(n));
    std::vector<int> key(static_cast<std::size_t>(n));
    for (int m = 0; m < n; ++m) {
        value[static_cast<std::size_t>(m)] = m >= n - stakes ? Slot::kStake : m;
        key[static_cast<std::size_t>(m)] = random_.RangeInclusive(1, 65535);
    }
    // n passes of a bubble sort that swaps only on a strictly smaller later key: a stable sort.
    std::vector<std::size_t> order(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key[a] < key[b]; });
    std::vector<int> sorted(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = value[order[i]];
    value = std::move(sorted);

    const int repeat = std::max(1, data_.RepeatNumber);
    std::size_t next = 0;
    // Cells with codes other than 0 and 1 take tokens the deal did not count; like the deal's
    // zeroed table they read as worth 0.
    auto take = [&] {
        const int v = next < value.size() ? value[next] : 0;
        ++next;
        return v == Slot::kStake ? Slot::kStake : v / repeat + 1;
    };
    for (int l = 0; l < cells; ++l) {
        const std::int32_t code = static_cast<std::size_t>(l) < data_.MapType.size() ? data_.MapType[static_cast<std::size_t>(l)] : 0;
        Slots[static_cast<std::size_t>(l)].status = code == 0 ? Slot::kEmpty : take();
    }
    for (Slot& w : SlotsAdd) w.status = take();

    TotalWait = RemainingWait = add;
    TotalBlocks = B;
    linkSteps = hotPoint1x = hotPoint1y = hotPoint2x = hotPoint2y = 0;
    // The fruits actually dealt onto the grid: a stake dealt into a waiting slot leaves one
    // more fruit on the grid, and counting it keeps the board from being won with fruits left.
    remainingBlocks = static_cast<std::int32_t>(
        std::count_if(Slots.begin(), Slots.end(), [](const Slot& s) { return s.occupied() && !s.isStake(); }));
    lastLink1 = lastLink2 = nullptr;

    // Special cells are drawn among the first TotalBlocks cells only.
    const int R = remainingBlocks;
    int grass = R + 19 >= 140 ? 6 : (R + 19) / 20;
    grass = std::max(grass, 2);
    const int span = std::min(TotalBlocks, cells);
    int eligible = static_cast<int>(std::count_if(Slots.begin(), Slots.begin() + span,
                                                  [](const Slot& s) { return s.occupied() && !s.isStake(); }));
    missingSpecials = 0;
    eligible = PickSpecials(grass, Slot::kGrass, eligible);
    eligible = PickSpecials(data_.HideNumber, Slot::kHidden, eligible);
    PickSpecials(data_.IceNumber, Slot::kIce, eligible);
    nIce = data_.IceNumber;
    if (missingSpecials > 0 && view_)
        view_->Warning("level " + std::to_string(data_.CurrentLevel) + ": " + std::to_string(missingSpecials) +
                              " special cells left out, too few fruits among the first " + std::to_string(TotalBlocks) +
                              " cells");
}

// Redraws until a plain fruit is hit, as many times as there are plain fruits left to hit,
// so that a level asking for more than the board holds still deals.
int Map::PickSpecials(int wanted, std::int32_t mark, int eligible) {
    for (int i = 0; i < wanted; ++i) {
        if (eligible == 0) {
            missingSpecials += wanted - i;
            return 0;
        }
        for (;;) {
            const int r = random_.RangeInclusive(0, TotalBlocks - 1);
            Slot& s = Slots[static_cast<std::size_t>(r)];
            if (s.occupied() && !s.isStake() && s.isSpecial == Slot::kPlain) {
                s.isSpecial = mark;
                break;
            }
        }
        --eligible;
    }
    return eligible;
}

void Map::InitSeg() {
    if (view_) view_->TilesDealt(*this);
}

void Map::InitFruits() {
    if (view_) view_->FruitsDealt(*this);
    if (!FindCanLink()) DoRefresh();
}

}  // namespace orchard
