/*
 * Plays, changes and stops sounds on a LateAudio before its factory has made a device, then reads
 * the device's own history to see which of those requests reached it.
 */
#include <gtest/gtest.h>

#include "frontend/LateAudio.h"

namespace {

// The device opens at the second frame, not before the first is shown; what was asked for
// meanwhile plays then, under the voices the game was given.
TEST(LateAudio, OpensAfterTheFirstFrameAndPlaysWhatWasAskedMeanwhile) {
    int opened = 0;
    // Borrowed from the backend that the factory hands over: null until the factory has run, and
    // usable while `audio` lives. Hence the ASSERT on `opened` before the first use.
    engine::SilentAudio* device = nullptr;
    orchard::LateAudio audio([&]() -> std::unique_ptr<engine::AudioBackend> {
        ++opened;
        auto silent = std::make_unique<engine::SilentAudio>();
        device = silent.get();
        return silent;
    });
    auto clip = [](const char* name, double length) {
        engine::AudioClip c;
        c.name = name;
        c.length = length;
        return c;
    };
    const engine::AudioClip music = clip("Music", 5.0), click = clip("Click", 0.2), dropped = clip("Dropped", 0.2);
    audio.Update(0);  // the first frame
    const int song = audio.Play(music, 0.5f, true);
    const int tap = audio.Play(click, 1, false);
    audio.Stop(audio.Play(dropped, 1, false));
    audio.SetVolume(song, 0.25f);
    EXPECT_EQ(opened, 0) << "not before the first frame is shown";
    EXPECT_TRUE(audio.IsPlaying(song));

    audio.Update(1.0 / 60);
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(device->History().size(), 2u) << "the stopped sound never plays";
    EXPECT_EQ(device->History()[0].clip, "Music");
    EXPECT_FLOAT_EQ(device->History()[0].volume, 0.25f);
    EXPECT_TRUE(device->History()[0].loop);
    EXPECT_TRUE(audio.IsPlaying(song));
    audio.Stop(song);
    EXPECT_FALSE(audio.IsPlaying(song));
    EXPECT_TRUE(audio.IsPlaying(tap));
    // Passes one second, well beyond the click's 0.2 s. The click was not looped, so its voice
    // ends without a Stop.
    audio.Update(1.0);
    EXPECT_FALSE(audio.IsPlaying(tap)) << "ended on the device's clock";
    audio.Update(2.0);
    EXPECT_EQ(opened, 1);
}

}  // namespace
