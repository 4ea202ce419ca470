#include "kit/PauseController.h"

#include <string>

#include "engine/Engine.h"

namespace orchard {

void PauseController::Awake() {
    // The scene that carries the counter may load again; the counter already kept stays the one.
    PauseController* live = instance.get();
    if (live && live != this && &live->engine() == &engine()) {
        enabled = false;
        engine().Destroy(gameObject());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void PauseController::OnApplicationPause(bool paused) {
    log().Info(std::string("OnAppPause") + (paused ? "True" : "False") + " --->" + std::to_string(nPause));
    ++nPause;
}

}  // namespace orchard
