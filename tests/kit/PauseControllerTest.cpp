#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "kit/PauseController.h"

namespace {

// A scene that carries the counter, as the splash does.
void BuildWithCounter(engine::SceneBuilder& scene) { scene.Object(orchard::PauseController::kObjectName).AddComponent<orchard::PauseController>(); }

int PauseLines(engine::Engine& e) {
    int n = 0;
    for (const auto& line : e.log().Lines()) n += line.rfind("OnAppPause", 0) == 0;
    return n;
}

}  // namespace

TEST(PauseController, CountsEveryPauseAndResumeOnceForTheWholeRun) {
    engine::Engine e;
    e.scenes().Register("First", BuildWithCounter);
    e.scenes().Register("Other", [](engine::SceneBuilder& scene) { scene.Object("Something"); });
    e.scenes().LoadNow("First");
    e.Step(1.0 / 60);
    e.SetPaused(true);
    e.SetPaused(false);
    EXPECT_TRUE(e.log().Contains("OnAppPauseTrue --->0"));
    EXPECT_TRUE(e.log().Contains("OnAppPauseFalse --->1"));

    // It outlives its scene; the scene loaded again brings a second one that goes at once.
    e.scenes().LoadNow("Other");
    e.scenes().LoadNow("First");
    e.Step(1.0 / 60);
    EXPECT_EQ(e.FindAll(orchard::PauseController::kObjectName).size(), 1u);
    e.SetPaused(true);
    EXPECT_TRUE(e.log().Contains("OnAppPauseTrue --->2"));
    EXPECT_EQ(PauseLines(e), 3);
    EXPECT_EQ(orchard::PauseController::instance->nPause, 3);
}
