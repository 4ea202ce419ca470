#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "frontend/App.h"
#include "frontend/CommandLine.h"
#include "game2048/GameManager.h"
#include "link/Playground.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "menu/MainMenu.h"
#include "support/Process.h"

namespace {

using orchard::sdl::WindowFrontEnd;
using orchard::sdl::WindowOptions;
using orchard::sdl::WindowPlace;

// The game as it runs on a desktop, in a window of SDL's dummy video driver (one screen of
// 1024 by 768), on a real store in a folder of the test's own: a second window made over the
// same folder is the next start.
class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // the dummy window never has focus
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        videoStarted_ = true;
        std::string why;
        fonts_ = orchard::sdl::Fonts::Open(why);
        if (!fonts_) GTEST_SKIP() << why;
        dir_ = testsupport::ScratchDir("orchard-desktop");
        const char* cache = std::getenv("ORCHARD_CACHE_DIR");
        savedCache_ = cache ? std::optional<std::string>(cache) : std::nullopt;
        setenv("ORCHARD_CACHE_DIR", (dir_ / "cache").c_str(), 1);
    }
    void TearDown() override {
        window_.reset();
        engine_.reset();
        fonts_.reset();
        if (videoStarted_) {
            if (savedCache_) setenv("ORCHARD_CACHE_DIR", savedCache_->c_str(), 1);
            else unsetenv("ORCHARD_CACHE_DIR");
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // A start of the game: the engine over the test's folder, then its window.
    void Start(WindowOptions window = {}, const std::string& scene = "") {
        window_.reset();
        engine_.reset();
        orchard::AppOptions options;
        options.seed = 7;
        options.dataDir = (dir_ / "data").string();
        options.language = "en";
        engine_ = orchard::MakeGameEngine(options);
        std::string why;
        window_ = WindowFrontEnd::Create(*engine_, *fonts_, why, orchard::RendererKind::Software, window);
        ASSERT_TRUE(window_) << why;
        sdl_ = nullptr;
        for (Uint32 id = 1; !sdl_ && id < 64; ++id) sdl_ = SDL_GetWindowFromID(id);
        ASSERT_TRUE(sdl_);
        if (!scene.empty()) {
            ASSERT_TRUE(engine_->scenes().LoadNow(scene));
        }
    }
    void Quit() {
        window_.reset();
        engine_.reset();
    }

    void Frame() {
        ASSERT_TRUE(window_->PollEvents(*engine_));
        engine_->Step(1.0 / 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void RunUntil(const std::function<bool()>& done, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frame();
    }

    void Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        for (Uint32 type : {Uint32{SDL_KEYDOWN}, Uint32{SDL_KEYUP}}) {
            SDL_Event ev{};
            ev.type = type;
            ev.key.windowID = SDL_GetWindowID(sdl_);
            ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            ev.key.keysym.sym = sym;
            ev.key.keysym.mod = mod;
            SDL_PushEvent(&ev);
            Frame();
        }
    }
    void WindowEvent(Uint8 event) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = event;
        ev.window.windowID = SDL_GetWindowID(sdl_);
        SDL_PushEvent(&ev);
        Frame();
    }
    SDL_Rect Rect() const {
        SDL_Rect r;
        SDL_GetWindowPosition(sdl_, &r.x, &r.y);
        SDL_GetWindowSize(sdl_, &r.w, &r.h);
        return r;
    }

    bool videoStarted_ = false;
    std::filesystem::path dir_;
    std::optional<std::string> savedCache_;
    std::unique_ptr<orchard::sdl::Fonts> fonts_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<WindowFrontEnd> window_;
    SDL_Window* sdl_ = nullptr;
};

// F11 and Alt+Enter each switch fullscreen; the choice is there at the next start, and
// --fullscreen starts so whatever was kept. Alt+Enter's Return never reaches the game.
TEST_F(DesktopWindow, FullscreenFollowsBothKeysAndTheNextStartKeepsIt) {
    Start();
    EXPECT_FALSE(window_->fullscreen());
    Key(SDLK_F11);
    EXPECT_TRUE(window_->fullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(sdl_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    Quit();

    Start();
    EXPECT_TRUE(window_->fullscreen()) << "restored at the next start";
    bool returnSeen = false;
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.windowID = SDL_GetWindowID(sdl_);
    down.key.keysym.sym = SDLK_RETURN;
    down.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&down);
    Frame();
    returnSeen = engine_->input().GetKeyDown(engine::Key::Return) || engine_->input().GetKey(engine::Key::Return);
    down.type = SDL_KEYUP;
    SDL_PushEvent(&down);
    Frame();
    EXPECT_FALSE(window_->fullscreen());
    EXPECT_FALSE(returnSeen) << "Alt+Enter is the window's, not the game's";
    Key(SDLK_RETURN);
    EXPECT_FALSE(window_->fullscreen()) << "Return alone is the game's";
    Quit();

    Start();
    EXPECT_FALSE(window_->fullscreen());
    Quit();
    Start({.fullscreen = true});
    EXPECT_TRUE(window_->fullscreen());
}

// The window opens where it was left, as large as it was; a place kept from another desktop
// is brought onto the screen, and no window is ever smaller than the readable minimum (270 by
// 480 for a phone's shape), which the window itself enforces too.
TEST_F(DesktopWindow, SizeAndPlaceAreRestoredOntoTheScreenAndNeverBelowTheMinimum) {
    struct Case {
        const char* what;
        WindowPlace stored;
        SDL_Rect expected;
    };
    const Case cases[] = {
        {"as left", {100, 50, 400, 700, false}, {100, 50, 400, 700}},
        {"off every screen", {-5000, 3000, 400, 700, false}, {312, 34, 400, 700}},
        {"half off the right edge", {900, 10, 400, 700, false}, {624, 10, 400, 700}},
        {"unreadably small", {10, 10, 160, 240, false}, {10, 10, 270, 480}},
        {"larger than the screen", {0, 0, 3000, 3000, false}, {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        Quit();
        {
            orchard::AppOptions options;
            options.dataDir = (dir_ / "data").string();
            auto e = orchard::MakeGameEngine(options);
            orchard::sdl::SaveWindowPlace(e->prefs(), c.stored);
        }
        Start();
        const SDL_Rect r = Rect();
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
    }
    int minW = 0, minH = 0;
    SDL_GetWindowMinimumSize(sdl_, &minW, &minH);
    EXPECT_EQ(minW, 270);
    EXPECT_EQ(minH, 480);
    SDL_SetWindowSize(sdl_, 160, 240);
    EXPECT_EQ(Rect().w, 270);
    EXPECT_EQ(Rect().h, 480);

    // A window moved and resized by the player is kept so.
    SDL_SetWindowPosition(sdl_, 40, 30);
    SDL_SetWindowSize(sdl_, 500, 600);
    WindowEvent(SDL_WINDOWEVENT_MOVED);
    WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    Quit();
    Start();
    const SDL_Rect r = Rect();
    EXPECT_EQ((std::array{r.x, r.y, r.w, r.h}), (std::array{40, 30, 500, 600}));
}

// Leaving the window while a level's clock runs: nothing moves while away, and the return
// shows the level's pause panel with the clock where it stood; play goes on only by Continue.
TEST_F(DesktopWindow, FocusLossPausesAFruitLinkLevelAndTheReturnShowsItsPausePanel) {
    Start({}, "Playground");
    RunUntil([] { return orchard::Playground::Instance && orchard::Playground::Instance->State == orchard::GameState::Playing; });
    Frames(60);
    orchard::Playground& play = *orchard::Playground::Instance;
    ASSERT_EQ(play.State, orchard::GameState::Playing);
    const float left = play.TimeLeft();
    const double gameTime = engine_->clock().time;

    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(engine_->paused());
    Frames(120);
    EXPECT_EQ(engine_->clock().time, gameTime) << "no clock runs while away";
    EXPECT_EQ(engine_->Find("PausedPanel"), nullptr) << "the panel comes on the return";

    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(engine_->paused());
    Frames(60);
    EXPECT_EQ(play.State, orchard::GameState::Paused);
    EXPECT_NE(engine_->Find("PausedPanel"), nullptr);
    EXPECT_FLOAT_EQ(play.TimeLeft(), left) << "the clock where it was";

    // Minimised, the game pauses even where focus does not count.
    Start({.focusPause = false}, "Game2048/Scenes/Game2048");
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(engine_->paused()) << "--no-focus-pause";
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(engine_->paused());
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(engine_->paused()) << "2048 goes on as it was";
}

// A virtual game controller, plugged in while the game runs: the d-pad moves the menu's focus,
// A opens 2048, the stick and the d-pad play it, B goes back to the menu.
TEST_F(DesktopWindow, AGameControllerMovesTheMenusFocusPlays2048AndGoesBack) {
    Start({}, "MainMenu");
    Frames(30);
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_TRUE(pad);
    Frames(2);
    EXPECT_EQ(window_->controllers(), 1);
    auto button = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad, b, 1);
        Frames(2);
        SDL_JoystickSetVirtualButton(pad, b, 0);
        Frames(2);
    };
    auto stick = [&](int axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(pad, axis, value);
        Frames(2);
        SDL_JoystickSetVirtualAxis(pad, axis, 0);
        Frames(2);
    };

    auto& menu = *engine_->Find("bg")->GetComponent<orchard::MainMenu>();
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // the first press shows the focus where it rests
    EXPECT_EQ(menu.focus().Current(*engine_), "TapStart");
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    const std::string below = menu.focus().Current(*engine_);
    EXPECT_NE(below, "TapStart") << "the d-pad moves the focus";
    for (int i = 0; i < 3 && menu.focus().Current(*engine_) != "TapStart2048"; ++i) button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_EQ(menu.focus().Current(*engine_), "TapStart2048");
    button(SDL_CONTROLLER_BUTTON_A);
    RunUntil([&] { return engine_->scenes().Get("Game2048/Scenes/Game2048") != nullptr && engine_->Find("GameManager"); });
    ASSERT_NE(engine_->Find("GameManager"), nullptr) << "A opened 2048";
    Frames(60);

    auto& game = *engine_->Find("GameManager")->GetComponent<orchard::game2048::GameManager>();
    int moved = 0;
    const SDL_GameControllerButton pads[] = {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP,
                                             SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN};
    for (SDL_GameControllerButton b : pads) {
        const auto before = game.Snapshot();
        button(b);
        Frames(30);
        moved += game.Snapshot() == before ? 0 : 1;
    }
    for (auto [axis, value] : {std::pair{SDL_CONTROLLER_AXIS_LEFTX, Sint16{-30000}}, std::pair{SDL_CONTROLLER_AXIS_LEFTY, Sint16{30000}},
                               std::pair{SDL_CONTROLLER_AXIS_LEFTX, Sint16{30000}}, std::pair{SDL_CONTROLLER_AXIS_LEFTY, Sint16{-30000}}}) {
        const auto before = game.Snapshot();
        stick(axis, value);
        Frames(30);
        moved += game.Snapshot() == before ? 0 : 1;
    }
    EXPECT_GE(moved, 4) << "the d-pad and the stick move the tiles (a move into a wall changes nothing)";

    button(SDL_CONTROLLER_BUTTON_B);
    RunUntil([&] { return engine_->Find("bg") != nullptr && engine_->scenes().Get("MainMenu") != nullptr; });
    EXPECT_NE(engine_->scenes().Get("MainMenu"), nullptr) << "B went back to the menu";

    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    Frames(2);
    EXPECT_EQ(window_->controllers(), 0) << "pulled out";
}

}  // namespace
