#pragma once

// The play scene in an engine of its own: level texts in a scratch assets folder, the profile
// in memory, sounds recorded, the native side recorded, a stand-in "LevelSelect" on request.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bridge/DesktopNative.h"
#include "bridge/NativeBridge.h"
#include "bridge/RecordingNative.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "link/FruitItem.h"
#include "link/Playground.h"
#include "profile/Config.h"
#include "scenes/Scenes.h"
#include "kit/MenuSettings.h"
#include "kit/SoundEffect.h"
#include "support/Process.h"

namespace orchard::testing {

inline constexpr double kFrame = 1.0 / 60;

// A level block with a plain rectangle: FN 4, no shift unless asked.
inline std::string LevelBlock(int level, int X, int Y, const std::string& extra = "", int star1 = 60, int star2 = 40,
                              int star3 = 25, const std::string& move = "None") {
    return "Level " + std::to_string(level) + "\nFS 150\nFN 4\nMOVE " + move + "\nSTAR1 " + std::to_string(star1) +
           "\nSTAR2 " + std::to_string(star2) + "\nSTAR3 " + std::to_string(star3) + "\n" + extra + "SIZE " +
           std::to_string(X) + "X" + std::to_string(Y) + "\n";
}

class PlayFixture : public ::testing::Test {
protected:
    // Scratch assets with the game's own text catalogs: play reads its texts by key.
    void SetUp() override {
        assets_ = testsupport::ScratchDir("orchard-play");
        std::filesystem::copy(std::filesystem::path(ORCHARD_SOURCE_ASSETS) / "texts", assets_ / "texts",
                              std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(assets_);
    }

    // A level text "Maps/<Mode><n>" of the scratch assets.
    void WriteLevels(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(assets_ / "Maps");
        std::ofstream(assets_ / "Maps" / (name + ".txt"), std::ios::binary) << text;
    }

    // The engine, with the profile set to play `level` of `mode`.
    void MakeEngine(int mode, int level, std::uint64_t seed = 1, const std::string& language = "en",
                    engine::Vec2 screen = {720, 1280}) {
        engine::Engine::Options options;
        options.seed = seed;
        options.assets = assets_;
        if (nextPrefs_) options.prefs = std::move(nextPrefs_);
        auto platform = std::make_unique<engine::Platform>();
        platform->language = language;
        platform->screenSize = screen;
        options.platform = std::move(platform);
        engine_ = std::make_unique<engine::Engine>(std::move(options));
        auto native = std::make_unique<bridge::RecordingNative>();
        native_ = native.get();
        bridge::InstallNative(*engine_, std::move(native));
        // An installation with a rating page, as a store's has: the prompt may be offered.
        MenuSettingsOf(*engine_).ratePage = "https://rate.example.org/orchard";
        RegisterFruitLinkPrefabs(*engine_);
        RegisterPlayground(*engine_);
        RegisterSoundEffectTemplate(*engine_);
        for (const char* clip : {"link", "click", "iceBreak", "win", "failed", "abomb", "ahint", "arefresh"}) {
            auto made = std::make_shared<engine::AudioClip>();
            made->name = clip;
            engine_->resources().AddClip(std::string("Audio/") + clip, made);
        }
        Config& config = profile();
        config.SetCurrentMode(mode);
        config.SetCurrentLevel(level);
        // Played before: the first play's guide, which holds Easy 1's clock, has its own tests.
        config.SetEnterFirstLevel(firstPlay_ ? false : true);
    }
    // The next engine's profile has never played (Easy 1 guides and waits for a link).
    bool firstPlay_ = false;
    // The next engine's store, instead of one of its own in memory.
    std::unique_ptr<engine::Prefs> nextPrefs_;
    // Somewhere for "back" to go.
    void AddLevelSelect() {
        e().scenes().Register("LevelSelect", [](engine::SceneBuilder& scene) { scene.Object("LevelSelectMarker"); });
    }

    // The coin store, for play to open over itself.
    void AddStore() { RegisterStore(e()); }
    // A channel that sells coins (it needs a Chinese device).
    void SellCoins(const std::string& channel = "xiaomi") { profile().ChannelString = channel; }
    // The desktop's native side with its sandbox dialogs in place of the recorder.
    bridge::DesktopNative& UseDesktopNative() {
        auto desktop = std::make_unique<bridge::DesktopNative>(e(), "test");
        desktop_ = desktop.get();
        native_ = nullptr;
        bridge::InstallNative(e(), std::move(desktop));
        return *desktop_;
    }
    // Answers the open sandbox dialog by its button.
    void AnswerDialog(const std::string& button) {
        std::string error;
        ASSERT_TRUE(desktop_ && desktop_->dialogs().Answer(button, error)) << error;
        Frames(1);
    }

    engine::Engine& e() { return *engine_; }
    Config& profile() { return Config::Of(*engine_); }
    bridge::RecordingNative& native() { return *native_; }

    // Loads the scene and waits until the board is dealt and has dropped in.
    Playground& Start(double settle = 1.3) {
        e().scenes().LoadNow("Playground");
        Wait(settle);
        return Play();
    }
    Playground& Play() {
        Playground* play = Playground::Instance.get();
        EXPECT_NE(play, nullptr);
        return *play;
    }
    Map& Board() { return *Play().map; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e().Step(kFrame);
    }
    void Wait(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

    // A press and release at a world point, as a finger does it.
    void TapAt(engine::Vec2 world) {
        const engine::Vec2 screen = e().WorldToScreen(world);
        e().input().PointerDown(0, screen);
        Frames(1);
        e().input().PointerUp(0, screen);
        Frames(2);
    }
    void TapCell(const Slot& slot) { TapAt(slot.Position); }
    void TapNamed(const std::string& name) {
        engine::GameObject* o = e().Find(name);
        ASSERT_NE(o, nullptr) << name;
        auto* collider = o->GetComponent<engine::Collider2D>();
        ASSERT_NE(collider, nullptr) << name;
        TapAt(collider->WorldCenter());
    }
    void Key(engine::Key key) {
        e().input().KeyDown(key);
        Frames(1);
        e().input().KeyUp(key);
        Frames(1);
    }

    // A linkable pair of the board, tapped last first as a player taps the second fruit last.
    std::pair<Slot*, Slot*> FindPair() {
        Map& map = Board();
        EXPECT_TRUE(map.FindCanLink());
        Slot* a = map.lastLink2;
        Slot* b = map.lastLink1;
        if (!a || !b || !a->occupied() || !b->occupied() || a == b || !map.canLink(*b, *a)) map.FindLastTwo(a, b);
        return {a, b};
    }
    // Links a pair by two taps and lets the board shift.
    void LinkAPair(double after = 0.5) {
        auto [a, b] = FindPair();
        ASSERT_TRUE(a && b);
        TapCell(*a);
        TapCell(*b);
        ASSERT_FALSE(b->occupied()) << "the pair did not link";
        Wait(after);
    }
    // Clears the board pair by pair, `gap` seconds apart.
    void ClearBoard(double gap = 0.5) {
        for (int guard = 0; guard < 200 && Board().remainingBlocks > 0 && Play().State == GameState::Playing; ++guard)
            LinkAPair(gap);
    }

    int CountPlayed(const std::string& clip) {
        int n = 0;
        for (const auto& p : dynamic_cast<engine::SilentAudio&>(e().audio()).History()) n += p.clip == clip;
        return n;
    }
    static bool Played(const engine::GameObject* o, const std::string& state) {
        auto* a = o ? o->GetComponent<engine::Animator>() : nullptr;
        return a && a->HasPlayed(state);
    }
    std::int32_t Record(int mode, int level) {
        return (*profile().RecordsOf(mode))[static_cast<std::size_t>(level - 1)];
    }
    std::string StoredRecords(int mode) { return e().prefs().GetString("RecordMode" + std::to_string(mode)); }

    std::filesystem::path assets_;
    std::unique_ptr<engine::Engine> engine_;
    bridge::RecordingNative* native_ = nullptr;
    bridge::DesktopNative* desktop_ = nullptr;
};

}  // namespace orchard::testing
