#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridge/DesktopNative.h"
#include "bridge/NativeBridge.h"
#include "bridge/RecordingNative.h"
#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "kit/OverlayReturn.h"
#include "profile/Config.h"
#include "scenes/Scenes.h"

namespace storetest {

// Seconds per step. Wait counts with it, so half a second is 30 frames.
constexpr double kFrame = 1.0 / 60;

// A store that outlives each start of the app, as the phone's does.
class ForwardingPrefs : public engine::Prefs {
public:
    // Holds a reference and owns nothing: the target must outlive the engine that owns this
    // object.
    explicit ForwardingPrefs(engine::Prefs& to) : to_(to) {}
    bool HasKey(std::string_view key) const override { return to_.HasKey(key); }
    int GetInt(std::string_view key, int fallback) const override { return to_.GetInt(key, fallback); }
    std::string GetString(std::string_view key, std::string_view fallback) const override { return to_.GetString(key, fallback); }
    void SetInt(std::string_view key, int value) override { to_.SetInt(key, value); }
    void SetString(std::string_view key, std::string_view value) override { to_.SetString(key, value); }
    void DeleteKey(std::string_view key) override { to_.DeleteKey(key); }
    void DeleteAll() override { to_.DeleteAll(); }
    void BeginBatch() override { to_.BeginBatch(); }
    bool EndBatch() override { return to_.EndBatch(); }
    bool Lasting() const override { return to_.Lasting(); }

private:
    engine::Prefs& to_;
};

// Stands in for the menu's "bg" or play's "ToolBar": what the overlay tells it, and every press
// and back key that reaches its scene.
class Receiver : public engine::Behaviour, public orchard::OverlayReturn {
public:
    std::vector<std::string> messages;  // "BackFromStore(8938)"
    // Update adds at most one to each per call, so these count the frames in which a tap or back
    // key was seen.
    int taps = 0, backs = 0;
    void BackFromStore(const orchard::StoreClosed& closed) override {
        // With the amount in the text, one comparison checks the call, the coins and how often it
        // came.
        messages.push_back("BackFromStore(" + std::to_string(closed.coins) + ")");
    }
    void BackFromCheckIn() override { messages.push_back("BackFromCheckIn()"); }
    void Update() override {
        if (TapThisFrame()) ++taps;
        if (BackPressed()) ++backs;
    }
};

enum class Below { Menu, Play };

struct Launch {
    Below below = Below::Menu;
    std::string language = "en";
    bool desktopNative = false;  // the desktop side with its sandbox dialog, else a recorder
};

// One start of the app on the shared store, with a stand-in scene below the overlay and the
// wall clock at a day the test chooses.
class OverlayTest : public ::testing::Test {
protected:
    // The engine goes first because its preferences refer to *backing; an object a test puts there
    // must live until the engine is gone.
    void TearDown() override { engine_.reset(); }

    void Start(const Launch& launch = {}) {
        // The old engine is destroyed before the next is built, so two never use the store at
        // once. References and pointers taken from the old one end here.
        engine_.reset();
        engine::Engine::Options options;
        options.seed = 3;
        // The pointer is followed now: a test that wants another store sets backing before Start.
        options.prefs = std::make_unique<ForwardingPrefs>(*backing);
        auto platform = std::make_unique<engine::Platform>();
        platform->screenSize = {720, 1280};
        platform->language = launch.language;
        options.platform = std::move(platform);
        auto clock = std::make_unique<engine::FixedWallClock>(date);
        // Built from date at each start, so a test changes the day by changing date and starting
        // again.
        clock_ = clock.get();
        options.wallClock = std::move(clock);
        engine_ = std::make_unique<engine::Engine>(std::move(options));
        orchard::RegisterArt(*engine_);
        orchard::RegisterStore(*engine_);
        RegisterStandIns();
        if (launch.desktopNative) {
            orchard::bridge::InstallNative(*engine_, std::make_unique<orchard::bridge::DesktopNative>(*engine_, "test"));
            // Calls reads through this pointer, so it can be used only after a start with the
            // recorder.
            native_ = nullptr;
        } else {
            auto native = std::make_unique<orchard::bridge::RecordingNative>();
            native_ = native.get();
            orchard::bridge::InstallNative(*engine_, std::move(native));
        }
        e().scenes().LoadNow(launch.below == Below::Menu ? "MenuStandIn" : "PlayStandIn");
        Frames(1);
    }
    // Loads the overlay over the stand-in, as the menu or play does, and lets it start.
    void Open(const char* overlay) {
        e().scenes().LoadAdditive(overlay);
        Frames(2);
    }
    void StartWith(const char* overlay, const Launch& launch = {}) {
        Start(launch);
        Open(overlay);
    }

    engine::Engine& e() { return *engine_; }
    orchard::Config& Profile() { return orchard::Config::Of(e()); }
    int Coins() { return Profile().MyCoin(); }
    int Today() { return e().DayNumber(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Step(kFrame);
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 0.6 s gives 36 even if the division
    // falls just short of it.
    void Wait(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

    void Press(engine::Vec2 world) {
        // The screen point is kept so that Release lifts the finger where it went down, even if
        // the object has moved meanwhile.
        pressed_ = e().WorldToScreen(world);
        e().input().PointerDown(0, pressed_);
    }
    void Release() { e().input().PointerUp(0, pressed_); }
    void TapAt(engine::Vec2 world) {
        Press(world);
        // A step between down and up lets the game see the press before its release; the two after
        // it let the reaction run.
        Frames(1);
        Release();
        Frames(2);
    }
    // A missing object or collider fails the test without stopping it; the result is then the zero
    // vector, and a Tap goes there.
    engine::Vec2 Where(const std::string& name) {
        engine::GameObject* o = e().Find(name);
        EXPECT_NE(o, nullptr) << name;
        auto* collider = o ? o->GetComponent<engine::Collider2D>() : nullptr;
        EXPECT_NE(collider, nullptr) << name;
        return collider ? collider->WorldCenter() : engine::Vec2{};
    }
    void Tap(const std::string& name) { TapAt(Where(name)); }
    void HoldBack(int frames) {
        e().input().KeyDown(engine::Key::Escape);
        Frames(frames);
        e().input().KeyUp(engine::Key::Escape);
        // This last step lets the game see the key go up.
        Frames(1);
    }

    Receiver& Told(const std::string& object) {
        engine::GameObject* o = e().Find(object);
        Receiver* r = o ? o->GetComponent<Receiver>() : nullptr;
        // There is no reference to nothing, so this throws where Where only records a failure.
        if (!r) throw std::runtime_error("no receiver on " + object);
        return *r;
    }
    bool Loaded(const char* scene) { return e().scenes().Get(scene) != nullptr; }
    bool Shown(const std::string& name) {
        engine::GameObject* o = e().FindIncludingInactive(name);
        // A name that is not found counts as not shown, so this also serves to check that
        // something has gone.
        return o && o->activeInHierarchy() && !o->destroyed();
    }
    std::string Text(const std::string& name) {
        engine::GameObject* o = e().FindIncludingInactive(name);
        auto* label = o ? o->GetComponentInChildren<engine::Label>() : nullptr;
        return label ? label->text : "<no label " + name + ">";
    }
    int Clicks() {
        // The cast to a reference throws std::bad_cast if the engine runs with other audio.
        const auto& history = dynamic_cast<engine::SilentAudio&>(e().audio()).History();
        return static_cast<int>(std::count_if(history.begin(), history.end(), [](const auto& p) { return p.clip == "click"; }));
    }
    std::vector<std::string> Calls(const std::string& method) {
        std::vector<std::string> out;
        for (const auto& c : native_->calls())
            if (c.method == method) out.push_back(c.Text());
        return out;
    }

    // Declared ahead of engine_, so it is also destroyed after it.
    engine::MemoryPrefs store;
    engine::Prefs* backing = &store;  // what each start's store forwards to (a disk store in kill tests)
    engine::LocalDateTime date{2025, 6, 10, 12, 0, 0};
    engine::FixedWallClock* clock_ = nullptr;
    // Owned by the engine and set anew by each Start.
    orchard::bridge::RecordingNative* native_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;

private:
    engine::Vec2 pressed_;
    // A camera, a collider over the whole screen (so any press that got through would count),
    // and the receivers: the menu's "bg", or play's "ToolBar" (with a "bg" too, which play
    // must win over).
    void RegisterStandIns() {
        auto build = [](engine::SceneBuilder& scene, std::vector<const char*> receivers) {
            scene.Camera();
            scene.Object("Everything").AddComponent<engine::Collider2D>(engine::Collider2D::Box({40, 40}));
            for (const char* name : receivers) scene.Object(name).AddComponent<Receiver>();
        };
        // build is captured by copy because the scene is built later, when this function has
        // returned.
        e().scenes().Register("MenuStandIn", [build](engine::SceneBuilder& s) { build(s, {"bg"}); });
        e().scenes().Register("PlayStandIn", [build](engine::SceneBuilder& s) { build(s, {"ToolBar", "bg"}); });
    }
};

}  // namespace storetest
