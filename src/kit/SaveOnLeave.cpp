/*
 * Turns app events and scene changes into calls of one save callback, and lets one scene change
 * run at a time: the public leave methods test leaving_, then Go sets it and starts the routine.
 */
#include "kit/SaveOnLeave.h"

#include <utility>

#include "kit/Leave.h"

namespace orchard {

void SaveOnLeave::Save(LeaveMoment moment) {
    if (save) save(moment);
}

void SaveOnLeave::OnApplicationPause(bool paused) { Save(paused ? LeaveMoment::AppPaused : LeaveMoment::AppResumed); }

void SaveOnLeave::OnApplicationQuit() { Save(LeaveMoment::AppQuit); }

bool SaveOnLeave::BackToMenu(double seconds, std::function<void()> failed) {
    if (leaving_) return false;
    // A load that fails later does not undo this save.
    Save(LeaveMoment::SceneLeft);
    return Go(kMainMenuScene, seconds, std::move(failed));
}

bool SaveOnLeave::LeaveFor(std::string scene, double seconds, std::function<void()> failed) {
    if (leaving_) return false;
    return Go(std::move(scene), seconds, std::move(failed));
}

bool SaveOnLeave::Go(std::string scene, double seconds, std::function<void()> failed) {
    leaving_ = true;
    StartRoutine(orchard::LeaveFor(scenes(), std::move(scene), seconds, [this, failed = std::move(failed)] {
        // Cleared before `failed` runs, so that callback may start another change at once.
        leaving_ = false;
        if (failed) failed();
    }));
    return true;
}

}  // namespace orchard
