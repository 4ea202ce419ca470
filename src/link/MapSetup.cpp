#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "link/FruitItem.h"
#include "link/Map.h"

namespace orchard {

Map* Map::Instance = nullptr;

namespace {

constexpr engine::Vec2 kWaitingPosition{-10, 12};

std::string CellName(const char* what, int x, int y) {
    return std::string(what) + "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

void PlayState(engine::GameObject* object, const char* state) {
    if (!object) return;
    if (auto* animator = object->GetComponent<engine::Animator>()) animator->Play(state);
}

}  // namespace

std::string FruitTemplateName(int kind) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", kind);
    return std::string("Prefabs/FruitItem") + digits;
}

Map::Map(engine::Engine& engine, LevelData& data) : engine_(engine), data_(data) { Instance = this; }

Map::~Map() {
    *alive_ = false;
    if (Instance == this) Instance = nullptr;
}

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
        key[static_cast<std::size_t>(m)] = engine_.random().RangeInclusive(1, 65535);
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
    if (missingSpecials > 0)
        engine_.log().Warning("level " + std::to_string(data_.CurrentLevel) + ": " + std::to_string(missingSpecials) +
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
            const int r = engine_.random().RangeInclusive(0, TotalBlocks - 1);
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
    const float scale = CellScale();
    auto make = [&](Slot& s) {
        engine::GameObject* seg = engine_.Instantiate("Prefabs/BackSeg");
        if (!seg) return;
        seg->SetName(CellName("Seg", s.X, s.Y) + ";");
        seg->SetWorldPosition(s.Position);
        seg->localScale = {scale, scale};
        s.Seg = seg;
        const bool grass = s.isSpecial == Slot::kGrass;
        if ((s.X + s.Y) % 2 == 0)
            PlayState(seg, grass ? "ToSeg2Grass" : "ToSeg2");
        else if (grass)
            PlayState(seg, "ToSeg1Grass");
    };
    for (std::size_t l = 0; l < Slots.size(); ++l)
        if (l < data_.MapType.size() && data_.MapType[l] != 0) make(Slots[l]);
    for (Slot& w : SlotsAdd) make(w);
}

engine::GameObject* Map::CreateFruitObject(Slot& slot, engine::GameObject* fruitBack) {
    const float scale = CellScale();
    engine::GameObject* object = nullptr;
    if (slot.isStake()) {
        object = engine_.Instantiate("Prefabs/stake");
        if (!object) return nullptr;
        object->SetName(CellName("stake", slot.X, slot.Y) + ".1000;");
        object->localScale = {scale, scale};
    } else {
        object = engine_.Instantiate(FruitTemplateName(slot.status));
        if (!object) return nullptr;
        object->SetName(CellName("fruit", slot.X, slot.Y) + "." + std::to_string(slot.status) + ";");
        object->SetParent(fruitBack, true);
        // Drawn at the size of its cell, whatever the layer's own scale.
        object->SetWorldScale({scale, scale});
    }
    return object;
}

void Map::InitFruits() {
    const float scale = CellScale();
    engine::GameObject* fruitBack = engine_.Find("FruitBack");
    if (!fruitBack) {
        engine_.log().Warning("no object \"FruitBack\"; the board makes its own");
        fruitBack = &engine_.CreateObject("FruitBack");
    }
    fruitBack->localScale = engine::Vec2{scale, scale} * 1.1f;

    auto place = [&](Slot& slot, bool waiting) {
        if (!slot.occupied()) return;
        engine::GameObject* object = CreateFruitObject(slot, fruitBack);
        if (!object) return;
        if (waiting) {
            object->SetWorldPosition(kWaitingPosition);
        } else {
            // Higher rows start higher, so the whole board drops in together.
            object->SetWorldPosition({slot.Position.x, static_cast<float>(slot.Y) + slot.Position.y + 10});
            engine_.tweens().MoveTo(*object, slot.Position, 1).Ease("easeOutBounce");
        }
        auto* fruit = object->GetComponent<FruitItem>();
        if (!fruit) fruit = &object->AddComponent<FruitItem>();
        slot.Fruit = fruit;
        if (slot.isSpecial == Slot::kIce) fruit->SetIce(true);
        if (slot.isSpecial == Slot::kHidden) PlayState(object, "Hide");
    };
    for (Slot& s : Slots) place(s, false);
    for (Slot& w : SlotsAdd) place(w, true);

    if (!FindCanLink()) DoRefresh();
}

}  // namespace orchard
