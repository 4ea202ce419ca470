#pragma once

#include <cstdint>
#include <optional>

#include "frontend/DrawList.h"

namespace engine {
class Engine;
}

namespace orchard {

struct PaceSettings {
    // The longest sleep while the game runs, so that timers kept in Update still advance.
    double idleTick = 0.1;
    // Frames cover a fixed game time (a script): sleeping would not move game time on, so
    // frames keep the display's pace.
    bool fixedFrames = false;
};

// What a window does after stepping a frame.
struct FramePlan {
    bool paint = false;  // the frame differs from the one shown (or must be shown again)
    // How long the window may sleep before the next frame, waking at once for an event:
    // 0 keeps the display's pace, none waits for events only.
    std::optional<double> sleep = 0.0;
};

// The rule: a frame that changed is painted and the next follows at the display's pace, as it
// does while something moves; otherwise the window sleeps until the engine's next timed
// wake-up, at most an idle tick; a paused game waits for events only.
FramePlan PlanFrame(bool changed, bool paused, bool needsEveryFrame, std::optional<double> wakeIn,
                    const PaceSettings& settings);

// Paces a window by what the engine shows and does: only frames that differ from the one on
// screen are painted, and while nothing moves the window sleeps. It needs no window, so
// tests drive it headless.
class FramePacer {
public:
    explicit FramePacer(PaceSettings settings = {}) : settings_(settings) {}

    // After a step: collects the frame and plans. `repaint` shows it even when it is the same
    // (the window was exposed or resized).
    FramePlan Plan(engine::Engine& engine, bool repaint = false);
    // The frame on screen: the one to paint when the last plan said so.
    const DrawList& shown() const { return shown_; }
    std::int64_t painted() const { return painted_; }
    void SetFixedFrames(bool fixed) { settings_.fixedFrames = fixed; }
    const PaceSettings& settings() const { return settings_; }

private:
    PaceSettings settings_;
    DrawList shown_, next_;
    std::int64_t painted_ = 0;
};

}  // namespace orchard
