/*
 * Runs a background load and a wait side by side, then either allows the scene switch or calls
 * `failed`.
 */
#include "kit/Leave.h"

#include "engine/Scene.h"

namespace orchard {

// The name and the callback are taken by value because the coroutine lives on after the call
// returns; `scenes` is a reference and has to outlive it.
engine::Routine LeaveFor(engine::SceneManager& scenes, std::string scene, double seconds, std::function<void()> failed) {
    engine::SceneLoad load = scenes.LoadInBackground(scene);
    co_await engine::Seconds(seconds);
    if (load.failed()) {
        if (failed) failed();
        co_return;
    }
    load.AllowSwitch();
}

}  // namespace orchard
