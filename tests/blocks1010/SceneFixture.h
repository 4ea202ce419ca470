/*
 * Runs the block game's scene in an engine whose frames are stepped by hand. MakeEngine builds the
 * engine, StartScene loads the scene, and SetGrid and Deal then put a chosen position into both
 * the model and the view. Press, Move and Release feed screen points to the input and step frames,
 * so the game reacts as it does in play. Restart hands the store to the next engine through
 * keptPrefs_. The accessors for the game go through Create::Instance and need a started scene.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "blocks1010/Create.h"
#include "blocks1010/MusicMgr.h"
#include "blocks1010/Rules1010.h"
#include "blocks1010/UiManager.h"
#include "blocks1010/View1010.h"
#include "engine/Audio.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "profile/Config.h"
#include "profile/StoreDouble.h"
#include "scenes/Scenes.h"

namespace orchard::blocks1010 {

// The block game's scene in an engine of its own: the store in memory, the sound recorded,
// and helpers that press, drag and release as a player does.
class Blocks1010SceneFixture {
public:
    static constexpr double kFrame = 1.0 / 60;

    void MakeEngine(engine::Vec2 screen = {720, 1280}, const std::string& language = "en", bool withMenu = true) {
        // The old engine goes before the new one is built, so two never live side by side.
        engine_.reset();
        engine::Engine::Options options;
        // The seeded run in the scene tests starts its own generator from this same number.
        options.seed = 1010;
        auto platform = std::make_unique<engine::Platform>();
        platform->language = language;
        platform->screenSize = screen;
        options.platform = std::move(platform);
        // The move empties keptPrefs_, so a later MakeEngine without Restart does not get this
        // store again.
        if (keptPrefs_) options.prefs = std::move(keptPrefs_);
        engine_ = std::make_unique<engine::Engine>(std::move(options));
        Config::Of(*engine_).SetAudioOn(true);
        RegisterBlocks1010(*engine_);
        // Without this scene, leaving for the menu fails to load, which one test relies on.
        if (withMenu) engine_->scenes().Register("MainMenu", [](engine::SceneBuilder& scene) { scene.Object("MenuMarker"); });
    }
    // The next engine runs on `store` through a double that notes batches and can refuse the disk.
    void UseStoreDouble(engine::MemoryPrefs& store) {
        keptPrefs_ = std::make_unique<storetest::StoreDouble>(store);
        MakeEngine();
    }
    // The cast throws std::bad_cast unless the engine runs on the double.
    storetest::StoreDouble& StoreDouble() { return dynamic_cast<storetest::StoreDouble&>(e().prefs()); }
    // A new engine over the same store: the app started again (killed: no quit, no pause).
    void Restart(engine::Vec2 screen = {720, 1280}) {
        // Must come before MakeEngine, which destroys the engine that owns this store. A plain
        // store is copied as it stands, so nothing written during the teardown reaches the next
        // start.
        if (auto* outer = dynamic_cast<storetest::StoreDouble*>(&engine_->prefs()))
            keptPrefs_ = outer->NextStart();
        else
            keptPrefs_ = std::make_unique<engine::MemoryPrefs>(dynamic_cast<engine::MemoryPrefs&>(engine_->prefs()));
        MakeEngine(screen);
    }

    engine::Engine& e() { return *engine_; }
    engine::Prefs& prefs() { return engine_->prefs(); }
    Create& Game() { return *Create::Instance; }
    UiManager& Ui() { return *Game().uiManager; }
    View1010& View() { return *Game().view; }

    Create& StartScene() {
        e().scenes().LoadNow(kSceneName);
        Frames(1);
        EXPECT_TRUE(Create::Instance);
        return Game();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e().Step(kFrame);
    }
    // Rounds to whole frames: 0.35 s is 21 frames, and 0.1 s is 6 even if the division comes out
    // just below.
    void Wait(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

    static int TemplateIndex(std::string_view shape) {
        const auto& shapes = Shapes();
        for (std::size_t i = 0; i < shapes.size(); ++i)
            if (shapes[i].name == shape) return static_cast<int>(i);
        ADD_FAILURE() << "no shape " << shape;
        return 0;
    }
    // Does not run the end test, so the pieces keep their tint until the next release or
    // three-piece Deal.
    void SetGrid(const Grid1010& grid) {
        Game().model.grid = grid;
        View().ShowGrid(grid);
        Game().UpdateToolButtons();
    }
    void Deal(int slot, std::string_view shape, BoxType colour) {
        Game().model.slots[static_cast<std::size_t>(slot)] = {TemplateIndex(shape), static_cast<int>(colour)};
        View().CreatePiece(slot, TemplateIndex(shape), colour);
    }
    // The slot's piece is used up.
    void UseSlot(int slot) {
        Game().model.slots[static_cast<std::size_t>(slot)] = {};
        View().DicBoxPrefab[static_cast<std::size_t>(slot)].ResetData();
    }
    void Deal(std::string_view a, std::string_view b, std::string_view c) {
        // All three slots are filled before the single end test, which would otherwise judge
        // leftover pieces.
        Deal(0, a, BoxType::TYPE1);
        Deal(1, b, BoxType::TYPE2);
        Deal(2, c, BoxType::TYPE3);
        Game().OnCheckIsEnd();
    }
    engine::Vec2 CellWorld(CellPos p) { return View().BoxAt(p).obj->WorldPosition(); }
    engine::Vec2 Screen(engine::Vec2 world) { return e().WorldToScreen(world); }

    void Press(engine::Vec2 world) {
        e().input().PointerDown(0, Screen(world));
        Frames(1);
    }
    void Move(engine::Vec2 world) {
        e().input().PointerMove(0, Screen(world));
        Frames(1);
    }
    // The release, then a frame without a touch, so that the next press is a new one.
    void Release(engine::Vec2 world) {
        e().input().PointerUp(0, Screen(world));
        Frames(2);
    }
    void Tap(engine::Vec2 world) {
        Press(world);
        Release(world);
    }
    void Tap(engine::GameObject* object) {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->activeInHierarchy()) << object->name();
        Tap(object->GetComponent<engine::Collider2D>()->WorldCenter());
    }
    // Down and up fall in separate frames, so the next call can press the same key again.
    void Key(engine::Key key) {
        e().input().KeyDown(key);
        Frames(1);
        e().input().KeyUp(key);
        Frames(1);
    }
    // Where the pointer must be for the held piece's first cell to lie over `cell`; the piece
    // in `slot` is pressed (and held) on its region.
    engine::Vec2 PickUp(int slot) {
        const engine::Vec2 start = Ui().regions[static_cast<std::size_t>(slot)]->WorldPosition();
        Press(start);
        return start;
    }
    engine::Vec2 PointerFor(int slot, engine::Vec2 pointer, CellPos cell) {
        // Takes the gap between pointer and first cell as it is now, lift included, so the piece
        // must already be held. With a first cell at offset (1, 0), anchor (2, 3) aims that cell
        // at (3, 3), which must be a grid cell.
        BoxPrefab& piece = View().DicBoxPrefab[static_cast<std::size_t>(slot)];
        const engine::Vec2 firstCell = piece.boxList.at(0)->WorldPosition();
        const CellPos offset = piece.Cells().at(0);
        return CellWorld({cell.row + offset.row, cell.col + offset.col}) - (firstCell - pointer);
    }
    // Drags the slot's piece until its anchor (offset 0, 0) lies over `anchor`, holds it there
    // a moment, and lets go.
    void Drop(int slot, CellPos anchor, double hold = 0.1) {
        const engine::Vec2 start = PickUp(slot);
        const engine::Vec2 to = PointerFor(slot, start, anchor);
        // The halfway point spreads the drag over two frames of movement instead of one jump.
        Move(engine::Lerp(start, to, 0.5f));
        Move(to);
        Wait(hold);
        Release(to);
    }

    std::vector<engine::GameObject*> Explosions() {
        std::vector<engine::GameObject*> found;
        e().ForEachObject([&](engine::GameObject& o) {
            if (o.name().rfind("baozha", 0) == 0 && !o.destroyed()) found.push_back(&o);
        });
        return found;
    }
    int ExplosionsAt(CellPos p) {
        const engine::Vec2 at = CellWorld(p);
        const auto all = Explosions();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](engine::GameObject* o) {
            return engine::Distance(o->WorldPosition(), at) < 0.01f;
        }));
    }
    const std::vector<engine::SilentAudio::Played>& Sounds() { return dynamic_cast<engine::SilentAudio&>(e().audio()).History(); }
    // A running total, so a test that wants the sounds of one action compares the counts before
    // and after it.
    int Played(const std::string& clip) {
        return static_cast<int>(std::count_if(Sounds().begin(), Sounds().end(),
                                               [&](const auto& p) { return p.clip == "Star1010/audio/" + clip; }));
    }
    bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }
    bool Enabled(engine::GameObject* button) {
        auto* c = button ? button->GetComponent<engine::Collider2D>() : nullptr;
        return c && c->enabled;
    }
    engine::Color Tint(int slot) {
        return View().DicBoxPrefab[static_cast<std::size_t>(slot)].boxList.at(0)->GetComponent<engine::SpriteRenderer>()->color;
    }
    std::string Text(const std::string& name) {
        engine::GameObject* o = e().FindIncludingInactive(name);
        // A missing object gives a text that names it, so the comparison fails with a readable
        // message.
        return o ? o->GetComponent<engine::Label>()->text : "<no " + name + ">";
    }

protected:
    std::unique_ptr<engine::Engine> engine_;
    // Holds a store only on its way from one engine to the next.
    std::unique_ptr<engine::Prefs> keptPrefs_;
};

}  // namespace orchard::blocks1010
