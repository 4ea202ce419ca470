#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "blocks1010/Create.h"
#include "blocks1010/UiManager.h"
#include "engine/Engine.h"
#include "frontend/App.h"
#include "frontend/FrontEnd.h"
#include "frontend/ScriptRunner.h"
#include "link/Playground.h"
#include "popstar/PopStarGamePlay.h"
#include "menu/LevelSelect.h"
#include "support/Process.h"

namespace {

// PageUp and PageDown are what a game controller's shoulder buttons send (the window turns
// them into these keys); here they come from a script, headless.
class PageKeys : public ::testing::Test {
protected:
    void Start(const std::string& scene) {
        const auto dir = testsupport::ScratchDir("orchard-pagekeys");
        orchard::AppOptions options;
        options.seed = 4;
        options.dataDir = (dir / "data").string();
        engine_ = orchard::MakeGameEngine(options);
        ASSERT_TRUE(engine_->scenes().LoadNow(scene));
        runner_ = std::make_unique<orchard::ScriptRunner>(*engine_, front_, "test");
        Run("wait 1\n");
    }
    void Run(const std::string& script) {
        const auto parsed = orchard::ParseScript(script, "test");
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        ASSERT_NE(runner_->Run(parsed.commands), orchard::ScriptRunner::Outcome::Failed) << runner_->error();
    }

    orchard::HeadlessFrontEnd front_{1.0 / 60};
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<orchard::ScriptRunner> runner_;
};

TEST_F(PageKeys, TurnTheLevelChoosersPagesWithinItsFour) {
    Start("LevelSelect");
    auto& chooser = *engine_->Find("LevelSelect")->GetComponent<orchard::LevelSelect>();
    ASSERT_EQ(chooser.currentPage, 0);
    const std::pair<const char*, int> steps[] = {{"PageUp", 0}, {"PageDown", 1}, {"PageDown", 2}, {"PageDown", 3},
                                                 {"PageDown", 3}, {"PageUp", 2}};
    for (auto [key, page] : steps) {
        Run(std::string("key ") + key + "\nwait 0.6\n");
        EXPECT_EQ(chooser.currentPage, page) << key;
    }
    // With the focus shown, the focus goes along to the same place on the new page.
    Run("key Right\nkey PageUp\nwait 0.6\n");
    EXPECT_EQ(chooser.currentPage, 1);
}

TEST_F(PageKeys, PickOneThousandAndTensPieceBeforeOrAfter) {
    Start(orchard::blocks1010::kSceneName);
    auto& game = *orchard::blocks1010::Create::Instance;
    auto held = [&] { return static_cast<int>(game.uiManager->NowClick); };  // 1 to 3 for slots 0 to 2
    Run("key PageUp\n");
    EXPECT_EQ(held(), 3) << "the one before none is the last";
    Run("key PageUp\n");
    EXPECT_EQ(held(), 2);
    Run("key PageDown\n");
    EXPECT_EQ(held(), 3);
    Run("key PageDown\n");
    EXPECT_EQ(held(), 1) << "round again";
}

}  // namespace

namespace {

// Pause (a game controller's Start) pauses each game that has a pause, and pressed again it
// neither resumes nor leaves: that is Escape's (B's) to do.
TEST_F(PageKeys, PauseOnlyPausesAndNeverLeaves) {
    Start("Playground");
    Run("wait 1\nkey Pause\nwait 1\nkey Pause\nwait 1\n");
    ASSERT_TRUE(orchard::Playground::Instance);
    EXPECT_EQ(orchard::Playground::Instance->State, orchard::GameState::Paused);
    EXPECT_NE(engine_->Find("PausedPanel"), nullptr);

    Start("PopStar");
    Run("wait 1\nkey Pause\nwait 1\nkey Pause\nwait 1\n");
    ASSERT_TRUE(orchard::popstar::PopStarGamePlay::Instance);
    EXPECT_TRUE(orchard::popstar::PopStarGamePlay::Instance->isPaused());
    EXPECT_NE(engine_->scenes().Get("PopStar"), nullptr);

    Start(orchard::blocks1010::kSceneName);
    Run("key Pause\nwait 0.5\nkey Pause\nwait 1\n");
    EXPECT_TRUE(orchard::blocks1010::Create::Instance->uiManager->pauseShown());
    EXPECT_NE(engine_->scenes().Get(orchard::blocks1010::kSceneName), nullptr);
}

}  // namespace
