#pragma once

#include "engine/Behaviour.h"

namespace orchard {

// Lives for the whole process and writes a line to the log at every pause and resume of the
// app, counting them.
class PauseController : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "PauseController";
    static inline engine::Ref<PauseController> instance;

    // Pauses and resumes seen so far. The one live counter keeps it, so it counts for the
    // whole process; a second counter never counts.
    int nPause = 0;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace orchard
