#include "popstar/SceneFixture.h"

#include <sstream>
#include <string>
#include <vector>

#include "frontend/FrontEnd.h"
#include "frontend/ScriptRunner.h"

using namespace popstartest;

namespace {

// The same frames a player's script runs, one command list at a time.
class PopStarStory : public PopStarScene {
protected:
    void Play(const std::string& script) {
        const auto parsed = orchard::ParseScript(script, "story");
        ASSERT_EQ(parsed.error, "");
        orchard::ScriptRunner runner(e(), frontEnd_, "story");
        ASSERT_NE(runner.Run(parsed.commands), orchard::ScriptRunner::Outcome::Failed) << runner.error();
    }
    std::string TapOn(int x, int y) {
        const engine::Vec2 p = SlotPoint(x, y);
        std::ostringstream out;
        out << "tap " << p.x << ' ' << p.y << '\n';
        return out.str();
    }
    std::vector<std::string> Labels(const std::string& name) {
        std::vector<std::string> texts;
        e().ForEachObject([&](engine::GameObject& o) {
            if (o.name() == name && !o.destroyed()) texts.push_back(o.GetComponent<engine::Label>()->text);
        });
        return texts;
    }

    orchard::HeadlessFrontEnd frontEnd_{kFrame};
};

}  // namespace

TEST_F(PopStarStory, ACraftedSavedGameIsRestoredPlayedSavedAndRestoredExactly) {
    // First start: the saved board comes back as it was, without flying in.
    Save(1, 900, BoardOf(kCrafted));
    Start();
    Play("wait 0.3\n");
    ASSERT_TRUE(Logged("PopStar State Recalled"));
    EXPECT_EQ(PictureOf(BoardNow()), PictureOf(BoardOf(kCrafted)));
    Play("wait 0.2\n");
    EXPECT_EQ(Text("ScoreLabel"), "Score: 900");
    EXPECT_NEAR(e().Find("star(1,8)")->WorldPosition().y, SlotPoint(1, 8).y, 1e-4);

    // The preview, then the pop: five stars scoring 5, 15, 25, 35, 45, one every 0.1 s.
    Play("wait 2\n" + TapOn(1, 8));
    EXPECT_EQ(Text("ScoreState"), "5 Stars, Score = 125");
    Play(TapOn(3, 9) + "wait 0.42\n");
    EXPECT_EQ(Labels("AddScoreText"), (std::vector<std::string>{"+5", "+15", "+25", "+35", "+45"}));
    EXPECT_EQ(Text("ScoreState"), "");
    Play("wait 1.5\n");
    EXPECT_EQ(Game().CurrentScore, 1025);
    EXPECT_EQ(Text("ScoreLabel"), "Score: 1025");
    EXPECT_TRUE(Shown("StageClear")) << "the target is reached";
    // The fall and the left shift.
    EXPECT_EQ(PictureOf(BoardNow()), PictureOf(BoardOf(kAfterTheOnes)));
    EXPECT_NEAR(e().Find("star(2,8)")->WorldPosition().x, SlotPoint(1, 9).x, 1e-4) << "the 5 fell one row and shifted one column";
    EXPECT_NEAR(e().Find("star(2,8)")->WorldPosition().y, SlotPoint(1, 9).y, 1e-4);

    // With the target reached, quitting keeps the game.
    Play("quit\n");
    EXPECT_TRUE(Logged("PopStar State Saved"));
    EXPECT_EQ(store.GetInt("PopStarGameState"), 1);
    EXPECT_EQ(store.GetInt("PopStarLevel"), 1);
    EXPECT_EQ(store.GetInt("PopStarScore"), 1025);
    EXPECT_EQ(store.GetString("PopStarSlots"), ToSlots(BoardOf(kAfterTheOnes)));

    // Second start: exactly that game.
    Start();
    Play("wait 0.3\n");
    EXPECT_EQ(PictureOf(BoardNow()), PictureOf(BoardOf(kAfterTheOnes)));
    EXPECT_EQ(Game().currentLevel(), 1);
    EXPECT_EQ(Game().CurrentScore, 1025);
    EXPECT_TRUE(Shown("StageClear"));
    for (const PopStarSlot& slot : Game().map->slots) {
        ASSERT_TRUE(slot.Star);
        const int colour = BoardNow()[static_cast<std::size_t>(IndexOf(slot.xIndex, slot.yIndex))];
        EXPECT_EQ(slot.Star->Find("Star")->GetComponent<engine::SpriteRenderer>()->sprite->name, "star" + std::to_string(colour));
    }

    // The last pair ends the level: seven stars left blink, go one by one, and bring 1020.
    Play("wait 2\n" + TapOn(0, 5));
    EXPECT_EQ(Text("ScoreState"), "2 Stars, Score = 20");
    Play(TapOn(0, 6) + "wait 1.7\n");
    EXPECT_TRUE(Game().map->isPoping);
    EXPECT_NEAR(e().Find("BonusState")->WorldPosition().x, 0, 1e-4) << "the bonus label came in";
    Play("wait 2.1\n");
    EXPECT_EQ(Text("BonusState"), "7 stars left, Add score = 1020");
    EXPECT_EQ(Labels("AddScoreTextEnd"), std::vector<std::string>{"+1020"});
    EXPECT_TRUE(Logged("Game Ended， Remaining Star = 7"));
    Play("wait 2.3\n");
    EXPECT_EQ(Game().CurrentScore, 2065);
    EXPECT_EQ(Game().currentLevel(), 2);
    EXPECT_EQ(Text("LevelLabel"), "Level: 2");

    // Level 2 wants 3000: leaving below it keeps no game, and the score is the best.
    Play("wait 1\nquit\n");
    EXPECT_EQ(store.GetInt("PopStarGameState"), 0);
    EXPECT_EQ(store.GetInt("PopStarBestRecord"), 2065);
}
