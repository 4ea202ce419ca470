#include <algorithm>
#include <utility>
#include <vector>

#include "link/BoardView.h"
#include "link/Map.h"
#include "link/PlayRules.h"

namespace orchard {

bool Map::free(int x, int y) const {
    const Slot* s = GetSlot(x, y);
    return !s || s->status == Slot::kEmpty;
}

namespace {

// The path search of a link test, over any test of which positions a path may cross, so that
// the pair search can run it on a copy of the board made for speed. `Corners` receives the
// corners of the path found.
template <class Free>
class PathSearch {
public:
    PathSearch(const Free& free, int X, int Y) : free_(free), X_(X), Y_(Y) {}

    bool One(int x1, int y1, int x2, int y2) const {
        if (x1 == x2) {
            for (int y = std::min(y1, y2) + 1; y < std::max(y1, y2); ++y)
                if (!free_(x1, y)) return false;
            return true;
        }
        if (y1 == y2) {
            for (int x = std::min(x1, x2) + 1; x < std::max(x1, x2); ++x)
                if (!free_(x, y1)) return false;
            return true;
        }
        return false;
    }

    bool Two(int x1, int y1, int x2, int y2, Map& map) const {
        auto via = [&](int cx, int cy) { return free_(cx, cy) && One(x1, y1, cx, cy) && One(cx, cy, x2, y2); };
        if (via(x1, y2)) {
            map.hotPoint1x = x1;
            map.hotPoint1y = y2;
            return true;
        }
        if (via(x2, y1)) {
            map.hotPoint1x = x2;
            map.hotPoint1y = y1;
            return true;
        }
        return false;
    }

    // Walks outward from the first cell, nearest candidates first. A direction ends at the
    // first blocked corner next to the first cell: every candidate further out crosses it.
    bool Three(int x1, int y1, int x2, int y2, Map& map) const {
        auto tryColumn = [&](int c) {
            if (c == x2 || !free_(c, y2) || !One(c, y1, c, y2) || !One(c, y2, x2, y2)) return false;
            map.hotPoint1x = c;
            map.hotPoint1y = y1;
            map.hotPoint2x = c;
            map.hotPoint2y = y2;
            return true;
        };
        auto tryRow = [&](int r) {
            if (r == y2 || !free_(x2, r) || !One(x1, r, x2, r) || !One(x2, r, x2, y2)) return false;
            map.hotPoint1x = x1;
            map.hotPoint1y = r;
            map.hotPoint2x = x2;
            map.hotPoint2y = r;
            return true;
        };
        auto columns = [&] {
            for (int c = x1 - 1; c >= -1 && free_(c, y1); --c)
                if (tryColumn(c)) return true;
            for (int c = x1 + 1; c <= X_ && free_(c, y1); ++c)
                if (tryColumn(c)) return true;
            return false;
        };
        auto rows = [&] {
            for (int r = y1 - 1; r >= -1 && free_(x1, r); --r)
                if (tryRow(r)) return true;
            for (int r = y1 + 1; r <= Y_ && free_(x1, r); ++r)
                if (tryRow(r)) return true;
            return false;
        };
        if (x1 == x2) return columns();
        if (y1 == y2) return rows();
        return columns() || rows();
    }

    bool Link(int x1, int y1, int x2, int y2, Map& map) const {
        if (One(x1, y1, x2, y2)) {
            map.linkSteps = 1;
            return true;
        }
        if (Two(x1, y1, x2, y2, map)) {
            map.linkSteps = 2;
            return true;
        }
        if (Three(x1, y1, x2, y2, map)) {
            map.linkSteps = 3;
            return true;
        }
        return false;
    }

private:
    const Free& free_;
    int X_, Y_;
};

}  // namespace

bool Map::canLink(const Slot& x, const Slot& y) {
    if (x.status != y.status || x.isStake()) return false;
    if (x.isSpecial == Slot::kIce || y.isSpecial == Slot::kIce) return false;
    return canLink(x.X, x.Y, y.X, y.Y);
}

bool Map::canLink(int x1, int y1, int x2, int y2) {
    auto isFree = [this](int x, int y) { return free(x, y); };
    return PathSearch(isFree, data_.XMax, data_.YMax).Link(x1, y1, x2, y2, *this);
}

bool Map::canLinkOne(int x1, int y1, int x2, int y2) const {
    auto isFree = [this](int x, int y) { return free(x, y); };
    return PathSearch(isFree, data_.XMax, data_.YMax).One(x1, y1, x2, y2);
}

bool Map::canLinkTwo(int x1, int y1, int x2, int y2) {
    auto isFree = [this](int x, int y) { return free(x, y); };
    return PathSearch(isFree, data_.XMax, data_.YMax).Two(x1, y1, x2, y2, *this);
}

bool Map::canLinkThree(int x1, int y1, int x2, int y2) {
    auto isFree = [this](int x, int y) { return free(x, y); };
    return PathSearch(isFree, data_.XMax, data_.YMax).Three(x1, y1, x2, y2, *this);
}

LinkPath Map::LastPath(const Slot& from, const Slot& to) const {
    return {{from.X, from.Y}, {to.X, to.Y}, linkSteps, {hotPoint1x, hotPoint1y}, {hotPoint2x, hotPoint2y}};
}

std::optional<LinkPath> Map::FindCanLink() {
    lastFindWasShortcut_ = false;
    if (lastLink1 && lastLink2 && lastLink1 != lastLink2 && lastLink1->status > 0 && lastLink2->status > 0 &&
        canLink(*lastLink1, *lastLink2))
        return LastPath(*lastLink1, *lastLink2);
    if (remainingBlocks == 2 && data_.StakeNumber == 0) {
        // Two fruits of one kind always link (the ring around the grid is free): no search.
        lastFindWasShortcut_ = true;
        LinkPath path;
        Slot *a = nullptr, *b = nullptr;
        if (FindLastTwo(a, b)) {
            path.from = {b->X, b->Y};
            path.to = {a->X, a->Y};
        }
        return path;
    }
    const int X = data_.XMax;
    const int Y = data_.YMax;
    const int cells = static_cast<int>(Slots.size());

    // The board with its ring of free positions, one byte a position, so that a path test
    // reads memory instead of asking for slots.
    const int stride = X + 2;
    search_.blocked.assign(static_cast<std::size_t>(stride * (Y + 2)), 0);
    for (int i = 0; i < cells; ++i)
        if (Slots[static_cast<std::size_t>(i)].status != Slot::kEmpty)
            search_.blocked[static_cast<std::size_t>(i % X + 1 + (i / X + 1) * stride)] = 1;
    const std::uint8_t* blocked = search_.blocked.data();
    auto isFree = [blocked, stride](int x, int y) { return blocked[(x + 1) + (y + 1) * stride] == 0; };
    const PathSearch search(isFree, X, Y);

    // Pairs in the order "higher index first, then its lowest partner", visiting only pairs of
    // one kind: every other pair fails the kind test at once. Each kind's slots are listed in
    // index order in one table, without allocating per call.
    auto linkable = [](const Slot& s) { return s.status > 0 && !s.isStake() && s.isSpecial != Slot::kIce; };
    std::int32_t maxKind = 0;
    for (const Slot& s : Slots)
        if (linkable(s)) maxKind = std::max(maxKind, s.status);
    search_.start.assign(static_cast<std::size_t>(maxKind) + 2, 0);
    for (const Slot& s : Slots)
        if (linkable(s)) ++search_.start[static_cast<std::size_t>(s.status) + 1];
    for (std::size_t k = 1; k < search_.start.size(); ++k) search_.start[k] += search_.start[k - 1];
    search_.fill.assign(search_.start.begin(), search_.start.end());
    search_.byKind.resize(static_cast<std::size_t>(search_.start.back()));

    for (int i = 0; i < cells; ++i) {
        Slot& a = Slots[static_cast<std::size_t>(i)];
        if (!linkable(a)) continue;
        const auto kind = static_cast<std::size_t>(a.status);
        for (int k = search_.start[kind]; k < search_.fill[kind]; ++k) {
            Slot& b = Slots[static_cast<std::size_t>(search_.byKind[static_cast<std::size_t>(k)])];
            if (search.Link(a.X, a.Y, b.X, b.Y, *this)) {
                lastLink1 = &a;
                lastLink2 = &b;
                return LastPath(a, b);
            }
        }
        search_.byKind[static_cast<std::size_t>(search_.fill[kind]++)] = i;
    }
    return std::nullopt;
}

LinkPlan Map::Link(Slot& tapped, Slot& other) {
    LinkPlan plan;
    plan.path = LastPath(tapped, other);
    // The mark stays: the grass reward reads it.
    tapped.status = Slot::kEmpty;
    other.status = Slot::kEmpty;
    remainingBlocks -= 2;
    plan.cleared = remainingBlocks <= 0;
    if (view_) view_->Linked(*this, plan, tapped, other);
    return plan;
}

Slot* Map::ThawIfDue() {
    return ShouldThaw(nIce, data_.IceNumber, remainingBlocks, TotalBlocks) ? ThawOne() : nullptr;
}

Slot* Map::ThawOne() {
    for (int x = 0; x < XMax(); ++x)
        for (int y = 0; y < YMax(); ++y) {
            Slot& s = *GetSlot(x, y);
            if (!s.occupied() || s.isSpecial != Slot::kIce) continue;
            s.isSpecial = Slot::kPlain;
            --nIce;
            if (view_) view_->Thawed(s);
            return &s;
        }
    return nullptr;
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
    if (lastLink1 && lastLink2 && view_) view_->Hinted(*lastLink1, *lastLink2);
}

void Map::DoRefresh() {
    if (view_) view_->ShuffleBegins(*this);
    ShuffleContents();
    if (view_) view_->ShuffleEnded(*this);
}

int Map::RefreshUntilLinkable() {
    DoRefresh();
    int again = 0;
    while (again < kMaxShuffles && !FindCanLink()) {
        DoRefresh();
        ++again;
    }
    return again;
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
    for (int i = 0; i < count; ++i) keyed[static_cast<std::size_t>(i)] = {random_.RangeInclusive(1, 65535), i};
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

void Map::DoBomb(Slot& sin) {
    const std::int32_t k = sin.status;
    if (k == Slot::kEmpty || k == Slot::kStake) return;
    // Frozen fruits of the kind go with it and are no longer waited for by the thaw.
    for (const Slot& s : Slots)
        if (s.status == k && s.isSpecial == Slot::kIce) --nIce;
    nIce = std::max(0, nIce);
    for (Slot& s : Slots) {
        if (s.status != k) continue;
        s.status = Slot::kEmpty;
        if (view_) view_->Bombed(s);
        --remainingBlocks;
    }
}

}  // namespace orchard
