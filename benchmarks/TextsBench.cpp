#include <benchmark/benchmark.h>

#include <string>

#include "engine/PoCatalog.h"
#include "engine/Resources.h"
#include "kit/Texts.h"

namespace {

// A catalog of `entries` texts the size of a game's whole (a sentence each, every tenth with a
// placeholder), as the catalogs will be once every scene reads its texts from them.
std::string SizedCatalog(int entries) {
    std::string po = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    for (int i = 0; i < entries; ++i) {
        po += "\n# area: play\n";
        if (i % 10 == 0) po += "#, python-brace-format\n";
        po += "msgid \"play.text" + std::to_string(i) + "\"\n";
        po += "msgstr \"点击发光的一天，领取今天的金币 {score} \\\"" + std::to_string(i) + "\\\"\"\n";
    }
    return po;
}

// What a start pays: reading and parsing both shipped catalogs into the engine's texts.
void BM_LoadShippedCatalogs(benchmark::State& state) {
    const engine::Resources resources;
    for (auto _ : state) {
        orchard::Texts texts(resources, "zh_CN");
        benchmark::DoNotOptimize(texts.Get("splash.title"));
    }
}
BENCHMARK(BM_LoadShippedCatalogs);

void BM_ParseCatalog(benchmark::State& state) {
    const std::string po = SizedCatalog(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParsePo(po, "texts/zh.po"));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(po.size()));
}
BENCHMARK(BM_ParseCatalog)->Arg(300)->Arg(1000);

void BM_FormatText(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(orchard::Texts::Format("Level {level}: {score} points", {{"level", "12"}, {"score", "4800"}}));
}
BENCHMARK(BM_FormatText);

}  // namespace
