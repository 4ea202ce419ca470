/*
 * Tests when leaving a game scene saves, and when the switch to the next scene takes place. The
 * fixture's scene holds a SaveOnLeave whose callback adds each moment to a list. The tests pause,
 * quit or ask to leave, step the engine, and then look at the list and at which scene's marker
 * object can be found.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "kit/SaveOnLeave.h"

using orchard::LeaveMoment;
using orchard::SaveOnLeave;

namespace {

constexpr double kFrame = 1.0 / 60;

// A game's scene whose save records when it ran, and a menu to go back to.
class SaveOnLeaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        e.scenes().Register("Game", [this](engine::SceneBuilder& scene) {
            scene.Object("Controller").AddComponent<SaveOnLeave>().save = [this](LeaveMoment m) { saves.push_back(m); };
        });
        e.scenes().Register("MainMenu", [](engine::SceneBuilder& scene) { scene.Object("Menu"); });
        e.scenes().Register("Next", [](engine::SceneBuilder& scene) { scene.Object("NextMarker"); });
        e.scenes().LoadNow("Game");
        Wait(kFrame);
    }
    // Looks the component up afresh on each call, since it goes away with its scene. Call it only
    // while Controller exists, because the result of Find is not checked.
    SaveOnLeave& Leave() { return *e.Find("Controller")->GetComponent<SaveOnLeave>(); }
    // Steps whole frames until the time is reached, so it can run over by up to about a frame.
    void Wait(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) e.Step(kFrame);
    }

    engine::Engine e;
    std::vector<LeaveMoment> saves;
};

}  // namespace

TEST_F(SaveOnLeaveTest, SavesWhenTheAppPausesResumesAndQuits) {
    e.SetPaused(true);
    e.SetPaused(false);
    e.Quit();
    EXPECT_EQ(saves, (std::vector{LeaveMoment::AppPaused, LeaveMoment::AppResumed, LeaveMoment::AppQuit}));
}

TEST_F(SaveOnLeaveTest, BackToTheMenuSavesOnceAndLeavesOnceAfterTheLeavingTime) {
    ASSERT_TRUE(Leave().BackToMenu(0.5));
    EXPECT_TRUE(Leave().leaving());
    EXPECT_FALSE(Leave().BackToMenu(0.5)) << "a second press while leaving";
    EXPECT_FALSE(Leave().LeaveFor("Next", 0.1));
    // No frame has been stepped yet, so the save happens inside BackToMenu and not at the switch.
    // The single entry also shows that the two refused calls saved nothing.
    EXPECT_EQ(saves, std::vector{LeaveMoment::SceneLeft});
    Wait(0.3);
    EXPECT_EQ(e.Find("Menu"), nullptr) << "the switch waits for the leaving animation";
    Wait(0.4);
    EXPECT_NE(e.Find("Menu"), nullptr);
    EXPECT_EQ(e.Find("Controller"), nullptr);
}

TEST_F(SaveOnLeaveTest, LeavingForAnotherSceneSavesNothing) {
    ASSERT_TRUE(Leave().LeaveFor("Next", 0.2));
    Wait(0.5);
    EXPECT_NE(e.Find("NextMarker"), nullptr);
    EXPECT_TRUE(saves.empty());
}

TEST_F(SaveOnLeaveTest, ASceneThatFailsToLoadGivesTheGameBack) {
    int failed = 0;
    // No scene is registered as Nowhere, so the request is accepted and the failure comes only
    // after the 0.2 s, through the callback.
    ASSERT_TRUE(Leave().LeaveFor("Nowhere", 0.2, [&] { ++failed; }));
    Wait(0.5);
    EXPECT_EQ(failed, 1);
    ASSERT_NE(e.Find("Controller"), nullptr);
    EXPECT_FALSE(Leave().leaving());
    // And the player may try again.
    EXPECT_TRUE(Leave().BackToMenu(0.2));
    Wait(0.5);
    EXPECT_NE(e.Find("Menu"), nullptr);
}
