#pragma once

#include <functional>
#include <string>

#include "engine/Behaviour.h"

namespace orchard {

// When a game is left, and so saved.
enum class LeaveMoment { AppPaused, AppResumed, AppQuit, SceneLeft };

// Sits beside a game's controller and saves its game whenever the game is left: the app paused
// (or back from a pause), the app quitting, the scene left for the menu. It also makes the
// scene changes the game starts, once each: a second ask while one is under way does nothing,
// and a load that fails gives the game back.
class SaveOnLeave : public engine::Behaviour {
public:
    // The controller's save, writing the model's state; it may keep nothing at some moments.
    std::function<void(LeaveMoment)> save;

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // A scene change that this game started is under way.
    bool leaving() const { return leaving_; }
    // Saves the game (SceneLeft) and goes back to the menu after `seconds`, the leaving
    // animation's time. False, with nothing done, when a change is under way already.
    bool BackToMenu(double seconds, std::function<void()> failed = {});
    // Leaves for `scene` without saving: a new game or the next level starts there.
    bool LeaveFor(std::string scene, double seconds, std::function<void()> failed = {});

private:
    bool Go(std::string scene, double seconds, std::function<void()> failed);
    void Save(LeaveMoment moment);

    bool leaving_ = false;
};

}  // namespace orchard
