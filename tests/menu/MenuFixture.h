#pragma once

// The shell's scenes in an engine of their own: the real splash, menu, level chooser and 2048,
// with stand-ins for the scenes other parts of the game bring (play, the store, the check-in,
// the mini-games still being built), the native side recorded and the store in memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bridge/NativeBridge.h"
#include "bridge/RecordingNative.h"
#include "kit/MenuSettings.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "profile/Config.h"
#include "scenes/Scenes.h"
#include "scenes/art/Sounds.h"
#include "kit/SoundEffect.h"
#include "menu/MainMenu.h"

namespace menutest {

using orchard::Config;
using orchard::MainMenu;

constexpr double kFrame = 1.0 / 60;

// A stand-in scene: its "BackButton" (or the back key) goes back to `back`; an overlay page
// closes the way the store and the check-in do (its objects go, the menu is told).
class StandIn : public engine::Behaviour {
public:
    std::string back = "MainMenu";
    bool overlay = false;
    bool closing = false;
    void Update() override {
        const auto tap = TapThisFrame();
        if (closing || !(BackPressed() || (tap && tap->name == "BackButton"))) return;
        closing = true;
        if (!overlay) {
            scenes().Load(back);
            return;
        }
        if (engine::GameObject* bg = engine().Find("bg"))
            if (auto* menu = bg->GetComponent<MainMenu>()) {
                menu->currentPage = MainMenu::Page::Main;
                if (gameObject().scene()->name() == "StorePage") menu->BackFromStore();
                else menu->BacktoMenu();
            }
        for (const auto& root : gameObject().scene()->roots()) engine().Destroy(*root, 0.5);
    }
};

inline void StandInScene(engine::SceneBuilder& scene, const std::string& marker, bool overlay) {
    if (overlay) scene.MarkOverlay();
    scene.Camera();
    auto& root = scene.Object(marker);
    auto& button = scene.Object("BackButton", {0, -8}, &root);
    button.AddComponent<engine::Collider2D>(engine::Collider2D::Box({2, 1}));
    auto& s = root.AddComponent<StandIn>();
    s.overlay = overlay;
}

class MenuFixture : public ::testing::Test {
protected:
    struct Setup {
        std::string language = "en";
        engine::Vec2 screen{720, 1280};
        std::string appId = "org.orchard.game";
        std::string channel = "desktop";
        bool failChannel = false;
        // Every scene of the game, fruit-link play among them, instead of the shell's alone.
        bool wholeGame = false;
        // The web pages that stand in for the store's links are configured.
        bool webPages = true;
    };

    void SetUp() override { Make(Setup{}); }

    void Make(const Setup& setup) {
        engine_.reset();
        engine::Engine::Options options;
        options.seed = 5;
        auto platform = std::make_unique<engine::Platform>();
        platform->language = setup.language;
        platform->screenSize = setup.screen;
        platform->appIdentifier = setup.appId;
        options.platform = std::move(platform);
        options.prefs = std::move(nextPrefs_);
        engine_ = std::make_unique<engine::Engine>(std::move(options));
        Config::Of(e()).SetScreenClass(setup.screen.x, setup.screen.y);
        if (setup.wholeGame) {
            orchard::RegisterGame(e());
        } else {
            // The sounds and the shell's own scenes; the rest of the game stays out, so that a
            // stand-in can take a scene's place.
            orchard::art::RegisterSounds(e());
            orchard::RegisterSoundEffectTemplate(e());
            orchard::RegisterGame2048(e());
            orchard::RegisterShell(e());
        }
        auto native = std::make_unique<orchard::bridge::RecordingNative>();
        native_ = native.get();
        native_->AnswerText("GetChannel", setup.channel);
        if (setup.failChannel) native_->Fail("GetChannel");
        orchard::bridge::InstallNative(e(), std::move(native));
        if (setup.webPages) {
            orchard::MenuSettings& links = orchard::MenuSettingsOf(e());
            links.ratePage = "https://rate.example.org/orchard";
            links.moreGamesPage = "https://games.example.org/";
            links.otherAppPage = "https://puzzle.example.org/";
        }
    }

    // Values in the store before the engine starts, as a data folder keeps them between runs.
    engine::Prefs& Stored() {
        if (!nextPrefs_) nextPrefs_ = std::make_unique<engine::MemoryPrefs>();
        return *nextPrefs_;
    }

    // Registers a stand-in for a scene another part of the game brings.
    void StandInFor(const std::string& scene, bool overlay = false) {
        e().scenes().Register(scene, [scene, overlay](engine::SceneBuilder& b) { StandInScene(b, "StandIn:" + scene, overlay); });
    }

    engine::Engine& e() { return *engine_; }
    Config& config() { return Config::Of(e()); }
    orchard::bridge::RecordingNative& native() { return *native_; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e().Step(kFrame);
    }
    void Wait(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

    // Starts the app as a player does and waits until the menu has come in.
    MainMenu& OpenMenu() {
        e().scenes().LoadNow("Splash");
        Wait(1.0);
        return Menu();
    }
    MainMenu& Menu() {
        engine::GameObject* bg = e().Find("bg");
        MainMenu* menu = bg ? bg->GetComponent<MainMenu>() : nullptr;
        if (!menu) throw std::runtime_error("the menu is not loaded (scene " + Shown() + ")");
        return *menu;
    }
    // The scene shown (the last one loaded).
    std::string Shown() { return e().scenes().scenes().size() > 1 ? e().scenes().scenes().back()->name() : ""; }

    engine::Vec2 CentreOf(const std::string& name) {
        engine::GameObject* o = e().Find(name);
        if (!o) throw std::runtime_error("no object " + name);
        auto* c = o->GetComponent<engine::Collider2D>();
        return c ? c->WorldCenter() : o->WorldPosition();
    }
    void TapAt(engine::Vec2 world) {
        const engine::Vec2 at = e().WorldToScreen(world);
        e().input().PointerDown(0, at);
        Frames(1);
        e().input().PointerUp(0, at);
        Frames(2);
    }
    void Tap(const std::string& name) { TapAt(CentreOf(name)); }
    // A drag in world units over about `seconds`.
    void Drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
        e().input().PointerDown(0, e().WorldToScreen(from));
        Frames(1);
        const int steps = std::max(1, static_cast<int>(seconds / kFrame + 0.5) - 1);
        for (int i = 1; i <= steps; ++i) {
            e().input().PointerMove(0, e().WorldToScreen(engine::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps))));
            Frames(1);
        }
        e().input().PointerUp(0, e().WorldToScreen(to));
        Frames(2);
    }
    void Key(engine::Key key) {
        e().input().KeyDown(key);
        Frames(1);
        e().input().KeyUp(key);
        Frames(1);
    }

    bool Active(const std::string& name) {
        engine::GameObject* o = e().FindIncludingInactive(name);
        return o && o->activeInHierarchy();
    }
    std::string SpriteOf(const std::string& name) {
        engine::GameObject* o = e().FindIncludingInactive(name);
        auto* r = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
        return r && r->sprite ? r->sprite->name : "";
    }
    std::string TextOf(const std::string& name) {
        engine::GameObject* o = e().FindIncludingInactive(name);
        auto* l = o ? o->GetComponent<engine::Label>() : nullptr;
        return l ? l->text : "<no label " + name + ">";
    }
    int Clicks() {
        const auto& history = dynamic_cast<engine::SilentAudio&>(e().audio()).History();
        return static_cast<int>(std::count_if(history.begin(), history.end(), [](const auto& p) { return p.clip == "click"; }));
    }
    bool Logged(const std::string& fragment) { return e().log().Contains(fragment); }
    std::vector<std::string> Dialogs() {
        std::vector<std::string> titles;
        for (const auto& c : native().calls())
            if (c.method == "ShowDialogOne") titles.push_back(std::get<std::string>(c.args[2]));
        return titles;
    }

    // Sets the stored record of `stars` stars on the first levels of a mode (three a level).
    void GiveStars(int mode, int stars) {
        Config::Records& records = *config().RecordsOf(mode);
        records.fill(0);
        for (int i = 0; stars > 0; ++i, stars -= 3) records[static_cast<std::size_t>(i)] = std::min(stars, 3) * 1000000;
        config().SaveRecord(mode);
    }

    std::unique_ptr<engine::Prefs> nextPrefs_;
    std::unique_ptr<engine::Engine> engine_;
    orchard::bridge::RecordingNative* native_ = nullptr;
};

}  // namespace menutest
