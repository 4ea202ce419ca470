#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "game2048/GameManager.h"
#include "profile/Config.h"
#include "scenes/Scenes.h"

// What the engine keeps for tests to look at (the states an animator played, the sounds the
// silent back end heard) must not grow with the length of a session: a player who leaves
// 2048 open for an evening must not run out of memory.

namespace {

constexpr double kFrame = 1.0 / 60;

TEST(LongSession, AnAnimatorKeepsOnlyItsNewestStatesAndTriggers) {
    engine::Engine e;
    auto& a = e.CreateObject("tile").AddComponent<engine::Animator>();
    a.AddState({"Appear", 0.1, false, nullptr, ""});
    a.AddState({"Merge", 0.1, false, nullptr, ""});
    for (int i = 0; i < 10000; ++i) {
        a.Play("Appear");
        a.SetTrigger("Merge");
    }
    a.Play("Appear");
    EXPECT_LE(a.played().size(), 2 * engine::Animator::kRecordKept);
    EXPECT_LE(a.triggers().size(), 2 * engine::Animator::kRecordKept);
    ASSERT_GE(a.played().size(), engine::Animator::kRecordKept);
    // The newest entries are the ones kept, in the order they came.
    const std::vector<std::string> newest(a.played().end() - 3, a.played().end());
    EXPECT_EQ(newest, (std::vector<std::string>{"Appear", "Merge", "Appear"}));
    EXPECT_EQ(a.triggers().back(), "Merge");
    EXPECT_TRUE(a.HasPlayed("Merge"));
}

TEST(LongSession, TheSilentBackEndKeepsOnlyItsNewestSounds) {
    engine::SilentAudio audio;
    engine::AudioClip move, merge;
    move.name = "move";
    merge.name = "merge";
    for (int i = 0; i < 10000; ++i) audio.Play(i % 2 ? merge : move, 1, false);
    audio.Play(move, 0.5f, false);
    EXPECT_LE(audio.History().size(), 2 * engine::SilentAudio::kHistoryKept);
    ASSERT_GE(audio.History().size(), engine::SilentAudio::kHistoryKept);
    EXPECT_EQ(audio.History().back().clip, "move");
    EXPECT_EQ(audio.History().back().volume, 0.5f);
    EXPECT_EQ(audio.History()[audio.History().size() - 2].clip, "merge");
}

// Thousands of moves on one 2048 scene: every record the engine keeps stays under a ceiling
// that does not depend on the number of moves.
TEST(LongSession, A2048SessionKeepsBoundedRecords) {
    engine::Engine::Options options;
    options.seed = 7;
    auto e = std::make_unique<engine::Engine>(std::move(options));
    orchard::Config::Of(*e).SetAudioOn(true);
    orchard::RegisterGame2048(*e);
    e->scenes().LoadNow(orchard::game2048::kSceneName);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) e->Step(kFrame);
    };
    const engine::Key keys[] = {engine::Key::Left, engine::Key::Up, engine::Key::Right, engine::Key::Down};
    std::size_t animators = 0, recorded = 0;
    for (int move = 0; move < 6000; ++move) {
        const engine::Key key = keys[e->random().Range(0, 4)];
        e->input().KeyDown(key);
        frames(1);
        e->input().KeyUp(key);
        frames(20);
        auto* gm = e->Find("GameManager")->GetComponent<orchard::game2048::GameManager>();
        if (gm->state == orchard::game2048::GameState2048::GameOver) {
            // A new game on the same engine: its sounds go to the same record.
            e->scenes().LoadNow(orchard::game2048::kSceneName);
            frames(1);
        }
    }
    e->ForEachObject([&](engine::GameObject& o) {
        if (auto* a = o.GetComponent<engine::Animator>()) {
            ++animators;
            recorded += a->played().size() + a->triggers().size();
            EXPECT_LE(a->played().size(), 2 * engine::Animator::kRecordKept) << o.name();
        }
    });
    const auto& heard = dynamic_cast<engine::SilentAudio&>(e->audio()).History();
    EXPECT_GT(animators, 0u);
    EXPECT_GE(heard.size(), 100u);  // the moves were heard at all
    EXPECT_LE(heard.size(), 2 * engine::SilentAudio::kHistoryKept);
    EXPECT_LE(recorded, animators * 4 * engine::Animator::kRecordKept);
}

}  // namespace
