/*
 * Runs one current state at a time and lets its callback pose the object. Requests by name or
 * trigger, the default on the first advance and the follow-up of an ended state all meet in Enter,
 * which resets the timing and records the start. Advance then moves the state's time on each call,
 * while NextChangeIn applies the same rules without changing anything, so a change to one needs
 * the matching change in the other.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine {

namespace {
// Drops the oldest half once the record is full, so each entry costs a constant on average.
void Remember(std::vector<std::string>& record, std::string_view entry) {
    // At 128 entries the oldest 65 go, leaving 63, and the new one makes 64.
    if (record.size() >= 2 * Animator::kRecordKept)
        record.erase(record.begin(), record.end() - static_cast<std::ptrdiff_t>(Animator::kRecordKept) + 1);
    record.emplace_back(entry);
}
}  // namespace

void Animator::AddState(AnimationState state) {
    // The first state added becomes the default unless one was set before.
    if (default_.empty()) default_ = state.name;
    std::string name = state.name;
    states_.insert_or_assign(std::move(name), std::move(state));
}

void Animator::AddTrigger(std::string trigger, std::string state) {
    transitions_.insert_or_assign(std::move(trigger), std::move(state));
}

// Does not check the name; an unknown one becomes current and Advance then does nothing.
void Animator::Enter(const std::string& name) {
    begun_ = true;
    current_ = name;
    stateTime_ = 0;
    // Time 0 counts as posed, so a stepped state is next posed at its first full step.
    posedAt_ = 0;
    Remember(played_, name);
    // Show the first frame at once, so that a state started this frame is drawn in it.
    if (auto it = states_.find(name); it != states_.end() && it->second.apply && enabled)
        it->second.apply(gameObject(), 0, 0);
}

std::vector<std::string> Animator::StateNames() const {
    std::vector<std::string> names;
    for (const auto& entry : states_) names.push_back(entry.first);
    return names;
}

void Animator::Play(std::string_view name) {
    if (!HasState(name)) {
        Missing("state", name);
        return;
    }
    Enter(std::string(name));
}

void Animator::SetTrigger(std::string_view trigger) {
    // Recorded before the lookup, so unknown triggers appear too.
    Remember(triggers_, trigger);
    if (auto it = transitions_.find(trigger); it != transitions_.end())
        Play(it->second);
    else if (HasState(trigger))
        Enter(std::string(trigger));
    else
        Missing("trigger or state", trigger);
}

void Animator::Missing(std::string_view what, std::string_view name) const {
    gameObject().engine().log().Error("animator of \"" + gameObject().name() + "\" has no " + std::string(what) + " \"" +
                                      std::string(name) + "\"");
}

float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

// Sees only the entries still kept, so an early state can be forgotten in a long session.
bool Animator::HasPlayed(std::string_view name) const {
    return std::find(played_.begin(), played_.end(), name) != played_.end();
}

void Animator::Advance(double dt) {
    if (!begun_ && !default_.empty()) Enter(default_);
    auto it = states_.find(current_);
    if (it == states_.end()) return;
    const AnimationState& state = it->second;
    stateTime_ += dt;
    // Keeps a zero length from dividing by zero below.
    const double length = std::max(state.length, 1e-6);
    if (!state.loop && stateTime_ >= length) {
        if (state.apply) state.apply(gameObject(), length, 1.0f);
        // Time past the end is dropped: the next state starts at 0. A state naming itself as next
        // holds its last pose.
        if (!state.next.empty() && state.next != current_) Enter(state.next);
        return;
    }
    if (state.loop && state.step > 0) {
        if (Resting(state)) {
            stateTime_ -= dt;  // held where it is, to go on from there
            return;
        }
        // With step 0.25, time 0.6 gives pose 0.5, held until 0.75.
        const double posed = std::floor(stateTime_ / state.step) * state.step;
        if (posed == posedAt_) return;
        posedAt_ = posed;
        if (state.apply) state.apply(gameObject(), posed, static_cast<float>(std::fmod(posed, length) / length));
        return;
    }
    // Only the fraction wraps: length 0.5 at time 1.25 passes 1.25 seconds and 0.5.
    const double t = state.loop ? std::fmod(stateTime_, length) : stateTime_;
    if (state.apply) state.apply(gameObject(), stateTime_, static_cast<float>(t / length));
}

bool Animator::Resting(const AnimationState& state) const {
    return state.restsAfter > 0 && gameObject().engine().SecondsSinceInput() >= state.restsAfter;
}

std::optional<double> Animator::NextChangeIn() const {
    if (!begun_) return default_.empty() ? std::nullopt : std::optional<double>(0.0);
    auto it = states_.find(current_);
    if (it == states_.end()) return std::nullopt;
    const AnimationState& state = it->second;
    if (state.loop && state.apply && state.step > 0) {
        if (Resting(state)) return std::nullopt;
        // With step 0.25 at time 0.6, the next pose is 0.15 away.
        return std::max(0.0, (std::floor(stateTime_ / state.step) + 1) * state.step - stateTime_);
    }
    if (state.loop) return state.apply ? std::optional<double>(0.0) : std::nullopt;
    const double left = std::max(state.length, 1e-6) - stateTime_;
    if (left <= 0) return !state.next.empty() && state.next != current_ ? std::optional<double>(0.0) : std::nullopt;
    return state.apply ? 0.0 : left;
}

}  // namespace engine
