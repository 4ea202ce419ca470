#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "frontend/ScriptRunner.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace {

// In a window of SDL's dummy driver, drawn by the software renderer into the window's surface:
// a frame where nothing changed shows nothing, and a picture that moved shows only around
// itself, where it was and where it is.
TEST(PartialPresent, AStillFrameShowsNothingAndAMoveOnlyItsRectangle) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    std::string why;
    auto fonts = orchard::sdl::Fonts::Open(why);
    if (!fonts) GTEST_SKIP() << why;
    {
        engine::Engine::Options o;
        auto platform = std::make_unique<engine::Platform>();
        platform->screenSize = {360, 640};
        o.platform = std::move(platform);
        engine::Engine e(std::move(o));
        auto window = orchard::sdl::WindowFrontEnd::Create(e, *fonts, why, orchard::RendererKind::Software);
        ASSERT_TRUE(window) << why;
        e.scenes().Register("Square", [](engine::SceneBuilder& b) {
            b.Camera();
            b.Sprite(nullptr, "Back", {}, std::make_shared<engine::Sprite>(engine::Sprite{"Back", {12, 20}, std::make_shared<const engine::Image>(4, 4, 0x204060ffu)}), -1);
            b.Sprite(nullptr, "Square", {0, 0}, std::make_shared<engine::Sprite>(engine::Sprite{"Red", {2, 2}, std::make_shared<const engine::Image>(4, 4, 0xff0000ffu)}), 1);
            b.Label(nullptr, "Score", {0, 6}, "120", 1.0f);
        });
        e.scenes().LoadNow("Square");
        orchard::ScriptRunner loop(e, *window, "window");
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop.Frame());
        const auto shown = window->presented();
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(loop.Frame());
        EXPECT_EQ(window->presented(), shown) << "nothing changed, nothing shown";

        e.Find("Square")->localPosition.x += 1;
        ASSERT_TRUE(loop.Frame());
        ASSERT_EQ(window->presented(), shown + 1);
        SDL_Window* sdlWindow = nullptr;
        for (Uint32 id = 1; !sdlWindow && id < 64; ++id) sdlWindow = SDL_GetWindowFromID(id);
        ASSERT_TRUE(sdlWindow);
        int w = 0, h = 0;
        SDL_GetWindowSize(sdlWindow, &w, &h);
        long area = 0;
        SDL_Rect all{};
        for (const SDL_Rect& r : window->shownRects()) {
            area += static_cast<long>(r.w) * r.h;
            SDL_UnionRect(&all, &r, &all);
        }
        // The square is 2 by 2 units and moved 1: 3 by 2 units around the middle, in the window's pixels.
        const float pixelsPerUnit = static_cast<float>(h) / 20;
        EXPECT_LE(area, static_cast<long>(3.5f * pixelsPerUnit * 2.5f * pixelsPerUnit)) << "only around the square";
        EXPECT_LE(all.y + all.h, h / 2 + static_cast<int>(1.5f * pixelsPerUnit)) << "the score above it is not shown again";
        EXPECT_GE(all.y, h / 2 - static_cast<int>(1.5f * pixelsPerUnit));
    }
    fonts.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
