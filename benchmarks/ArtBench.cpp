#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/DiskCache.h"
#include "engine/Engine.h"
#include "scenes/art/Pictures.h"
#include "scenes/art/Sounds.h"

namespace {

// Every picture of the game, each made once; kept in `cache` when there is one.
void MakeAllPictures(const std::filesystem::path& cache = {}) {
    engine::Engine e;
    if (!cache.empty()) e.resources().SetDiskCache(std::make_shared<engine::DiskCache>(cache, "bench"));
    orchard::art::RegisterPictures(e);
    for (const auto& path : e.resources().SpritePaths()) benchmark::DoNotOptimize(e.resources().GetSprite(path));
}

// Drawn from nothing: no disk cache, no emoji font (shape faces).
void BM_DrawAllPictures(benchmark::State& state) {
    for (auto _ : state) MakeAllPictures();
}
BENCHMARK(BM_DrawAllPictures)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Read back from a warm disk cache.
void BM_ReadAllPicturesFromCache(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("orchard-bench-cache-" + std::to_string(::getpid()));
    MakeAllPictures(folder);
    for (auto _ : state) MakeAllPictures(folder);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadAllPicturesFromCache)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
