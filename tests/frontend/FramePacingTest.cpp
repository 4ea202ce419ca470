/*
 * Checks when a window may skip painting and how long it may sleep between frames. It starts with
 * the two pieces underneath, DrawList equality and the PlanFrame decision, and then drives real
 * engines through PacedWindow, which needs no display. There each step's FramePlan sets the length
 * of the next step, so simulated time passes as it would in a window that really slept. The tests
 * read two numbers from that loop: frames painted, which shows whether changes reach the screen,
 * and steps taken, which shows whether the window slept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Renderers.h"
#include "engine/SceneBuilder.h"
#include "support/Process.h"
#include "frontend/App.h"
#include "frontend/DrawList.h"
#include "frontend/FramePacer.h"

namespace {

using orchard::DrawItem;
using orchard::DrawList;
using orchard::FramePlan;
using orchard::PaceSettings;

// Length of the first step and of those after a plan with no positive sleep.
constexpr double kFrame = 1.0 / 60;

// Makes a new image object on each call. DrawList equality tells images apart by object, so two
// calls give pictures that count as different.
std::shared_ptr<engine::Sprite> Square() {
    auto s = std::make_shared<engine::Sprite>();
    s->size = {1, 1};
    s->image = std::make_shared<engine::Image>();
    return s;
}

// The order matters: the changes in the test below reach the sprite as items[0] and the label as
// items[1].
DrawList OneOfEach() {
    DrawList list;
    list.screen = {720, 1280};
    DrawItem sprite;
    sprite.image = Square()->image;
    sprite.rect = {10, 20, 30, 40};
    DrawItem label;
    label.kind = DrawItem::Kind::Label;
    label.text = "Score 12";
    label.lineHeight = 32;
    list.items = {sprite, label};
    return list;
}

TEST(DrawListEquality, AnyChangeToWhatIsDrawnCountsAndNothingElseDoes) {
    const DrawList base = OneOfEach();
    // The copy shares the sprite's image pointer with base, which is why the two start out equal.
    DrawList same = base;
    EXPECT_TRUE(same == base);
    same.items[0].source = &same;  // who draws it
    same.items[1].order = 9;       // what it was sorted by
    EXPECT_TRUE(same == base);

    // Each entry makes a single change to a fresh copy of the base list, so a field left out of
    // the comparison fails under its own name. The move is only 0.25, so a shift of less than a
    // whole pixel must count too.
    const std::vector<std::pair<const char*, std::function<void(DrawList&)>>> changes = {
        {"background", [](DrawList& l) { l.background = engine::Color::Hex(0x102030); }},
        {"screen", [](DrawList& l) { l.screen = {800, 1280}; }},
        {"one item less", [](DrawList& l) { l.items.pop_back(); }},
        {"another picture, though equal", [](DrawList& l) { l.items[0].image = std::make_shared<engine::Image>(); }},
        {"moved", [](DrawList& l) { l.items[0].rect.x += 0.25f; }},
        {"resized", [](DrawList& l) { l.items[0].rect.h = 41; }},
        {"turned", [](DrawList& l) { l.items[0].angle = 90; }},
        {"flipped", [](DrawList& l) { l.items[0].flipX = true; }},
        {"faded", [](DrawList& l) { l.items[0].color.a = 0.5f; }},
        {"clipped", [](DrawList& l) { l.items[0].clip = orchard::PixelRect{0, 0, 5, 5}; }},
        {"text", [](DrawList& l) { l.items[1].text = "Score 13"; }},
        {"text size", [](DrawList& l) { l.items[1].lineHeight = 33; }},
        {"alignment", [](DrawList& l) { l.items[1].align = engine::TextAlign::Left; }},
        {"bold", [](DrawList& l) { l.items[1].bold = true; }},
        {"kind", [](DrawList& l) { l.items[1].kind = DrawItem::Kind::Sprite; }},
        {"swapped", [](DrawList& l) { std::swap(l.items[0], l.items[1]); }},
    };
    for (const auto& [what, change] : changes) {
        DrawList changed = base;
        change(changed);
        EXPECT_FALSE(changed == base) << what;
    }
}

TEST(PlanFrame, PaintsWhatChangedAndSleepsOnlyWhenNothingMoves) {
    struct Case {
        const char* what;
        bool changed, paused, everyFrame;
        // Seconds until the next timed thing, or nullopt when nothing is scheduled.
        std::optional<double> wakeIn;
        bool fixed;
        bool paint;
        // Three outcomes: 0.0 goes on at the display's pace, a positive value sleeps that many
        // seconds, and nullopt sleeps until an event.
        std::optional<double> sleep;
    };
    // An idle frame sleeps for the shorter of the wake-up and the 0.1 s tick: 0.03 gives 0.03,
    // while 5.0 gives 0.1. Movement overrides a wake-up, so 0.5 with everyFrame set gives 0.0. The
    // 0.1 is the default idle tick of PaceSettings, so changing that default means changing these
    // rows.
    const Case cases[] = {
        {"a changed frame: the next at the display's pace", true, false, false, std::nullopt, false, true, 0.0},
        {"something moves", false, false, true, 0.5, false, false, 0.0},
        {"idle: an idle tick", false, false, false, std::nullopt, false, false, 0.1},
        {"idle until a wake-up", false, false, false, 0.03, false, false, 0.03},
        {"a wake-up after the tick", false, false, false, 5.0, false, false, 0.1},
        {"paused: events only", false, true, false, 0.03, false, false, std::nullopt},
        {"paused, changed: shown", true, true, false, std::nullopt, false, true, 0.0},
        {"a script's fixed frames never idle", false, false, false, std::nullopt, true, false, 0.0},
        {"a paused script still steps", false, true, false, std::nullopt, true, false, 0.0},
    };
    for (const Case& c : cases) {
        PaceSettings settings;
        settings.fixedFrames = c.fixed;
        const FramePlan plan = orchard::PlanFrame(c.changed, c.paused, c.everyFrame, c.wakeIn, settings);
        EXPECT_EQ(plan.paint, c.paint) << c.what;
        // Compares optionals, so nullopt matches only nullopt; a sleep of 0.0 is not mistaken for
        // waiting on an event.
        EXPECT_EQ(plan.sleep, c.sleep) << c.what;
    }
}

// Frames as a window runs them when no event comes: a frame lasts as long as the sleep its
// plan asked for (at least a millisecond, as the window counts), or a 60th of a second at the
// display's pace.
struct PacedWindow {
    // Held by reference: the engine must outlive the window.
    engine::Engine& engine;
    orchard::FramePacer pacer;
    FramePlan plan;
    int steps = 0;

    explicit PacedWindow(engine::Engine& e) : engine(e) {}
    void Frame() {
        double dt = kFrame;
        // The plan comes from the previous frame, hence the check on steps: before the first frame
        // there is none. A sleep of 0.03 gives a step of 0.03 and one of 0.0004 is raised to
        // 0.001, while 0 or nullopt leaves a 60th of a second.
        if (steps > 0 && plan.sleep && *plan.sleep > 0) dt = std::max(*plan.sleep, 0.001);
        engine.Step(dt);
        ++steps;
        // Planned after the step, so that it judges the state the step has just produced.
        plan = pacer.Plan(engine);
    }
    // Game time (unscaled) of the first frame painted after `painted` frames, within a limit.
    std::optional<double> UntilPainted(std::int64_t painted, double limit) {
        while (pacer.painted() < painted && engine.clock().unscaledTime < limit) Frame();
        // The loop can also end because time ran out, so the count is checked again. It is the
        // pacer's total, including frames painted before this call.
        if (pacer.painted() < painted) return std::nullopt;
        return engine.clock().unscaledTime;
    }
    // Stops at the first frame that reaches the end, so it can run over by up to one step, an idle
    // tick when the window sleeps. The step limits in the tests leave room for this.
    void RunFor(double seconds) {
        const double end = engine.clock().unscaledTime + seconds;
        while (engine.clock().unscaledTime < end) Frame();
    }
};

// A scene with a camera, a picture and a label; `more` adds to it.
void LoadScene(engine::Engine& e, std::function<void(engine::SceneBuilder&)> more = nullptr) {
    // Takes a copy of `more`, because the registered function must not refer to a parameter that
    // is gone once LoadScene returns.
    e.scenes().Register("Scene", [more](engine::SceneBuilder& b) {
        b.Camera();
        b.Sprite(nullptr, "Tile", {0, 0}, Square(), 1);
        b.Label(nullptr, "Score", {0, 5}, "0", 1.0f);
        if (more) more(b);
    });
    // Tests look up "Tile" straight after this call, so the scene has to be built by the time it
    // returns.
    e.scenes().LoadNow("Scene");
}

TEST(FramePacing, AnIdleSceneIsPaintedOnceAndSleeps) {
    engine::Engine e;
    LoadScene(e);
    PacedWindow window(e);
    window.RunFor(3);
    EXPECT_EQ(window.pacer.painted(), 1);
    // The limit is 32: thirty ticks of 0.1 s and two to spare.
    EXPECT_LE(window.steps, 3 / 0.1 + 2);  // idle ticks, not 180 frames
    ASSERT_TRUE(window.plan.sleep.has_value());
    EXPECT_DOUBLE_EQ(*window.plan.sleep, window.pacer.settings().idleTick);

    e.SetPaused(true);
    window.Frame();
    EXPECT_FALSE(window.plan.sleep.has_value()) << "a paused game sleeps until an event";
}

class Mover : public engine::Behaviour {
public:
    // Moves by a fixed amount per step, whatever the step's length, so each step changes the
    // picture. That change is what keeps the window at the display's pace.
    void Update() override { gameObject().localPosition.x += 0.01f; }
};

TEST(FramePacing, WhatMovesKeepsTheDisplaysPaceAndRestsWhenItStops) {
    struct Case {
        const char* what;
        std::function<void(engine::Engine&)> start;
        // The first flag expects a paint in each of the 30 frames, the second expects the window
        // to go idle once the movement has ended.
        bool changesEveryFrame, stops;
    };
    // Returns a starter to run later on each case's own engine, so the state is captured by value.
    auto animate = [](engine::AnimationState state) {
        return [state](engine::Engine& e) { e.Find("Tile")->AddComponent<engine::Animator>().AddState(state); };
    };
    const Case cases[] = {
        {"a tween", [](engine::Engine& e) { e.tweens().MoveBy(*e.Find("Tile"), {2, 0}, 1.0); }, true, true},
        {"a running animator state",
         animate({"Grow", 1.0, false, [](engine::GameObject& g, double, float t) { g.localScale = {1 + t, 1 + t}; }, ""}), true,
         true},
        {"a looping animator state",
         animate({"Spin", 0.5, true, [](engine::GameObject& g, double, float t) { g.localRotation = 360 * t; }, ""}), true, false},
        // Still for the first half of its cycle: nothing changes there, but the blink must come on time.
        {"a blink, in its still half",
         animate({"Blink", 2, true, [](engine::GameObject& g, double, float t) { g.localScale = {t < 0.5f ? 1.0f : 0.0f, 1}; }, ""}),
         false, false},
        {"a controller moving its object in Update", [](engine::Engine& e) { e.Find("Tile")->AddComponent<Mover>(); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine e;
        LoadScene(e);
        PacedWindow window(e);
        // Paints the scene at rest before the movement starts. This is the one extra frame in the
        // 31 expected below.
        window.Frame();
        c.start(e);
        // Thirty frames are half a second: inside the 1 s tween and the first, still second of the
        // 2 s blink.
        for (int i = 0; i < 30; ++i) {
            window.Frame();
            ASSERT_EQ(window.plan.sleep, 0.0) << "frame " << i;
        }
        if (c.changesEveryFrame) {
            EXPECT_EQ(window.pacer.painted(), 31) << "every frame painted while it moves";
        }
        // Brings the total to about 2.5 s, well past the 1 s movements, so the next second shows
        // either rest or endless motion.
        window.RunFor(2);
        const auto painted = window.pacer.painted();
        const int steps = window.steps;
        window.RunFor(1);
        if (c.stops) {
            EXPECT_EQ(window.pacer.painted(), painted) << "nothing painted once it is over";
            // An idle second takes about 10 ticks. One that keeps moving takes about 60 frames,
            // and the 59 below allows for rounding.
            EXPECT_LE(window.steps - steps, 12);
        } else {
            EXPECT_GE(window.steps - steps, 59);
        }
    }
}

// A decoration that loops (a drifting cloud) is posed a few times a second, not every frame,
// so that the window sleeps in between; once nobody has touched the game for a while it holds
// still and the window only idles, until the next touch sets it going again.
TEST(FramePacing, ADecorationMovesInStepsAndRestsWhenNobodyPlays) {
    engine::Engine e;
    LoadScene(e);
    // One cycle takes 4 s, and t runs from 0 to 1 over it, so the sine makes one full swing of 2
    // units to either side.
    engine::AnimationState drift{"Drift", 4, true,
                                 [](engine::GameObject& g, double, float t) { g.localPosition.x = 2 * std::sin(t * 6.2832f); }, ""};
    drift.step = 0.1;
    drift.restsAfter = 3;
    e.Find("Tile")->AddComponent<engine::Animator>().AddState(drift);
    PacedWindow window(e);
    // Gets the first paint out of the way, so that it is not counted among the poses.
    window.RunFor(0.05);
    const auto painted = window.pacer.painted();
    const int steps = window.steps;
    window.RunFor(1);
    EXPECT_GE(window.pacer.painted() - painted, 9) << "posed every 0.1 s";
    // A pose costs two steps: the one that paints it, whose plan asks for no sleep, and one more
    // that finds nothing changed and goes to sleep. Ten poses make 20 steps, with two to spare.
    EXPECT_LE(window.steps - steps, 22) << "and the window slept in between, not 60 frames";

    window.RunFor(2.5);  // over 3 s without a touch
    const float restingAt = e.Find("Tile")->localPosition.x;
    const auto rested = window.pacer.painted();
    window.RunFor(2);
    EXPECT_EQ(window.pacer.painted(), rested) << "at rest";
    EXPECT_EQ(e.Find("Tile")->localPosition.x, restingAt);

    e.input().PointerDown(0, {10, 10});
    // Steps between press and release, so that the engine sees the pointer down before it goes up.
    window.Frame();
    e.input().PointerUp(0, {10, 10});
    window.RunFor(0.5);
    EXPECT_GE(window.pacer.painted() - rested, 4) << "a touch sets it going again";
    EXPECT_NE(e.Find("Tile")->localPosition.x, restingAt);
}

class Clockwork : public engine::Behaviour {
public:
    // Changes the text of the scene's label, which makes the draw list differ and so forces a
    // paint. Needs the "Score" label that LoadScene builds.
    void Show(const char* text) { engine().Find("Score")->GetComponent<engine::Label>()->text = text; }
};

// Something timed 2 s of real time ahead changes the screen: the window sleeps till then and
// shows it in the frame it falls due in, never before.
TEST(FramePacing, TimedThingsHappenOnTimeWhileTheWindowSleeps) {
    struct Case {
        const char* what;
        double timeScale;
        std::function<void(engine::Engine&, Clockwork&)> arrange;
    };
    const Case cases[] = {
        {"a routine waiting 2 s", 1,
         [](engine::Engine&, Clockwork& c) {
             // The component is passed as a parameter and not captured. A coroutine keeps its
             // parameters in its own frame, but captures stay in the lambda object, which is a
             // temporary and gone by the time the wait ends.
             c.StartRoutine([](Clockwork& self) -> engine::Routine {
                 co_await engine::Seconds(2);
                 self.Show("2");
             }(c));
         }},
        {"a routine waiting 1 s of game time at half speed", 0.5,
         [](engine::Engine&, Clockwork& c) {
             c.StartRoutine([](Clockwork& self) -> engine::Routine {
                 // One second of game time at half speed is 2 s of real time, the moment all the
                 // cases share.
                 co_await engine::Seconds(1);
                 self.Show("1");
             }(c));
         }},
        {"a routine waiting 2 real seconds at half speed", 0.5,
         [](engine::Engine&, Clockwork& c) {
             c.StartRoutine([](Clockwork& self) -> engine::Routine {
                 co_await engine::RealSeconds(2);
                 self.Show("2");
             }(c));
         }},
        {"a delayed tween", 1,
         [](engine::Engine& e, Clockwork&) { e.tweens().ScaleTo(*e.Find("Tile"), {2, 2}, 0).Delay(2); }},
        {"a delayed destruction", 1, [](engine::Engine& e, Clockwork&) { e.Destroy(*e.Find("Tile"), 2); }},
        {"an animator state that applies nothing, then one that does", 1,
         [](engine::Engine& e, Clockwork&) {
             auto& a = e.Find("Tile")->AddComponent<engine::Animator>();
             // Has no pose function, so nothing on screen changes while it runs. The window must
             // still wake when its 2 s are up, for "Show" to follow on time.
             a.AddState({"Wait", 2, false, nullptr, "Show"});
             a.AddState({"Show", 1, false, [](engine::GameObject& g, double, float) { g.localScale = {2, 2}; }, ""});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine e;
        // Set before loading, because the scene function starts the timed things while the scene
        // is being built.
        e.clock().timeScale = c.timeScale;
        LoadScene(e, [&](engine::SceneBuilder& b) { c.arrange(b.engine(), b.Object("Clock").AddComponent<Clockwork>()); });
        PacedWindow window(e);
        // The first paint is the scene itself, the second is the timed change.
        const auto shown = window.UntilPainted(2, 10);
        ASSERT_TRUE(shown.has_value());
        EXPECT_GE(*shown, 2.0 - 1e-9);
        // Summed steps can stop a rounding error short of 2 s. The tiny sleep left over is raised
        // to 1 ms by PacedWindow, hence the 0.001; the 1e-9 covers rounding.
        EXPECT_LE(*shown, 2.0 + 0.001 + 1e-9) << "woken for it, not at the next idle tick or frame";
        EXPECT_LE(window.steps, 2 / 0.1 + 4) << "the window slept in between";
    }
}

class Countdown : public engine::Behaviour {
public:
    double left = 1;
    void Update() override {
        // This timer lives in a plain field and asks for no wake-up, so it advances only when the
        // engine steps. Idle ticks keep it running and make it at most one tick late: 1.1 s with a
        // tick of 0.1.
        left -= time().deltaTime;
        if (left <= 0) engine().Find("Score")->GetComponent<engine::Label>()->text = "time";
    }
};

TEST(FramePacing, TimersKeptInUpdateStillAdvanceWhileIdle) {
    engine::Engine e;
    LoadScene(e, [](engine::SceneBuilder& b) { b.Object("Timer").AddComponent<Countdown>(); });
    PacedWindow window(e);
    const auto shown = window.UntilPainted(2, 5);
    ASSERT_TRUE(shown.has_value());
    EXPECT_GE(*shown, 1.0);
    EXPECT_LE(*shown, 1.0 + window.pacer.settings().idleTick + 1e-9);
}

class TapCounter : public engine::Behaviour {
public:
    int taps = 0;
    void Update() override {
        // The tap is counted in the frame of the press, as the test checks before it releases the
        // pointer.
        if (TapThisFrame()) ++taps;
    }
};

// A press and its release settle over the frame after them. A window that slept before the
// release settled would take a press that woke it for the same press, and lose the tap.
TEST(FramePacing, EveryTapCountsWhenTheWindowSleepsBetweenThem) {
    engine::Engine e;
    // Points into the scene, which owns the component, so it is good only while the engine keeps
    // that scene loaded.
    TapCounter* counter = nullptr;
    LoadScene(e, [&](engine::SceneBuilder& b) { counter = &b.Object("Taps").AddComponent<TapCounter>(); });
    PacedWindow window(e);
    window.RunFor(0.5);
    const engine::Vec2 at{360, 640};
    for (int tap = 1; tap <= 3; ++tap) {
        e.input().PointerDown(0, at);
        window.Frame();
        ASSERT_EQ(counter->taps, tap);
        window.RunFor(0.3);
        // Holding still must not keep the window awake, so the release arrives at a sleeping
        // window.
        ASSERT_TRUE(window.plan.sleep && *window.plan.sleep > 0) << "idle while held";
        e.input().PointerUp(0, at);
        window.Frame();
        // The next press comes 50 ms on: a window at the display's pace steps a frame before
        // it, a sleeping one wakes for it.
        if (window.plan.sleep && *window.plan.sleep == 0) window.Frame();
    }
}

// Left alone, every scene of the game comes to rest once its opening is over, so that its
// window sleeps, or keeps showing something new (drifting clouds): a looping animator state
// that only holds a pose would keep the window stepping for a picture that never changes.
TEST(FramePacing, EverySceneOfTheGameComesToRestWhenNobodyPlays) {
    const auto dir = testsupport::ScratchDir("orchard-pacing");
    const char* before = std::getenv("ORCHARD_CACHE_DIR");
    // Copied at once, because setenv may invalidate the string getenv returned. After this,
    // `before` only tells whether the variable was set.
    const std::string saved = before ? before : "";
    setenv("ORCHARD_CACHE_DIR", (dir / "cache").c_str(), 1);
    orchard::AppOptions options;
    options.headless = true;
    options.seed = 1;
    options.dataDir = (dir / "data").string();
    for (const std::string& name : orchard::MakeGameEngine(options)->scenes().Names()) {
        SCOPED_TRACE(name);
        // A fresh engine for each scene, so that nothing left running by one scene can keep the
        // next awake.
        auto e = orchard::MakeGameEngine(options);
        ASSERT_TRUE(e->scenes().LoadNow(name));
        PacedWindow window(*e);
        window.Frame();
        // Reads the latest plan on each call. Only a timed sleep counts as rest: a plan without
        // one, as when the game is paused, does not.
        auto resting = [&] { return window.plan.sleep && *window.plan.sleep > 0; };
        while (!resting() && e->clock().unscaledTime < 30) window.Frame();
        if (resting()) continue;
        // Reached only by a scene still stepping after 30 s. That is accepted if at least one new
        // picture is painted in the next 2 s.
        const auto painted = window.pacer.painted();
        window.RunFor(2);
        EXPECT_GT(window.pacer.painted(), painted) << "stepping every frame after 30 s, and nothing changes";
    }
    // A variable that was not set before is removed and not left behind as an empty string.
    if (before) setenv("ORCHARD_CACHE_DIR", saved.c_str(), 1);
    else unsetenv("ORCHARD_CACHE_DIR");
}

}  // namespace
