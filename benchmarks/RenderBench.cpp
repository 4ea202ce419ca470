#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "frontend/DrawList.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SoftwareDrawer.h"
#include "scenes/Scenes.h"
#include "scenes/art/Pictures.h"

namespace {

// The fonts open on the first call and stay open for the process, so callers only borrow the
// pointer. Null means the benchmark is already marked as skipped and must return.
orchard::sdl::Fonts* SharedFonts(benchmark::State& state) {
    std::string why;
    static auto fonts = orchard::sdl::Fonts::Open(why);
    if (!fonts) state.SkipWithError(why.c_str());
    return fonts.get();
}

// A full play screen: 200 fruits, a toolbar, a panel of text.
std::unique_ptr<engine::Engine> PlayScreen(orchard::sdl::Fonts& fonts, int w, int h) {
    engine::Engine::Options o;
    auto platform = std::make_unique<engine::Platform>();
    platform->screenSize = {static_cast<float>(w), static_cast<float>(h)};
    o.platform = std::move(platform);
    auto e = std::make_unique<engine::Engine>(std::move(o));
    // Static because the engine returned below keeps being used after this function ends. It is
    // bound to the fonts of the first call, so every call must pass the same ones.
    static const orchard::sdl::SdlGlyphs glyphs(fonts);
    e->resources().SetGlyphs(&glyphs);
    orchard::RegisterArt(*e);
    e->scenes().Register("Bench", [](engine::SceneBuilder& b) {
        auto& res = b.engine().resources();
        b.Camera();
        b.Sprite(nullptr, "Background", {}, res.GetSprite("Sprites/Background"), -10);
        // Fifteen to a row: fruit 199 is column 4, row 13, at about (-2.2, 4.7). The kinds cycle
        // from 1.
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
    e->scenes().LoadNow("Bench");
    return e;
}

// The play screen drawn with SDL's software renderer at the device's pixels, as headless
// screenshots are and as a window is when it shows the game one to one.
void BM_DrawFullScreen(benchmark::State& state) {
    auto* fonts = SharedFonts(state);
    if (!fonts) return;
    auto e = PlayScreen(*fonts, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    orchard::sdl::SoftwareDrawer drawer(*fonts, e->platform().screenSize);
    drawer.Draw(*e);  // first frame fills the caches
    for (auto _ : state) {
        drawer.Draw(*e);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawFullScreen)
    ->Args({720, 1280})
    ->Args({1536, 2048})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A 530x942 window surface (the phone's screen scaled to fit a 1280x1024 desktop) with the
// software renderer that draws into it.
struct ScaledWindow {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    ScaledWindow() {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        surface = SDL_CreateRGBSurfaceWithFormat(0, 530, 942, 32, SDL_PIXELFORMAT_XRGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer) SDL_RenderSetLogicalSize(renderer, 720, 1280);
    }
    ~ScaledWindow() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    ScaledWindow(const ScaledWindow&) = delete;
    ScaledWindow& operator=(const ScaledWindow&) = delete;
};

// The phone's screen in a window scaled to fit a 1280x1024 desktop (530x942 pixels), as the
// window's software renderer draws it: every picture scaled on the way.
void BM_DrawFullScreenScaledWindow(benchmark::State& state) {
    auto* fonts = SharedFonts(state);
    if (!fonts) return;
    auto e = PlayScreen(*fonts, 720, 1280);
    ScaledWindow window;
    if (!window.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Renderer* renderer = window.renderer;
    SDL_Surface* surface = window.surface;
    {
        orchard::sdl::Painter painter(renderer, *fonts, true, surface->format->format);
        orchard::DrawList list;
        orchard::CollectDrawList(*e, list);
        painter.Draw(list);
        for (auto _ : state) {
            painter.Draw(list);
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_DrawFullScreenScaledWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same window when one fruit moves a pixel each frame: only the rectangles around it are
// repainted, as a window whose surface keeps its pixels does.
void BM_RepaintOneFruitScaledWindow(benchmark::State& state) {
    auto* fonts = SharedFonts(state);
    if (!fonts) return;
    auto e = PlayScreen(*fonts, 720, 1280);
    ScaledWindow window;
    if (!window.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Renderer* renderer = window.renderer;
    SDL_Surface* surface = window.surface;
    {
        orchard::sdl::Painter painter(renderer, *fonts, true, surface->format->format, true);
        orchard::DrawList list;
        orchard::CollectDrawList(*e, list);
        painter.Draw(list);
        engine::GameObject& fruit = *e->Find("Fruit");
        int frame = 0;
        for (auto _ : state) {
            fruit.localPosition.x += (frame++ % 20 < 10 ? 1.0f : -1.0f) / 64 * 1.4f;
            orchard::CollectDrawList(*e, list);
            painter.Draw(list, orchard::sdl::Repaint::Changed);
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_RepaintOneFruitScaledWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
