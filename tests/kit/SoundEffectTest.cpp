/*
 * Tests the sound and music player against an audio backend that only records what was played. The
 * fixture loads an empty scene and turns sound and music on. Each test then plays something or
 * changes a setting, and reads either the record or which music sources are running.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/SceneBuilder.h"
#include "profile/Config.h"
#include "scenes/Scenes.h"
#include "kit/SoundEffect.h"

namespace {

using orchard::Config;
using orchard::SoundEffect;

class SoundEffectFixture : public ::testing::Test {
protected:
    SoundEffectFixture() {
        orchard::RegisterArt(e);
        e.scenes().Register("Empty", [](engine::SceneBuilder& b) { b.Camera(); });
        e.scenes().LoadNow("Empty");
        Config::Of(e).SetAudioOn(true);
        Config::Of(e).SetMusicOn(true);
    }
    // The cast to a reference throws if the engine runs on another audio backend, so a wrong setup
    // fails loudly instead of reading an empty record.
    const std::vector<engine::SilentAudio::Played>& Played() { return dynamic_cast<engine::SilentAudio&>(e.audio()).History(); }
    // Gathers the state of the audio sources in component order and leaves out the first, which is
    // not one of the music sources. The object must therefore hold at least one source, or the
    // range would start past the end.
    std::vector<bool> MusicPlaying(SoundEffect& s) {
        std::vector<bool> out;
        for (const auto& c : s.gameObject().components())
            if (auto* a = dynamic_cast<engine::AudioSource*>(c.get())) out.push_back(a->isPlaying());
        return {out.begin() + 1, out.end()};
    }
    engine::Engine e;
};

TEST_F(SoundEffectFixture, PlaysOnlyWhenSoundIsOnAndOverlaps) {
    SoundEffect& s = SoundEffect::Instance(e);
    s.PlaySound(SoundEffect::Click, 0);
    s.PlaySound(SoundEffect::Link, 0);
    ASSERT_EQ(Played().size(), 2u);
    EXPECT_EQ(Played()[0].clip, "click");
    EXPECT_EQ(Played()[1].clip, "link");
    Config::Of(e).SetAudioOn(false);
    s.PlaySound(SoundEffect::Win, 0);
    EXPECT_EQ(Played().size(), 2u);
}

TEST_F(SoundEffectFixture, EveryTableNamesASynthesisedClip) {
    for (const auto* table : {&SoundEffect::Bomb, &SoundEffect::Hint, &SoundEffect::Refresh, &SoundEffect::Link, &SoundEffect::Click,
                              &SoundEffect::IceBreak, &SoundEffect::Win, &SoundEffect::Failed}) {
        // at(0) throws on an empty table, so each table must have an entry. Only its first name is
        // looked up.
        auto clip = e.resources().GetClip("Audio/" + table->at(0));
        ASSERT_TRUE(clip) << table->at(0);
        EXPECT_FALSE(clip->samples.empty());
    }
}

TEST_F(SoundEffectFixture, BgmPlaysOnlyTheModesMusic) {
    SoundEffect& s = SoundEffect::Instance(e);
    s.PlayBgm(true, 2);
    EXPECT_EQ(MusicPlaying(s), (std::vector<bool>{false, true, false}));
    const std::size_t before = Played().size();
    s.PlayBgm(true, 2);  // restarts from the beginning
    // Asking for the same music again adds one play to the record. A source merely left running
    // would add none.
    EXPECT_EQ(Played().size(), before + 1);
    Config::Of(e).SetMusicOn(false);
    s.PlayBgm(true, 2);
    // Mode 2's music was running before the setting changed, so it has to be stopped here, not
    // just kept from starting.
    EXPECT_EQ(MusicPlaying(s), (std::vector<bool>{false, false, false}));
    Config::Of(e).SetMusicOn(true);
    s.PlayBgm(true, 1);
    s.PlayBgm(false, 1);
    EXPECT_EQ(MusicPlaying(s), (std::vector<bool>{false, false, false}));
}

TEST_F(SoundEffectFixture, AnObjectAlreadyInTheSceneBecomesThePlayer) {
    auto& existing = e.CreateObject("SoundEffect");
    // The object has an audio source but no SoundEffect yet. Instance must add the component to
    // it, and a second object of the same name would show in the count below.
    existing.AddComponent<engine::AudioSource>();
    SoundEffect& s = SoundEffect::Instance(e);
    EXPECT_EQ(&s.gameObject(), &existing);
    EXPECT_EQ(e.FindAll("SoundEffect").size(), 1u);
    EXPECT_EQ(&SoundEffect::Instance(e), &s);
    e.scenes().LoadNow("Empty");
    EXPECT_EQ(&SoundEffect::Instance(e), &s);  // kept across scene loads
}

}  // namespace
