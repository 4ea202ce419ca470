#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bridge/NativeDialogs.h"
#include "engine/Behaviour.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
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

}  // namespace
