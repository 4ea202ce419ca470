/*
 * Holds one paused flag that Pause and Resume flip, and turns a frame's keys into a request. Ask
 * changes nothing itself, so the caller has to act on its answer.
 */
#include "kit/PlayPause.h"

#include "engine/Behaviour.h"
#include "engine/Input.h"

namespace orchard {

bool PlayPause::Pause() {
    if (paused_) return false;
    // The flag changes before the callback runs, so a Pause called from inside onPause returns
    // false instead of recursing.
    paused_ = true;
    if (onPause) onPause();
    return true;
}

bool PlayPause::Resume() {
    if (!paused_) return false;
    paused_ = false;
    if (onResume) onResume();
    return true;
}

PauseAsk PlayPause::Ask(const PauseKeys& keys) const {
    if (!paused_) return keys.pause || keys.back ? PauseAsk::Pause : PauseAsk::None;
    if (keys.back) return backWhilePaused;
    return keys.confirm ? PauseAsk::Resume : PauseAsk::None;
}

PauseKeys PlayPause::KeysOf(const engine::Behaviour& reader) {
    if (!reader.PressesReachMe()) return {};
    const engine::Input& in = reader.input();
    return {in.GetKeyDown(engine::Key::Pause), reader.BackPressed(),
            in.GetKeyDown(engine::Key::Return) || in.GetKeyDown(engine::Key::Space)};
}

}  // namespace orchard
