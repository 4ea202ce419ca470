/*
 * Runs the real PopStar scene headless, with a store, a platform and a native side that the tests
 * control. Start builds an engine and loads the scene; time then moves only when a test steps
 * frames, so runs repeat exactly. Taps and keys go in through the engine's input, and results are
 * read from labels, objects, sounds, the log, the store or the game itself. The store belongs to
 * the fixture and outlives each engine, which is what lets one start find what another saved.
 * References from Game() and the raw pointers are good only until the next start; a reload of the
 * scene also calls for a new Game().
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bridge/NativeBridge.h"
#include "bridge/RecordingNative.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "popstar/BoardPicture.h"
#include "popstar/PopStarGamePlay.h"
#include "popstar/PopStarRules.h"
#include "profile/StoreDouble.h"
#include "scenes/Scenes.h"

namespace popstartest {

using namespace orchard::popstar;

// Tests wait in whole frames of this length: 2.3 seconds are 138 of them.
constexpr double kFrame = 1.0 / 60;

// Tests name just the fields they change, as in {.screen = ...}; named fields must be given in the
// order declared here.
struct Launch {
    engine::Vec2 screen{720, 1280};
    std::string language = "en";
    bool withMenu = true;
};

// The PopStar scene in an engine of its own; every Start() is a new start of the app on the
// same store.
class PopStarScene : public ::testing::Test {
protected:
    void TearDown() override { engine_.reset(); }

    PopStarGamePlay& Start(const Launch& launch = {}) {
        // The old engine is dropped with no Quit, so a second Start in a test acts as a kill.
        engine_.reset();
        engine::Engine::Options options;
        // Every start uses the same seed, so new games deal the same board unless a test changes
        // it.
        options.seed = seed;
        auto prefs = std::make_unique<storetest::StoreDouble>(store);
        prefs->lasting = &lasting;
        // Kept as a raw pointer because ownership passes to the engine just below.
        storeDouble = prefs.get();
        options.prefs = std::move(prefs);
        auto platform = std::make_unique<engine::Platform>();
        platform->screenSize = launch.screen;
        platform->language = launch.language;
        options.platform = std::move(platform);
        engine_ = std::make_unique<engine::Engine>(std::move(options));
        orchard::RegisterPopStar(*engine_);
        // A stand-in for the menu, so that leaving has somewhere to go.
        if (launch.withMenu)
            engine_->scenes().Register("MainMenu", [](engine::SceneBuilder& scene) { scene.Object("MenuMarker"); });
        auto native = std::make_unique<orchard::bridge::RecordingNative>();
        native_ = native.get();
        orchard::bridge::InstallNative(*engine_, std::move(native));
        // The scenes must be registered and the native side installed before the load, which runs
        // the scene's set-up.
        engine_->scenes().LoadNow(kSceneName);
        Frames(1);
        return Game();
    }
    // A saved game for the next start.
    void Save(int level, int score, const std::string& slots) {
        // Written straight to the store and not through the double, so these writes do not count
        // as the game's own.
        store.SetInt("PopStarGameState", 1);
        store.SetInt("PopStarLevel", level);
        store.SetInt("PopStarScore", score);
        store.SetString("PopStarSlots", slots);
    }
    void Save(int level, int score, const Board& board) { Save(level, score, ToSlots(board)); }
    // Starts on a saved board and waits for its set-up to end.
    PopStarGamePlay& StartOn(const Board& board, int score = 0, int level = 1, const Launch& launch = {}) {
        // The order differs from StartOn's: Save takes the level first, StartOn the score first,
        // and both are ints, so a swap still compiles.
        Save(level, score, board);
        Start(launch);
        Wait(2.3);
        return Game();
    }

    engine::Engine& e() { return *engine_; }
    PopStarGamePlay& Game() {
        PopStarGamePlay* game = PopStarGamePlay::Instance.get();
        // ASSERT_NE cannot be used in a function that returns a value.
        EXPECT_NE(game, nullptr);
        return *game;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Step(kFrame);
    }
    // The half rounds to the nearest frame; cut off instead, a quotient a hair under 9 would wait
    // 8 frames.
    void Wait(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    double Now() const { return engine_->clock().time; }

    engine::Vec2 SlotPoint(int x, int y) {
        const PopStarGeometry& g = Game().geometry;
        // Rows count downwards while the world's y grows upwards, hence the minus. On the default
        // screen, with a delta of 1.08 and offsets of -4.86 and 2.5, slot (0,9) lies at -4.86,
        // -7.22.
        return {static_cast<float>(x) * g.delta + g.xOffset, g.yOffset - g.delta * static_cast<float>(y)};
    }
    void TapAt(engine::Vec2 world) {
        const engine::Vec2 at = e().WorldToScreen(world);
        e().input().PointerDown(0, at);
        // The press and the release need frames of their own to be seen as a tap, so each tap
        // takes three frames of game time.
        Frames(1);
        e().input().PointerUp(0, at);
        Frames(2);
    }
    void TapSlot(int x, int y) { TapAt(SlotPoint(x, y)); }
    void Tap(const std::string& name) {
        engine::GameObject* o = e().Find(name);
        ASSERT_NE(o, nullptr) << name;
        TapAt(o->GetComponent<engine::Collider2D>()->WorldCenter());
    }
    void Key(engine::Key key) {
        e().input().KeyDown(key);
        Frames(1);
        e().input().KeyUp(key);
        Frames(1);
    }
    // Waits for the running pop sequence to end.
    void Settle(double limit = 10) {
        const double start = Now();
        // Gives the tap time to start its pop; otherwise the loop could find nothing running and
        // end at once.
        Frames(2);
        while (Game().map && Game().map->isPoping && Now() - start < limit) Frames(1);
        Wait(0.6);  // the last scores land
    }

    std::string Text(const std::string& name) {
        engine::GameObject* o = e().FindIncludingInactive(name);
        // A missing object or label comes back as text, so the comparison in the test fails with
        // its name instead of crashing.
        if (!o) return "<no " + name + ">";
        auto* label = o->GetComponentInChildren<engine::Label>();
        return label ? label->text : "<no label on " + name + ">";
    }
    bool Shown(const std::string& name) {
        engine::GameObject* o = e().FindIncludingInactive(name);
        // Looks at objects, not renderers: one whose sprite is switched off still counts as shown.
        return o && o->activeInHierarchy() && !o->destroyed();
    }
    bool Played(const std::string& object, const std::string& state) {
        engine::GameObject* o = e().FindIncludingInactive(object);
        auto* animator = o ? o->GetComponent<engine::Animator>() : nullptr;
        return animator && animator->HasPlayed(state);
    }
    std::vector<std::string> Sounds() {
        std::vector<std::string> names;
        // The history covers the current engine, so counts begin again at each start.
        for (const auto& p : dynamic_cast<engine::SilentAudio&>(e().audio()).History()) names.push_back(p.clip);
        return names;
    }
    int SoundCount(const std::string& clip) {
        const auto s = Sounds();
        return static_cast<int>(std::count(s.begin(), s.end(), clip));
    }
    bool Logged(const std::string& line) { return e().log().Contains(line); }
    Board BoardNow() { return Game().model.board(); }
    int Objects(const std::string& prefix) {
        int n = 0;
        // rfind from position 0 matches only at the front of the name; each match adds 1.
        // Destroyed objects are left out because the walk can still meet them.
        e().ForEachObject([&](engine::GameObject& o) { n += o.name().rfind(prefix, 0) == 0 && !o.destroyed(); });
        return n;
    }

    std::uint64_t seed = 7;
    engine::MemoryPrefs store;
    bool lasting = true;
    storetest::StoreDouble* storeDouble = nullptr;
    orchard::bridge::RecordingNative* native_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
};

// Pairs that no pop joins: twos and threes alternating along the bottom rows from column
// `from`, `count` of them.
inline Board LoneStars(int count, int from = 0, Board board = {}) {
    for (int i = 0; i < count; ++i) {
        // `from` must stay below kColumns, or the width is zero and the division below fails. With
        // 12 stars from column 2 the width is 8: eight fill row 9 and four go to row 8, again from
        // column 2.
        const int width = kColumns - from;
        const int x = from + i % width, y = kRows - 1 - i / width;
        // A step to a neighbour changes x + y by one, so touching stars differ: (2,9) is a 2,
        // (3,9) and (2,8) are 3s.
        board[static_cast<std::size_t>(IndexOf(x, y))] = (x + y) % 2 ? 2 : 3;
    }
    return board;
}

// A pair of 1s at the bottom left and `left` stars that no pop can join beside it.
inline Board PairAnd(int left) {
    // Starting at column 2 keeps columns 0 and 1 for the pair. Once it pops, both close up and the
    // rest moves left together, so its pattern still has no group.
    Board board = LoneStars(left, 2);
    board[IndexOf(0, 9)] = board[IndexOf(1, 9)] = 1;
    return board;
}

}  // namespace popstartest
