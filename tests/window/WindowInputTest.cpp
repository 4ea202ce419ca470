#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bridge/NativeDialogs.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "engine/Tween.h"
#include "frontend/ScriptRunner.h"
#include "platform/sdl/SdlFrontEnd.h"

namespace {

// A window of SDL's dummy video driver: events pushed into SDL's queue come out of
// PollEvents as the engine's input, as on a desktop.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        videoStarted_ = true;
        std::string why;
        fonts_ = orchard::sdl::Fonts::Open(why);
        if (!fonts_) GTEST_SKIP() << why;
        engine::Engine::Options o;
        auto platform = std::make_unique<engine::Platform>();
        platform->screenSize = {720, 1280};
        o.platform = std::move(platform);
        engine_ = std::make_unique<engine::Engine>(std::move(o));
        window_ = orchard::sdl::WindowFrontEnd::Create(*engine_, *fonts_, why);
        ASSERT_TRUE(window_) << why;
        sdlWindow_ = SDL_GetWindowFromID(1);
        for (Uint32 id = 1; !sdlWindow_ && id < 16; ++id) sdlWindow_ = SDL_GetWindowFromID(id);
        ASSERT_TRUE(sdlWindow_);
    }
    void TearDown() override {
        window_.reset();
        engine_.reset();
        fonts_.reset();
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.touchId = 1;
        ev.tfinger.fingerId = finger;
        ev.tfinger.x = x;
        ev.tfinger.y = y;
        ev.tfinger.pressure = 1;
        ev.tfinger.windowID = SDL_GetWindowID(sdlWindow_);
        SDL_PushEvent(&ev);
    }
    // Lets SDL deliver its own window events, then the engine starts a frame.
    void Frame() {
        ASSERT_TRUE(window_->PollEvents(*engine_));
        engine_->input().BeginFrame();
    }

    bool videoStarted_ = false;
    std::unique_ptr<orchard::sdl::Fonts> fonts_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<orchard::sdl::WindowFrontEnd> window_;
    SDL_Window* sdlWindow_ = nullptr;
};

// Finger positions are fractions of the window; the game's are its own pixels, origin
// bottom-left; the left mouse button reads the same. The window is letterboxed both ways
// round: wider and taller than the game.
TEST_F(WindowInput, FingersAndTheMouseBecomeTouchesAtTheGamesPixels) {
    struct Case {
        int windowW, windowH;
        float x, y;          // where the finger lands in the window, pixels
        engine::Vec2 game;   // where that is in the game
    };
    // The game is 720 by 1280; a 600 by 800 window shows it at 0.625, 75 pixels in from the left.
    const Case cases[] = {
        {360, 640, 180, 320, {360, 640}},
        {360, 640, 90, 160, {180, 960}},
        {600, 800, 75 + 112.5f, 200, {180, 960}},
        {600, 800, 75 + 337.5f, 700, {540, 160}},
        {800, 500, 400 - 140.625f + 35.15625f, 437.5f, {90, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        SDL_SetWindowSize(sdlWindow_, c.windowW, c.windowH);
        Frame();
        Finger(SDL_FINGERDOWN, 7, c.x / static_cast<float>(c.windowW), c.y / static_cast<float>(c.windowH));
        Frame();
        const auto& input = engine_->input();
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_EQ(input.GetTouch(0).fingerId, 0);
        EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);
        EXPECT_NEAR(input.GetTouch(0).position.x, c.game.x, 3);
        EXPECT_NEAR(input.GetTouch(0).position.y, c.game.y, 3);
        Finger(SDL_FINGERUP, 7, c.x / static_cast<float>(c.windowW), c.y / static_cast<float>(c.windowH));
        Frame();
        Frame();
        EXPECT_EQ(input.touchCount(), 0);

        // The left mouse button reads the same.
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.windowID = SDL_GetWindowID(sdlWindow_);
        press.button.button = SDL_BUTTON_LEFT;
        press.button.state = SDL_PRESSED;
        press.button.x = static_cast<int>(std::lround(c.x));
        press.button.y = static_cast<int>(std::lround(c.y));
        SDL_PushEvent(&press);
        Frame();
        ASSERT_EQ(input.touchCount(), 1);
        EXPECT_NEAR(input.GetTouch(0).position.x, c.game.x, 3);
        EXPECT_NEAR(input.GetTouch(0).position.y, c.game.y, 3);
        press.type = SDL_MOUSEBUTTONUP;
        press.button.state = SDL_RELEASED;
        SDL_PushEvent(&press);
        Frame();
        Frame();
    }
}

// A second finger is touch 1 while the first is down; once the first lifts, a new finger
// takes the free number 0 again.
TEST_F(WindowInput, FingersTakeTheLowestFreeTouchNumber) {
    SDL_SetWindowSize(sdlWindow_, 360, 640);
    Frame();
    Finger(SDL_FINGERDOWN, 100, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 200, 0.75f, 0.5f);
    Frame();
    const auto& input = engine_->input();
    ASSERT_EQ(input.touchCount(), 2);
    Finger(SDL_FINGERUP, 100, 0.25f, 0.5f);
    Frame();
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    Finger(SDL_FINGERDOWN, 300, 0.5f, 0.25f);
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    bool found = false;
    for (const auto& t : input.touches())
        if (t.fingerId == 0) {
            found = true;
            EXPECT_NEAR(t.position.x, 360, 3);
            EXPECT_NEAR(t.position.y, 960, 3);
        }
    EXPECT_TRUE(found);
}

class TapCounter : public engine::Behaviour {
public:
    std::vector<std::string> taps;
    void Update() override {
        if (auto tap = TapThisFrame()) taps.push_back(tap->name);
    }
};

// In a window as headless, an open native dialog takes the presses: the game under it gets none.
TEST_F(WindowInput, AnOpenDialogTakesTheClicksAndTheGameBelowGetsNone) {
    SDL_SetWindowSize(sdlWindow_, 360, 640);
    engine_->scenes().Register("Game", [](engine::SceneBuilder& b) {
        b.Camera();
        b.Object("PlayButton").AddComponent<engine::Collider2D>(engine::Collider2D::Box({20, 20}));
        b.Object("Counter").AddComponent<TapCounter>();
    });
    engine_->scenes().LoadNow("Game");
    auto& counter = *engine_->Find("Counter")->GetComponent<TapCounter>();
    orchard::bridge::NativeDialogs dialogs(*engine_);
    bool answered = false;
    dialogs.Show("Notice", "Text", {{"OK", [&] { answered = true; }}});
    auto click = [&](engine::Vec2 world) {
        const engine::Vec2 game = engine_->WorldToScreen(world);
        SDL_Event ev{};
        ev.button.windowID = SDL_GetWindowID(sdlWindow_);
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = static_cast<int>(std::lround(game.x / 2));  // the window is half the game's size
        ev.button.y = static_cast<int>(std::lround((1280 - game.y) / 2));
        for (Uint32 type : {Uint32{SDL_MOUSEBUTTONDOWN}, Uint32{SDL_MOUSEBUTTONUP}}) {
            ev.type = type;
            SDL_PushEvent(&ev);
            ASSERT_TRUE(window_->PollEvents(*engine_));
            engine_->Step(1.0 / 60);
        }
        engine_->Step(1.0 / 60);
    };
    click({0, 9});  // on the game's button, beside the dialog's panel
    EXPECT_TRUE(dialogs.open());
    EXPECT_TRUE(counter.taps.empty());
    click(engine_->Find("DialogButton0")->GetComponent<engine::Collider2D>()->WorldCenter());
    EXPECT_TRUE(answered);
    EXPECT_FALSE(dialogs.open());
    EXPECT_TRUE(counter.taps.empty());
    click({0, 9});
    EXPECT_EQ(counter.taps, std::vector<std::string>{"PlayButton"});
}

// The window's pacing, in the loop the app runs: a frame is painted only when it differs from
// the one shown or the window was exposed, and the window sleeps while nothing moves.
TEST_F(WindowInput, AnIdleSceneIsPaintedOnceAndAMovingOneEveryFrame) {
    engine_->scenes().Register("Still", [](engine::SceneBuilder& b) {
        b.Camera();
        auto square = std::make_shared<engine::Sprite>();
        square->size = {2, 2};
        b.Sprite(nullptr, "Tile", {0, 0}, square, 1);
        b.Label(nullptr, "Score", {0, 5}, "12", 1.0f);
    });
    engine_->scenes().LoadNow("Still");
    orchard::ScriptRunner loop(*engine_, *window_, "window");
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(loop.Frame());
    EXPECT_EQ(window_->pacer().painted(), 1);
    ASSERT_TRUE(window_->plan().sleep.has_value());
    EXPECT_GT(*window_->plan().sleep, 0) << "asleep until the next event or idle tick";

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(sdlWindow_);
    SDL_PushEvent(&exposed);
    ASSERT_TRUE(loop.Frame());
    EXPECT_EQ(window_->pacer().painted(), 2) << "what the window showed may be gone";

    engine_->tweens().MoveBy(*engine_->Find("Tile"), {3, 0}, 10).Ease("linear");
    ASSERT_TRUE(loop.Frame());
    const double moving = engine_->clock().unscaledTime;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(loop.Frame());
        EXPECT_EQ(window_->plan().sleep, 0.0) << "at the display's pace while it moves";
    }
    EXPECT_EQ(window_->pacer().painted(), 13);
    EXPECT_GE(engine_->clock().unscaledTime - moving, 10 * 0.015) << "and no faster than the display";
}

class Waiter : public engine::Behaviour {
public:
    std::optional<std::int64_t> endedIn;  // the frame
    void Start() override { StartRoutine(Wait()); }
    engine::Routine Wait() {
        co_await engine::Seconds(2);
        endedIn = time().frameCount;
    }
};

// Game time is the window's real time, sleeps included: a routine waiting 2 s ends in the
// first frame at or past 2 s of game time, though the window slept on an unchanging screen.
TEST_F(WindowInput, ARoutineWaitingTwoSecondsEndsOnTimeThoughTheWindowSleeps) {
    engine_->scenes().Register("Waiting", [](engine::SceneBuilder& b) {
        b.Camera();
        b.Object("Waiter").AddComponent<Waiter>();
    });
    engine_->scenes().LoadNow("Waiting");
    auto& waiter = *engine_->Find("Waiter")->GetComponent<Waiter>();
    orchard::ScriptRunner loop(*engine_, *window_, "window");
    ASSERT_TRUE(loop.Frame());
    const double began = engine_->clock().time;
    std::vector<double> times;  // game time after each frame
    while (!waiter.endedIn && engine_->clock().time < began + 5) {
        ASSERT_TRUE(loop.Frame());
        times.push_back(engine_->clock().time - began);
    }
    ASSERT_TRUE(waiter.endedIn.has_value());
    ASSERT_GE(times.size(), 2u);
    EXPECT_GE(times.back(), 2.0 - 1e-9) << "not before";
    EXPECT_LT(times[times.size() - 2], 2.0) << "and in the frame it fell due";
    EXPECT_LT(times.size(), 60u) << "the window slept in between, it did not step 120 frames";
}

// The software renderer draws a window that scales the game in the window's own pixels: the
// game lands where SDL's letterboxing puts it, and clicks still read in the game's pixels.
TEST_F(WindowInput, AScaledWindowShowsTheGameWhereItsClicksLand) {
    ASSERT_TRUE(window_->software());
    engine_->scenes().Register("Square", [](engine::SceneBuilder& b) {
        b.Camera().GetComponent<engine::Camera>()->background = engine::Color::Hex(0x0000ff);
        auto red = std::make_shared<engine::Sprite>();
        red->size = {2, 2};
        red->image = std::make_shared<const engine::Image>(4, 4, 0xff0000ffu);
        b.Sprite(nullptr, "Square", {0, 0}, red, 1).AddComponent<engine::Collider2D>(engine::Collider2D::Box({2, 2}));
        b.Object("Counter").AddComponent<TapCounter>();
    });
    engine_->scenes().LoadNow("Square");
    auto& counter = *engine_->Find("Counter")->GetComponent<TapCounter>();
    orchard::ScriptRunner loop(*engine_, *window_, "window");
    SDL_Renderer* renderer = SDL_GetRenderer(sdlWindow_);
    ASSERT_TRUE(renderer);
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{360, 640}, Case{600, 800}, Case{800, 500}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_SetWindowSize(sdlWindow_, c.w, c.h);
        ASSERT_TRUE(loop.Frame());
        ASSERT_TRUE(loop.Frame());
        // The game is 720 by 1280, scaled to fit and centred; the square is 128 game pixels wide.
        const float scale = std::min(static_cast<float>(c.w) / 720, static_cast<float>(c.h) / 1280);
        const float left = (static_cast<float>(c.w) - 720 * scale) / 2, top = (static_cast<float>(c.h) - 1280 * scale) / 2;
        auto at = [&](float gameX, float gameY) { return SDL_Point{static_cast<int>(left + gameX * scale), static_cast<int>(top + gameY * scale)}; };

        counter.taps.clear();
        SDL_Event click{};
        click.button.windowID = SDL_GetWindowID(sdlWindow_);
        click.button.button = SDL_BUTTON_LEFT;
        const SDL_Point inside = at(360 + 50, 640 + 50);
        click.button.x = inside.x;
        click.button.y = inside.y;
        for (Uint32 type : {Uint32{SDL_MOUSEBUTTONDOWN}, Uint32{SDL_MOUSEBUTTONUP}}) {
            click.type = type;
            SDL_PushEvent(&click);
            ASSERT_TRUE(loop.Frame());
        }
        EXPECT_EQ(counter.taps, std::vector<std::string>{"Square"});

        SDL_RenderSetLogicalSize(renderer, 0, 0);  // read the whole window, in its own pixels
        std::vector<Uint32> pixels(static_cast<std::size_t>(c.w) * static_cast<std::size_t>(c.h));
        const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), c.w * 4) == 0;
        SDL_RenderSetLogicalSize(renderer, 720, 1280);
        ASSERT_TRUE(read) << SDL_GetError();
        auto pixel = [&](SDL_Point p) { return pixels[static_cast<std::size_t>(p.y) * static_cast<std::size_t>(c.w) + static_cast<std::size_t>(p.x)]; };
        EXPECT_EQ(pixel(at(360, 640)), 0xff0000ffu) << "the square, at the centre";
        EXPECT_EQ(pixel(at(360 + 56, 640 - 56)), 0xff0000ffu) << "near its corner";
        EXPECT_EQ(pixel(at(360 + 72, 640)), 0x0000ffffu) << "beside it, the background";
        EXPECT_EQ(pixel(at(360, 640 + 72)), 0x0000ffffu) << "below it";
    }
}

struct Vec2Size {
    int w, h;
};

// A picture that moved by less than a pixel comes to the same pixels: the frame is not drawn
// or shown again; a move by whole pixels is.
TEST_F(WindowInput, AFrameThatComesToTheSamePixelsIsNotShownAgain) {
    engine_->scenes().Register("Square", [](engine::SceneBuilder& b) {
        b.Camera();
        auto red = std::make_shared<engine::Sprite>();
        red->size = {2, 2};
        red->image = std::make_shared<const engine::Image>(4, 4, 0xff0000ffu);
        b.Sprite(nullptr, "Square", {0, 0}, red, 1);
    });
    engine_->scenes().LoadNow("Square");
    orchard::ScriptRunner loop(*engine_, *window_, "window");
    for (const Vec2Size window : {Vec2Size{720, 1280}, Vec2Size{360, 640}}) {
        SCOPED_TRACE(std::to_string(window.w) + "x" + std::to_string(window.h));
        SDL_SetWindowSize(sdlWindow_, window.w, window.h);
        ASSERT_TRUE(loop.Frame());
        ASSERT_TRUE(loop.Frame());
        const auto painted = window_->pacer().painted(), shown = window_->presented();
        engine::GameObject& square = *engine_->Find("Square");
        square.localPosition.x += 0.1f / 64;  // a tenth of a game pixel
        ASSERT_TRUE(loop.Frame());
        EXPECT_EQ(window_->pacer().painted(), painted + 1) << "the frame differs";
        EXPECT_EQ(window_->presented(), shown) << "but not in its pixels";
        square.localPosition.x += 4.0f / 64;
        ASSERT_TRUE(loop.Frame());
        EXPECT_EQ(window_->presented(), shown + 1);
    }
}

}  // namespace
