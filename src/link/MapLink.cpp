#include <algorithm>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "link/FruitItem.h"
#include "link/Map.h"

namespace orchard {

namespace {

void PlayOnFruit(const Slot& slot, const char* state) {
    FruitItem* fruit = slot.Fruit.get();
    if (!fruit) return;
    if (auto* animator = fruit->gameObject().GetComponent<engine::Animator>()) animator->Play(state);
}

}  // namespace

bool Map::free(int x, int y) const {
    const Slot* s = GetSlot(x, y);
    return !s || s->status == Slot::kEmpty;
}

bool Map::canLink(const Slot& x, const Slot& y) {
    if (x.status != y.status || x.isStake()) return false;
    if (x.isSpecial == Slot::kIce || y.isSpecial == Slot::kIce) return false;
    return canLink(x.X, x.Y, y.X, y.Y);
}

bool Map::canLink(int x1, int y1, int x2, int y2) {
    if (canLinkOne(x1, y1, x2, y2)) {
        linkSteps = 1;
        return true;
    }
    if (canLinkTwo(x1, y1, x2, y2)) {
        linkSteps = 2;
        return true;
    }
    if (canLinkThree(x1, y1, x2, y2)) {
        linkSteps = 3;
        return true;
    }
    return false;
}

bool Map::canLinkOne(int x1, int y1, int x2, int y2) const {
    if (x1 == x2) {
        for (int y = std::min(y1, y2) + 1; y < std::max(y1, y2); ++y)
            if (!free(x1, y)) return false;
        return true;
    }
    if (y1 == y2) {
        for (int x = std::min(x1, x2) + 1; x < std::max(x1, x2); ++x)
            if (!free(x, y1)) return false;
        return true;
    }
    return false;
}

bool Map::canLinkTwo(int x1, int y1, int x2, int y2) {
    auto via = [&](int cx, int cy) {
        return free(cx, cy) && canLinkOne(x1, y1, cx, cy) && canLinkOne(cx, cy, x2, y2);
    };
    if (via(x1, y2)) {
        hotPoint1x = x1;
        hotPoint1y = y2;
        return true;
    }
    if (via(x2, y1)) {
        hotPoint1x = x2;
        hotPoint1y = y1;
        return true;
    }
    return false;
}

// Walks outward from the first cell, nearest candidates first. A direction ends at the first
// blocked corner next to the first cell: every candidate further out crosses it.
bool Map::canLinkThree(int x1, int y1, int x2, int y2) {
    const int X = data_.XMax;
    const int Y = data_.YMax;
    auto tryColumn = [&](int c) {
        if (c == x2 || !free(c, y2) || !canLinkOne(c, y1, c, y2) || !canLinkOne(c, y2, x2, y2)) return false;
        hotPoint1x = c;
        hotPoint1y = y1;
        hotPoint2x = c;
        hotPoint2y = y2;
        return true;
    };
    auto tryRow = [&](int r) {
        if (r == y2 || !free(x2, r) || !canLinkOne(x1, r, x2, r) || !canLinkOne(x2, r, x2, y2)) return false;
        hotPoint1x = x1;
        hotPoint1y = r;
        hotPoint2x = x2;
        hotPoint2y = r;
        return true;
    };
    auto columns = [&] {
        for (int c = x1 - 1; c >= -1 && free(c, y1); --c)
            if (tryColumn(c)) return true;
        for (int c = x1 + 1; c <= X && free(c, y1); ++c)
            if (tryColumn(c)) return true;
        return false;
    };
    auto rows = [&] {
        for (int r = y1 - 1; r >= -1 && free(x1, r); --r)
            if (tryRow(r)) return true;
        for (int r = y1 + 1; r <= Y && free(x1, r); ++r)
            if (tryRow(r)) return true;
        return false;
    };
    if (x1 == x2) return columns();
    if (y1 == y2) return rows();
    return columns() || rows();
}

bool Map::FindCanLink() {
    lastFindWasShortcut_ = false;
    if (lastLink1 && lastLink2 && lastLink1 != lastLink2 && lastLink1->status > 0 && lastLink2->status > 0 &&
        canLink(*lastLink1, *lastLink2))
        return true;
    if (remainingBlocks == 2 && data_.StakeNumber == 0) {
        lastFindWasShortcut_ = true;
        return true;
    }
    // Pairs in the order "higher index first, then its lowest partner", visiting only pairs
    // of one kind: every other pair fails the kind test at once.
    std::vector<std::vector<int>> byKind;
    for (int i = 0; i < static_cast<int>(Slots.size()); ++i) {
        Slot& a = Slots[static_cast<std::size_t>(i)];
        if (a.status <= 0 || a.isStake() || a.isSpecial == Slot::kIce) continue;
        if (static_cast<std::size_t>(a.status) >= byKind.size()) byKind.resize(static_cast<std::size_t>(a.status) + 1);
        auto& same = byKind[static_cast<std::size_t>(a.status)];
        for (int j : same) {
            Slot& b = Slots[static_cast<std::size_t>(j)];
            if (canLink(a.X, a.Y, b.X, b.Y)) {
                lastLink1 = &a;
                lastLink2 = &b;
                return true;
            }
        }
        same.push_back(i);
    }
    return false;
}

bool Map::FindLastTwo(Slot*& first, Slot*& second) {
    first = second = nullptr;
    for (Slot& s : Slots) {
        if (!s.occupied()) continue;
        if (!first)
            first = &s;
        else if (!second)
            second = &s;
        else
            return false;
    }
    return second != nullptr;
}

void Map::DoHint() {
    if (!FindCanLink()) return;
    if (lastFindWasShortcut_) {
        // The shortcut names no pair; the two fruits left are the pair.
        Slot *a = nullptr, *b = nullptr;
        if (!FindLastTwo(a, b)) return;
        lastLink1 = b;
        lastLink2 = a;
    }
    if (lastLink1) PlayOnFruit(*lastLink1, "Hint");
    if (lastLink2) PlayOnFruit(*lastLink2, "Hint");
}

void Map::DoRefresh() {
    const std::vector<FruitItem*> before = FruitsOnGrid();
    ShuffleContents();
    SendFruitsHome(before);
}

std::vector<FruitItem*> Map::FruitsOnGrid() const {
    std::vector<FruitItem*> fruits;
    fruits.reserve(Slots.size());
    for (const Slot& s : Slots) fruits.push_back(s.occupied() ? s.Fruit.get() : nullptr);
    return fruits;
}

void Map::ShuffleContents() {
    const int X = data_.XMax;
    const int Y = data_.YMax;
    // Fruits and stakes on the grid, column by column. Only these are shuffled: a stake that
    // still waits off the board has no cell here.
    std::vector<Slot*> L;
    L.reserve(Slots.size());
    for (int x = 0; x < X; ++x)
        for (int y = 0; y < Y; ++y)
            if (Slot* s = GetSlot(x, y); s->status > 0) L.push_back(s);

    const int count = static_cast<int>(L.size());
    std::vector<std::pair<int, int>> keyed(static_cast<std::size_t>(count));  // key, index
    for (int i = 0; i < count; ++i) keyed[static_cast<std::size_t>(i)] = {engine_.random().RangeInclusive(1, 65535), i};
    // The same order as a bubble sort that swaps only on a strictly smaller later key.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    for (int j = 0; j < count; ++j) {
        const int k = keyed[static_cast<std::size_t>(j)].second;
        if (j >= k) continue;
        Slot& a = *L[static_cast<std::size_t>(j)];
        Slot& b = *L[static_cast<std::size_t>(k)];
        std::swap(a.status, b.status);
        std::swap(a.isSpecial, b.isSpecial);
        std::swap(a.Fruit, b.Fruit);
    }
}

// Every fruit that changed cells stops whatever move it had and goes to its new cell. Several
// shuffles in one frame thus cost one move per fruit, and end where the last one put them.
void Map::SendFruitsHome(const std::vector<FruitItem*>& before) {
    for (std::size_t i = 0; i < Slots.size(); ++i) {
        Slot& s = Slots[i];
        FruitItem* fruit = s.occupied() ? s.Fruit.get() : nullptr;
        if (!fruit || fruit == before[i]) continue;
        engine::GameObject& object = fruit->gameObject();
        engine_.tweens().Kill(object);
        engine_.tweens().MoveTo(object, s.Position, 0.8);
    }
}

void Map::DoBomb(Slot& sin) {
    const std::int32_t k = sin.status;
    if (k == Slot::kEmpty || k == Slot::kStake) return;
    for (Slot& s : Slots) {
        if (s.status != k) continue;
        s.status = Slot::kEmpty;
        PlayOnFruit(s, "Vanish");
        if (FruitItem* fruit = s.Fruit.get()) engine_.Destroy(fruit->gameObject(), 1.0);
        if (engine::GameObject* seg = s.Seg.get()) engine_.Destroy(*seg, 0.2);
        --remainingBlocks;
    }
}

}  // namespace orchard
