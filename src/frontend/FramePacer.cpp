/*
 * Decides after each step whether a window repaints and how long it may sleep: Plan collects the
 * frame into next_, compares it with shown_ and hands the answer to PlanFrame.
 */
#include "frontend/FramePacer.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"

namespace orchard {

FramePlan PlanFrame(bool changed, bool paused, bool needsEveryFrame, std::optional<double> wakeIn,
                    const PaceSettings& settings) {
    FramePlan plan;
    plan.paint = changed;
    if (settings.fixedFrames || changed) return plan;
    if (paused) {
        plan.sleep.reset();
        return plan;
    }
    // With an idleTick of 0.1, a wake-up in 0.03 sleeps 0.03 and one in 5 sleeps 0.1.
    if (!needsEveryFrame) plan.sleep = std::clamp(wakeIn.value_or(settings.idleTick), 0.0, settings.idleTick);
    return plan;
}

FramePlan FramePacer::Plan(engine::Engine& engine, bool repaint) {
    CollectDrawList(engine, next_);
    const bool changed = repaint || painted_ == 0 || !(next_ == shown_);
    if (changed) {
        std::swap(shown_, next_);  // the old frame's storage is reused by the next collect
        ++painted_;
    }
    return PlanFrame(changed, engine.paused(), engine.NeedsEveryFrame(), engine.NextWakeIn(), settings_);
}

}  // namespace orchard
