#include <benchmark/benchmark.h>

#include "engine/Random.h"
#include "link/LevelData.h"
#include "link/Map.h"

namespace {

using orchard::Map;
using orchard::Slot;

// A board of X by Y cells whose contents `kindAt` gives: the rules alone, from a seeded random
// source, with nothing to show them.
struct BenchBoard {
    template <class KindAt>
    BenchBoard(int X, int Y, orchard::MoveType move, KindAt kindAt) : map(random, data) {
        data.XMax = X;
        data.YMax = Y;
        data.FruitSize = Map::kArtPitch;
        data.MoveType = move;
        data.MapType.assign(static_cast<std::size_t>(X * Y), 1);
        map.Slots.assign(data.MapType.size(), Slot{});
        for (int y = 0; y < Y; ++y)
            for (int x = 0; x < X; ++x) {
                Slot& s = *map.GetSlot(x, y);
                s.X = x;
                s.Y = y;
                s.Position = {static_cast<float>(x), static_cast<float>(y)};
                s.status = kindAt(x, y);
                if (s.isStake()) ++data.StakeNumber;
                else if (s.occupied()) ++map.remainingBlocks;
            }
        map.TotalBlocks = X * Y;
    }
    engine::Random random;
    orchard::LevelData data;
    Map map;
};

// The largest board the shuffle allows (14 x 14 = 196 cells): a ring of stakes round 144
// fruits of 36 kinds, no two of a kind within reach, so every pair is tried and fails.
void BM_FindCanLinkNoPair(benchmark::State& state) {
    BenchBoard board(14, 14, orchard::MoveType::None, [](int x, int y) {
        if (x == 0 || y == 0 || x == 13 || y == 13) return Slot::kStake;
        return (x - 1) % 6 + ((y - 1) % 6) * 6 + 1;
    });
    for (auto _ : state) benchmark::DoNotOptimize(board.map.FindCanLink());
    if (board.map.FindCanLink()) state.SkipWithError("the board has a pair");
}
BENCHMARK(BM_FindCanLinkNoPair)->Unit(benchmark::kMicrosecond);

// 200 fruits of 200 kinds: no pair can ever form, so DoMove packs and then runs all its
// shuffles and pair searches.
void BM_DoMoveAllShuffles(benchmark::State& state) {
    BenchBoard board(10, 20, orchard::MoveType::Down, [](int x, int y) { return x + y * 10 + 1; });
    for (auto _ : state) board.map.DoMove();
    if (board.map.lastShuffles != Map::kMaxShuffles) state.SkipWithError("a pair was found");
}
BENCHMARK(BM_DoMoveAllShuffles)->Unit(benchmark::kMillisecond);

}  // namespace
