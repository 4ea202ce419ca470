/*
 * Times an engine without drawing, on a board that FillBoard lays out 12 to a row under one
 * parent. One benchmark steps whole frames; the others query a board that stands still, by point
 * and by name. Each builds its engine before the timed loop, so set-up is not counted.
 */
#include <benchmark/benchmark.h>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"

using namespace engine;

namespace {

// A scene the size of a full fruit-link board: objects with colliders, animators and tweens.
void FillBoard(Engine& e, int objects) {
    GameObject& layer = e.CreateObject("FruitBack");
    for (int i = 0; i < objects; ++i) {
        GameObject& o = e.CreateObject("fruit(" + std::to_string(i % 12) + "," + std::to_string(i / 12) + ").1;", &layer);
        // Centres the columns on x: object 13 is column 1, row 1, at (-5, -7).
        o.localPosition = {static_cast<float>(i % 12) - 6, static_cast<float>(i / 12) - 8};
        o.AddComponent<SpriteRenderer>();
        o.AddComponent<Collider2D>(Collider2D::Box({1, 1}));
        auto& a = o.AddComponent<Animator>();
        a.AddState({"Idle", 1, true, [](GameObject& g, double, float t) { g.localScale = {1 + 0.01f * t, 1}; }, ""});
    }
}

void BM_FrameWithBoard(benchmark::State& state) {
    Engine e;
    FillBoard(e, static_cast<int>(state.range(0)));
    for (auto _ : state) e.Step(1.0 / 60);
    // Counts objects, not frames, so the rates for 200 and 400 compare directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithBoard)->Arg(200)->Arg(400);

void BM_TapQuery(benchmark::State& state) {
    Engine e;
    FillBoard(e, 200);
    float x = -6;
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.OverlapPoint({x, 0}));
        // Sweeps x from -6 to about 6.21, then starts over, so successive queries hit different
        // points.
        x = x > 6 ? -6 : x + 0.37f;
    }
}
BENCHMARK(BM_TapQuery);

void BM_FindByName(benchmark::State& state) {
    Engine e;
    FillBoard(e, 200);
    for (auto _ : state) benchmark::DoNotOptimize(e.Find("fruit(11,16).1;"));
}
BENCHMARK(BM_FindByName);

}  // namespace
