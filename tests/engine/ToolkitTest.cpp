/*
 * Drives whole Engine objects by hand, one step at a time, and checks what small behaviours saw of
 * taps, scene changes, pauses and shared instances. Scenes are registered as builder functions,
 * loaded with LoadNow and run with Frames; a press or key is put into the input first and reaches
 * a behaviour in a following step. The behaviours record into their own fields or into variables
 * of the test, which reads them between steps. Each test makes its own engines, but
 * Holder::Instance and Engine::Current are static and reach across them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "engine/Tween.h"
#include "profile/Config.h"

using namespace engine;

namespace {

// A fixed step makes time countable: 30 frames are half a second on any machine.
constexpr double kFrame = 1.0 / 60;
void Frames(Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Step(kFrame);
}

// The fixed screen size gives the tests that press a known mapping between world and screen. The
// options own their platform, so each engine gets a new one.
Engine::Options Phone() {
    Engine::Options o;
    auto platform = std::make_unique<Platform>();
    platform->screenSize = {720, 1280};
    o.platform = std::move(platform);
    return o;
}

// Records every tap and back key its scene receives.
class TapRecorder : public Behaviour {
public:
    std::vector<std::string> taps;
    std::vector<Vec2> worlds;
    int backs = 0;
    void Update() override {
        // A tap that hit nothing still counts, with an empty name. Both lists grow together, so
        // taps[i] and worlds[i] are the same tap.
        if (auto tap = TapThisFrame()) {
            taps.push_back(tap->name);
            worlds.push_back(tap->world);
        }
        // Asked apart from the tap, so a tap and a back key in one frame are both recorded.
        if (BackPressed()) ++backs;
    }
};

// A scene with a camera, a 4 by 4 button at the centre and a recorder.
void BuildPage(SceneBuilder& b, const std::string& button, bool overlay) {
    if (overlay) b.MarkOverlay();
    b.Camera();
    auto& o = b.Object(button);
    // The box lies around the origin, so a press at (1, 1) hits it and one at (6, 6) misses.
    o.AddComponent<Collider2D>(Collider2D::Box({4, 4}));
    b.Object("Recorder").AddComponent<TapRecorder>();
}

// Looks at root objects only, where BuildPage puts the recorder. The reference is good until its
// scene is unloaded.
TapRecorder& RecorderOf(Engine& e, const std::string& scene) {
    for (const auto& root : e.scenes().Get(scene)->roots())
        if (auto* r = root->GetComponent<TapRecorder>()) return *r;
    throw std::runtime_error("no recorder in " + scene);
}

// Presses are given in world units and sent as screen points, so the engine has to convert them
// back; the tests allow 0.02 for that round trip.
void Press(Engine& e, Vec2 world) { e.input().PointerDown(0, e.WorldToScreen(world)); }
void Release(Engine& e, Vec2 world) { e.input().PointerUp(0, e.WorldToScreen(world)); }

}  // namespace

TEST(TapService, ATapCountsOncePerPressAndNamesTheTopmostCollider) {
    Engine e(Phone());
    e.scenes().Register("Page", [](SceneBuilder& b) { BuildPage(b, "PlayButton", false); });
    e.scenes().LoadNow("Page");
    TapRecorder& page = RecorderOf(e, "Page");

    Press(e, {1, 1});
    Frames(e, 5);  // held for several frames: still one tap
    Release(e, {1, 1});
    Frames(e, 2);
    Press(e, {6, 6});  // outside the button: a tap with a world point and no name
    Frames(e, 1);
    Release(e, {6, 6});
    Frames(e, 2);
    ASSERT_EQ(page.taps, (std::vector<std::string>{"PlayButton", ""}));
    EXPECT_NEAR(page.worlds[1].x, 6, 0.02);
    EXPECT_NEAR(page.worlds[1].y, 6, 0.02);
}

TEST(TapService, AnOverlayTakesThePressesAndTheBackKeyUntilItGoes) {
    Engine e(Phone());
    e.scenes().Register("Menu", [](SceneBuilder& b) { BuildPage(b, "MenuButton", false); });
    e.scenes().Register("StorePage", [](SceneBuilder& b) { BuildPage(b, "Buy1Button", true); });
    e.scenes().LoadNow("Menu");
    // The second argument loads the page on top, so Menu stays loaded and its recorder can be
    // watched as well.
    e.scenes().LoadNow("StorePage", true);
    TapRecorder& menu = RecorderOf(e, "Menu");
    TapRecorder& store = RecorderOf(e, "StorePage");

    // Both pages have their button at the origin, so without the overlay rule the menu's button
    // would be under this press too.
    Press(e, {0, 0});
    e.input().KeyDown(Key::Escape);
    Frames(e, 1);
    Release(e, {0, 0});
    e.input().KeyUp(Key::Escape);
    Frames(e, 2);
    EXPECT_EQ(store.taps, (std::vector<std::string>{"Buy1Button"}));
    EXPECT_EQ(store.backs, 1);
    EXPECT_TRUE(menu.taps.empty());
    EXPECT_EQ(menu.backs, 0);

    e.scenes().Unload("StorePage");
    Press(e, {0, 0});
    Frames(e, 1);
    // Exactly one entry: the press made under the overlay is not handed to the menu afterwards.
    EXPECT_EQ(menu.taps, (std::vector<std::string>{"MenuButton"}));
}

TEST(TapService, APressGrabTakesEveryPressAndNoSceneSeesIt) {
    Engine e(Phone());
    e.scenes().Register("Page", [](SceneBuilder& b) { BuildPage(b, "PlayButton", false); });
    e.scenes().LoadNow("Page");
    TapRecorder& page = RecorderOf(e, "Page");
    std::vector<Vec2> grabbed;
    e.SetPressGrab([&](Vec2 world) {
        grabbed.push_back(world);
        // The reset comes last because it may destroy the function that is running; nothing
        // captured is used after it.
        e.SetPressGrab(nullptr);  // as a dialog closes on its button
    });

    Press(e, {1, 2});
    Frames(e, 1);
    Release(e, {1, 2});
    // The grab has already ended here, and still neither the release nor the later frames may turn
    // the grabbed press into a tap.
    Frames(e, 2);
    ASSERT_EQ(grabbed.size(), 1u);
    EXPECT_NEAR(grabbed[0].y, 2, 0.02);
    EXPECT_TRUE(page.taps.empty());
    Press(e, {1, 2});
    Frames(e, 1);
    EXPECT_EQ(page.taps, (std::vector<std::string>{"PlayButton"}));
}

namespace {

struct Journal {
    std::vector<std::string> lines;
};

class Peer : public Behaviour {
public:
    Journal* journal = nullptr;
    Peer* other = nullptr;  // wired by the builder
    std::string name;
    void Awake() override {
        journal->lines.push_back(name + ".Awake sees " + (other ? other->name : "nobody"));
    }
    void Start() override { journal->lines.push_back(name + ".Start"); }
    void Update() override {
        // Repeats in a row are written once, but two peers taking turns are each written in each
        // frame. back() needs a line to be there, which Awake has seen to.
        if (journal->lines.back() != name + ".Update") journal->lines.push_back(name + ".Update");
    }
};

}  // namespace

TEST(Lifecycle, AwakeComesAfterTheBuildWiredItsPeersThenStartBeforeTheFirstUpdate) {
    Engine e;
    Journal journal;
    e.scenes().Register("Scene", [&](SceneBuilder& b) {
        auto& a = b.Object("A").AddComponent<Peer>();
        auto& c = b.Object("B").AddComponent<Peer>();
        // The journal is set after AddComponent has returned. If Awake ran inside AddComponent it
        // would use a null journal, so this wiring itself depends on the order under test.
        a.journal = c.journal = &journal;
        a.name = "A";
        c.name = "B";
        a.other = &c;
        c.other = &a;
        journal.lines.push_back("built");
    });
    e.scenes().LoadNow("Scene");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"built", "A.Awake sees B", "B.Awake sees A"}));
    Frames(e, 2);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"built", "A.Awake sees B", "B.Awake sees A", "A.Start", "B.Start",
                                                       "A.Update", "B.Update", "A.Update", "B.Update"}));

    // Added outside any build: awake at once, as there is no builder to wait for.
    auto& late = e.CreateObject("C").AddComponent<TapRecorder>();
    EXPECT_TRUE(late.awake());
}

namespace {

// Asks for another scene in the middle of its Update, then goes on using itself.
class Leaver : public Behaviour {
public:
    int* updatesAfterAsking = nullptr;
    bool asked = false;
    void Update() override {
        if (asked) return;
        asked = true;
        scenes().LoadNow("Next");
        // Counts through a pointer into the test, as this object is gone by the time the test
        // looks.
        ++*updatesAfterAsking;  // this object must still exist here
        gameObject().localPosition.x += 1;
    }
};

}  // namespace

TEST(Lifecycle, ASceneChangeAskedForDuringAFrameHappensBetweenFrames) {
    Engine e;
    int updates = 0;
    e.scenes().Register("First", [&](SceneBuilder& b) { b.Object("Leaver").AddComponent<Leaver>().updatesAfterAsking = &updates; });
    e.scenes().Register("Next", [](SceneBuilder& b) { b.Object("NextRoot"); });
    e.scenes().LoadNow("First");
    e.Step(kFrame);
    // One count shows both that the Update ran to its end after asking and that it was not called
    // again before the change.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(e.scenes().ActiveName(), "Next");
    EXPECT_EQ(e.Find("Leaver"), nullptr);
}

namespace {

class Countdown : public Behaviour {
public:
    double timeLeft = 10;
    int fixedSteps = 0;
    std::vector<bool> pauses;
    bool routineDone = false;
    void Start() override { StartRoutine(WaitThenMark()); }
    void Update() override { timeLeft -= time().deltaTime; }
    void FixedUpdate() override { ++fixedSteps; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    // A coroutine: it is suspended at the wait and resumed by the engine, so the flag tells how
    // much game time has passed.
    Routine WaitThenMark() {
        co_await Seconds(1);
        routineDone = true;
    }
};

}  // namespace

TEST(AppPause, PausingFreezesTheGamesTimeAndResumingGoesOnWithoutAJump) {
    Engine e;
    auto& timer = e.CreateObject("Timer").AddComponent<Countdown>();
    auto& fruit = e.CreateObject("Fruit");
    e.tweens().MoveTo(fruit, {10, 0}, 1.0).Ease("linear");
    Frames(e, 30);  // half a second
    const double left = timer.timeLeft;
    const int fixed = timer.fixedSteps;
    const Vec2 at = fruit.localPosition;

    e.SetPaused(true);
    e.SetPaused(true);  // told once per change
    // These steps add up to 60 seconds; counted as game time they would finish the move and the
    // one second wait and use up the ten seconds of timeLeft.
    for (int i = 0; i < 600; ++i) e.Step(0.1);  // a minute in the background
    // Compared exactly, since a frozen clock must not even add a rounding error.
    EXPECT_EQ(timer.timeLeft, left);
    EXPECT_EQ(timer.fixedSteps, fixed);
    EXPECT_EQ(fruit.localPosition, at);
    EXPECT_FALSE(timer.routineDone);

    e.SetPaused(false);
    e.Step(kFrame);
    EXPECT_NEAR(timer.timeLeft, left - kFrame, 1e-9);
    EXPECT_LE(timer.fixedSteps, fixed + 1);  // fixed steps do not catch up on the pause
    EXPECT_FALSE(timer.routineDone);
    // Thirty frames before the pause, one after it and these thirty make 61/60 of a second, just
    // past the one second that the routine and the move need.
    Frames(e, 30);
    EXPECT_TRUE(timer.routineDone);
    EXPECT_NEAR(fruit.localPosition.x, 10, 1e-4);
    EXPECT_EQ(timer.pauses, (std::vector<bool>{true, false}));
}

namespace {

class Holder : public Behaviour {
public:
    // Static, so it outlives each engine; it has to turn false by itself when the object it points
    // to goes.
    static inline Ref<Holder> Instance;
    void Awake() override { Instance = this; }
};

}  // namespace

TEST(SharedInstances, AreBoundToTheEngineThatMadeThemAndNeverSeenStale) {
    {
        Engine first;
        first.CreateObject("Holder").AddComponent<Holder>();
        EXPECT_TRUE(Holder::Instance);
        orchard::Config::Of(first).SetMyCoin(55);
        EXPECT_EQ(first.prefs().GetInt("MyCoin"), 55);  // bound to this engine's store
        EXPECT_EQ(Engine::Current(), &first);
    }
    EXPECT_FALSE(Holder::Instance);  // its engine is gone
    Engine second;
    EXPECT_EQ(Engine::Current(), &second);
    EXPECT_NE(orchard::Config::Of(second).MyCoin(), 55);  // a fresh profile, not the last engine's
    {
        // While one engine's frame runs, it is the current one even if another was made later.
        Engine third;
        bool sawSecond = false;
        // A local class cannot use the variables of the function around it, so the result goes out
        // through a pointer.
        class Probe : public Behaviour {
        public:
            bool* saw = nullptr;
            void Update() override { *saw = Engine::Current() == &engine(); }
        };
        second.CreateObject("Probe").AddComponent<Probe>().saw = &sawSecond;
        second.Step(kFrame);
        EXPECT_TRUE(sawSecond);
    }
}

TEST(TapService, AnOverlayDoesNotAdoptTheObjectsOfTheSceneBelowAndClosesWhenItsObjectsAreGone) {
    Engine e(Phone());
    e.scenes().Register("Menu", [](SceneBuilder& b) { BuildPage(b, "MenuButton", false); });
    e.scenes().Register("StorePage", [](SceneBuilder& b) { BuildPage(b, "Buy1Button", true); });
    e.scenes().LoadNow("Menu");
    e.scenes().LoadNow("StorePage", true);
    GameObject& made = e.CreateObject("CoinFly");  // the menu goes on making objects meanwhile
    EXPECT_EQ(made.scene(), e.scenes().Get("Menu"));

    // The page destroys its own objects as it closes; its scene goes with them.
    for (const auto& root : e.scenes().Get("StorePage")->roots()) e.Destroy(*root);
    // The loop above walks the scene's own list of roots, so it relies on Destroy leaving that
    // list alone until this step, which removes the objects and then the empty scene.
    e.Step(kFrame);
    EXPECT_EQ(e.scenes().Get("StorePage"), nullptr);
    Press(e, {0, 0});
    Frames(e, 1);
    EXPECT_EQ(RecorderOf(e, "Menu").taps, (std::vector<std::string>{"MenuButton"}));
}
