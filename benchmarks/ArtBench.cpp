#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "scenes/art/Pictures.h"
#include "scenes/art/Sounds.h"

namespace {

// Every picture of the game drawn from nothing: no disk cache, no emoji font (shape faces).
void BM_DrawAllPictures(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine e;
        orchard::art::RegisterPictures(e);
        for (const auto& path : e.resources().SpritePaths()) benchmark::DoNotOptimize(e.resources().GetSprite(path));
    }
}
BENCHMARK(BM_DrawAllPictures)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Every sound of the game synthesised from nothing.
void BM_MakeAllSounds(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine e;
        orchard::art::RegisterSounds(e);
        for (const auto& path : e.resources().ClipPaths()) benchmark::DoNotOptimize(e.resources().GetClip(path));
    }
}
BENCHMARK(BM_MakeAllSounds)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
