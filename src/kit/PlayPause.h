#pragma once

#include <functional>

namespace engine {
class Behaviour;
}

namespace orchard {

// What this frame's keys ask of a game that has a pause panel.
enum class PauseAsk { None, Pause, Resume, Leave };

struct PauseKeys {
    bool pause = false;    // the Pause key (a game controller's Start): it only ever pauses
    bool back = false;     // the back key (Escape)
    bool confirm = false;  // Return or Space: the panel's default button, Continue
};

// Pause and resume, the same in every game with a pause panel: the app losing focus, the pause
// button, the Pause key or the back key pause play; Continue, Return or Space resume it; the
// back key on the panel leaves the game, or resumes it where the game says so. The game shows
// and hides its own panel in `onPause` and `onResume`.
class PlayPause {
public:
    std::function<void()> onPause;
    std::function<void()> onResume;
    // What the back key does while paused.
    PauseAsk backWhilePaused = PauseAsk::Leave;

    bool paused() const { return paused_; }
    // False, with nothing done, when play is paused (or running) already.
    bool Pause();
    bool Resume();

    PauseAsk Ask(const PauseKeys& keys) const;
    // This frame's keys as they reach `reader`'s scene (none under an overlay or a dialog).
    static PauseKeys KeysOf(const engine::Behaviour& reader);

private:
    bool paused_ = false;
};

}  // namespace orchard
