#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/SoftwareDrawer.h"
#include "scenes/Scenes.h"
#include "scenes/art/Pictures.h"

namespace {

// A full play screen drawn with SDL's software renderer: 200 fruits, a toolbar, a panel of text.
void BM_DrawFullScreen(benchmark::State& state) {
    std::string why;
    static auto fonts = orchard::sdl::Fonts::Open(why);
    if (!fonts) {
        state.SkipWithError(why.c_str());
        return;
    }
    engine::Engine::Options o;
    auto platform = std::make_unique<engine::Platform>();
    platform->screenSize = {static_cast<float>(state.range(0)), static_cast<float>(state.range(1))};
    o.platform = std::move(platform);
    engine::Engine e(std::move(o));
    static const orchard::sdl::SdlGlyphs glyphs(*fonts);
    e.resources().SetGlyphs(&glyphs);
    orchard::RegisterArt(e);
    e.scenes().Register("Bench", [](engine::SceneBuilder& b) {
        auto& res = b.engine().resources();
        b.Camera();
        b.Sprite(nullptr, "Background", {}, res.GetSprite("Sprites/Background"), -10);
        for (int i = 0; i < 200; ++i) {
            auto& f = b.Sprite(nullptr, "Fruit", {-5.0f + 0.7f * static_cast<float>(i % 15), -7.0f + 0.9f * static_cast<float>(i / 15)},
                               res.GetSprite(orchard::art::FruitSpritePath(1 + i % orchard::art::kFruitKinds)), 1);
            f.localScale = {0.66f, 0.66f};
        }
        b.Sprite(nullptr, "ToolBar", {0, 9.2f}, res.GetSprite("Sprites/Toolbar"), 5);
        b.Label(nullptr, "Coins", {-3.5f, 9.2f}, "Coins 1250", 0.6f);
        b.Label(nullptr, "Time", {3.5f, 9.2f}, "01:23", 0.6f);
        b.Sprite(nullptr, "Panel", {0, 3}, res.GetSprite("Sprites/Panel"), 6);
        for (int i = 0; i < 8; ++i)
            b.Label(nullptr, "Line", {0, 5.2f - 0.6f * static_cast<float>(i)}, "Level " + std::to_string(i + 1) + " 关卡 ★★★", 0.45f,
                    engine::Color::Hex(0x333333), 7);
    });
    e.scenes().LoadNow("Bench");
    orchard::sdl::SoftwareDrawer drawer(*fonts, e.platform().screenSize);
    drawer.Draw(e);  // first frame fills the caches
    for (auto _ : state) {
        drawer.Draw(e);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawFullScreen)
    ->Args({720, 1280})
    ->Args({1536, 2048})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
