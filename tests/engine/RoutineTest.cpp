/*
 * Drives the engine frame by frame and checks what ran, and in which order, through lines written
 * to a journal. A Recorder component logs the engine's callbacks while coroutines log their own
 * progress into the same journal, so one list shows how the two interleave. Time moves when a test
 * calls Step, which makes frame counts and waits exact. The scene tests use no journal: they
 * register small scenes and look objects up by name to see which scene is alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/SceneBuilder.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

// Records what happened, in order, so that a test can read the frame order back.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
};

class Recorder : public Behaviour {
public:
    // The journal is held by reference, so it has to outlive any callback the engine makes on this
    // component.
    explicit Recorder(Journal& j) : journal(j) {}
    Journal& journal;
    void Start() override { journal.Add("start"); }
    void Update() override { journal.Add("update"); }
    void FixedUpdate() override { journal.Add("fixed"); }
    void OnApplicationPause(bool p) override { journal.Add(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { journal.Add("quit"); }
};

// A coroutine frame stores reference parameters as references, so the journal and the engine must
// both live until the routine ends or is stopped.
Routine WaitTwice(Journal& j, const Engine& e) {
    j.Add("begin");
    co_await Seconds(0.1);
    j.Add("after seconds @" + std::to_string(e.clock().frameCount));
    co_await NextFrame();
    j.Add("after frame @" + std::to_string(e.clock().frameCount));
}

struct EngineFixture : ::testing::Test {
    Engine engine;
    Journal journal;
    // Must stay below engine, because members are initialised in declaration order and this one
    // calls into the engine.
    GameObject& object = engine.CreateObject("Thing");
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
};

}  // namespace

TEST_F(EngineFixture, RoutineRunsToItsFirstWaitAtOnceThenResumesInTheFrameLoop) {
    auto& b = object.AddComponent<Recorder>(journal);
    b.StartRoutine(WaitTwice(journal, engine));
    // StartRoutine runs the body up to its first co_await before it returns, so "begin" is there
    // although no frame has been stepped.
    ASSERT_EQ(journal.lines, std::vector<std::string>{"begin"});
    journal.lines.clear();
    Frames(6);  // 0.1 s at 60 frames a second
    // Routines resume after Update within a frame, so the routine's line is the last one, behind
    // the Recorder's "update" of frame 6.
    EXPECT_EQ(journal.lines.back(), "after seconds @6");
    Frames(1);
    EXPECT_EQ(journal.lines.back(), "after frame @7");
    // The seventh frame also runs the body to its end, and a finished routine is no longer
    // counted.
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(EngineFixture, FrameOrderIsStartFixedUpdateThenRoutines) {
    auto& b = object.AddComponent<Recorder>(journal);
    // The journal is passed as a parameter, not captured: the lambda object dies with this
    // statement, and a coroutine that resumed later would read its captures from a dead object.
    b.StartRoutine([](Journal& j) -> Routine {
        for (;;) {
            co_await NextFrame();
            j.Add("routine");
        }
    }(journal));
    // 0.02 s is exactly one fixed step. Start has waited for this first frame, and the routine,
    // which suspended before logging anything, gets its first turn after Update.
    engine.Step(0.02);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"start", "fixed", "update", "routine"}));
    journal.lines.clear();
    engine.Step(0.01);  // shorter than a fixed step: no fixed call
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"update", "routine"}));
    journal.lines.clear();
    engine.Step(0.05);  // catches up: 0.01 + 0.05 = three fixed steps
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "fixed"), 3);
}

TEST_F(EngineFixture, NestedRoutineRunsInsideItsCaller) {
    auto& b = object.AddComponent<Recorder>(journal);
    auto inner = [](Journal& j) -> Routine {
        j.Add("inner begin");
        co_await NextFrame();
        j.Add("inner end");
    };
    // The inner lambda is taken by value, so a copy lives in the outer coroutine's frame for as
    // long as the outer routine may call it.
    b.StartRoutine([](Journal& j, auto innerFn) -> Routine {
        j.Add("outer begin");
        co_await innerFn(j);
        j.Add("outer end");
    }(journal, inner));
    // Awaiting a Routine starts it at once and in place, so both opening lines are written before
    // any frame is stepped.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"outer begin", "inner begin"}));
    Frames(1);
    // The end of the inner routine resumes the outer one in the same frame. If that took an extra
    // frame, the last line here would be "inner end".
    EXPECT_EQ(journal.lines.back(), "outer end");
}

TEST_F(EngineFixture, StopAllRoutinesAndDestroyingTheOwnerEndRoutines) {
    auto& b = object.AddComponent<Recorder>(journal);
    // The name is taken by value so that the coroutine frame owns it; a reference to the temporary
    // made from "a" would dangle after the first suspension.
    auto ticker = [](Journal& j, std::string name) -> Routine {
        for (;;) {
            co_await NextFrame();
            j.Add(name);
        }
    };
    b.StartRoutine(ticker(journal, "a"));
    b.StartRoutine(ticker(journal, "b"));
    Frames(1);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "a"), 1);
    b.StopAllRoutines();
    journal.lines.clear();
    Frames(2);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "a"), 0);

    b.StartRoutine(ticker(journal, "c"));
    // The object is not removed on the spot: its routine still gets the next frame, then ends.
    // Three frames therefore give one "c", not zero or three.
    engine.Destroy(object);
    Frames(3);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "c"), 1);  // the frame of the Destroy
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(EngineFixture, RoutineThatStopsItselfFinishesItsStepSafely) {
    auto& b = object.AddComponent<Recorder>(journal);
    b.StartRoutine([](Journal& j, Behaviour& self) -> Routine {
        co_await NextFrame();
        // The routine is running when it is stopped, so its frame must survive until the next
        // co_await. Freeing it here would leave the following line using j from released memory.
        self.StopAllRoutines();
        j.Add("went on to the next wait");
        co_await NextFrame();
        j.Add("never");
    }(journal, b));
    Frames(3);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "never"), 0);
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(EngineFixture, PauseResumeAndQuitReachEveryBehaviour) {
    object.AddComponent<Recorder>(journal);
    engine.SetPaused(true);
    engine.SetPaused(false);
    engine.Quit();
    // No frame is stepped in this test, so the three callbacks are delivered inside the calls
    // themselves, and "start" is absent from the list.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(engine.platform().quitRequested());
}

TEST(SceneLoading, HeldBackgroundLoadSwitchesOnlyWhenReleased) {
    Engine engine;
    engine.scenes().Register("A", [](SceneBuilder& s) { s.Object("InA"); });
    engine.scenes().Register("B", [](SceneBuilder& s) { s.Object("InB"); });
    ASSERT_TRUE(engine.scenes().LoadNow("A"));
    SceneLoad load = engine.scenes().LoadInBackground("B");
    // Half a second of frames is ample for the load. What holds it at 0.9 is the missing
    // AllowSwitch, and scene A stays alive meanwhile.
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
    EXPECT_FALSE(load.isDone());
    EXPECT_FLOAT_EQ(load.progress(), 0.9f);
    EXPECT_NE(engine.Find("InA"), nullptr);
    load.AllowSwitch();
    // The release takes effect in the next frame, which removes A's objects and builds B's.
    engine.Step(kFrame);
    EXPECT_TRUE(load.isDone());
    EXPECT_EQ(engine.Find("InA"), nullptr);
    EXPECT_NE(engine.Find("InB"), nullptr);
}

TEST(SceneLoading, LeavingPatternWaitsForTheLoadAndKeepsObjectsMarkedToStay) {
    Engine engine;
    engine.scenes().Register("Menu", [](SceneBuilder& s) { s.Object("MenuRoot"); });
    engine.scenes().Register("Play", [](SceneBuilder& s) { s.Object("PlayRoot"); });
    engine.scenes().LoadNow("Menu");
    GameObject& keeper = engine.CreateObject("Music");
    engine.DontDestroyOnLoad(keeper);
    // Sits on the object marked to stay. On an object of the Menu scene, the switch would destroy
    // the routine's owner and end the routine before it could set left.
    struct Leaver : Behaviour {
        bool left = false;
        Routine Go() {
            SceneLoad load = scenes().LoadInBackground("Play");
            co_await Seconds(0.4);
            load.AllowSwitch();
            co_await load;
            left = true;
        }
    };
    auto& leaver = keeper.AddComponent<Leaver>();
    leaver.StartRoutine(leaver.Go());
    int frames = 0;
    // The limit of 100 frames turns a load that does not finish into a failed expectation instead
    // of an endless loop.
    while (!leaver.left && frames < 100) {
        engine.Step(kFrame);
        ++frames;
        // 0.4 s at 60 frames a second is 24 frames, so the switch cannot be released during frames
        // 1 to 23 and the menu must still be there.
        if (frames < 24) {
            ASSERT_NE(engine.Find("MenuRoot"), nullptr) << frames;
        }
    }
    EXPECT_TRUE(leaver.left);
    EXPECT_NE(engine.Find("PlayRoot"), nullptr);
    EXPECT_EQ(engine.Find("MenuRoot"), nullptr);
    EXPECT_NE(engine.Find("Music"), nullptr);
}

TEST(SceneLoading, UnknownSceneIsLoggedAndTheCurrentSceneGoesOn) {
    Engine engine;
    engine.scenes().Register("A", [](SceneBuilder& s) { s.Object("InA"); });
    engine.scenes().LoadNow("A");
    SceneLoad load = engine.scenes().LoadInBackground("Nowhere");
    engine.Step(kFrame);
    // An unknown name is reported through the handle and the log, and the running scene is left
    // untouched.
    EXPECT_TRUE(load.failed());
    EXPECT_TRUE(engine.log().Contains("Nowhere"));
    EXPECT_NE(engine.Find("InA"), nullptr);
}

TEST(SceneLoading, AdditiveLoadKeepsTheSceneBelowAndUnloadRemovesIt) {
    Engine engine;
    engine.scenes().Register("Menu", [](SceneBuilder& s) { s.Object("bg"); });
    engine.scenes().Register("StorePage", [](SceneBuilder& s) { s.Object("StoreUIRoot"); });
    engine.scenes().LoadNow("Menu");
    engine.scenes().LoadAdditive("StorePage");
    engine.Step(kFrame);
    EXPECT_NE(engine.Find("bg"), nullptr);
    EXPECT_NE(engine.Find("StoreUIRoot"), nullptr);
    engine.scenes().Unload("StorePage");
    // Checked without another Step: Unload removes the scene's objects before it returns.
    EXPECT_EQ(engine.Find("StoreUIRoot"), nullptr);
    EXPECT_NE(engine.Find("bg"), nullptr);
}
