/*
 * Tests the pause state of a game in play: what each key asks for, and how often the panel
 * callbacks run. The tests call Pause to reach the paused state, then look at what Ask returns or
 * count the calls.
 */
#include <gtest/gtest.h>

#include "kit/PlayPause.h"

using orchard::PauseAsk;
using orchard::PauseKeys;
using orchard::PlayPause;

TEST(PlayPause, KeysAskToPauseResumeOrLeaveByWhetherPlayIsPaused) {
    struct Case {
        const char* what;
        bool paused;
        PauseKeys keys;
        PauseAsk expected;
    };
    const Case cases[] = {
        {"the Pause key in play", false, {true, false, false}, PauseAsk::Pause},
        {"the back key in play", false, {false, true, false}, PauseAsk::Pause},
        {"Return in play is the game's", false, {false, false, true}, PauseAsk::None},
        {"the Pause key never resumes", true, {true, false, false}, PauseAsk::None},
        {"Return on the panel", true, {false, false, true}, PauseAsk::Resume},
        {"the back key on the panel", true, {false, true, false}, PauseAsk::Leave},
        {"the back key beats Return", true, {false, true, true}, PauseAsk::Leave},
        {"nothing", true, {}, PauseAsk::None},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps a pause from leaking into the next one. Its callbacks
        // are left empty, so Pause has to work without them.
        PlayPause pause;
        if (c.paused) pause.Pause();
        EXPECT_EQ(pause.Ask(c.keys), c.expected) << c.what;
    }
    PlayPause resumesOnBack;
    resumesOnBack.backWhilePaused = PauseAsk::Resume;
    resumesOnBack.Pause();
    EXPECT_EQ(resumesOnBack.Ask({false, true, false}), PauseAsk::Resume);
}

TEST(PlayPause, ShowsAndHidesThePanelOncePerChange) {
    int shown = 0, hidden = 0;
    PlayPause pause;
    pause.onPause = [&] { ++shown; };
    pause.onResume = [&] { ++hidden; };
    // A refused call must not run its callback either: the counts below stay at 1 after two calls
    // each of Pause and Resume.
    EXPECT_FALSE(pause.Resume()) << "nothing to resume";
    EXPECT_TRUE(pause.Pause());
    EXPECT_FALSE(pause.Pause()) << "the app losing focus while the panel is up";
    EXPECT_TRUE(pause.paused());
    EXPECT_TRUE(pause.Resume());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(pause.paused());
}
