#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

// One named animation: how long it runs and what it does to its object as it runs.
struct AnimationState {
    std::string name;
    double length = 0.5;
    bool loop = false;
    // Applied every frame with the seconds since the state began and that time over `length`
    // (clamped to 1 unless looping).
    std::function<void(GameObject&, double seconds, float normalized)> apply;
    // The state that follows when a non-looping state ends; empty stays on the last frame.
    std::string next;
    // A looping decoration (a drifting cloud, a breathing tile) moves its picture by a pixel
    // only now and then: posed every `step` seconds, not every frame, a window sleeps in
    // between. 0 poses every frame.
    double step = 0;
    // Decoration only: it holds still once nobody has touched the game for this many seconds,
    // and goes on at the next touch or key. 0 never rests.
    double restsAfter = 0;
};

// Named states, triggers and float parameters. Every state that starts is recorded in
// `played`, so that tests can see what the player saw; the record keeps the newest
// kRecordKept entries at least (and never twice as many), so a long session stays flat.
class Animator : public Component {
public:
    static constexpr std::size_t kRecordKept = 64;

    void AddState(AnimationState state);
    // A trigger that moves to `state`; a trigger named like a state moves to it unasked.
    void AddTrigger(std::string trigger, std::string state);
    void SetDefault(std::string state) { default_ = std::move(state); }

    bool HasState(std::string_view name) const { return states_.find(name) != states_.end(); }
    std::vector<std::string> StateNames() const;
    // Starts a state from its beginning; a name the animator lacks is an error in the log and
    // is not recorded as played.
    void Play(std::string_view name);
    void SetTrigger(std::string_view trigger);
    void SetFloat(std::string_view name, float value) { floats_.insert_or_assign(std::string(name), value); }
    float GetFloat(std::string_view name) const;

    const std::string& currentState() const { return current_; }
    double stateTime() const { return stateTime_; }
    bool IsPlaying(std::string_view name) const { return current_ == name; }
    const std::vector<std::string>& played() const { return played_; }
    const std::vector<std::string>& triggers() const { return triggers_; }
    bool HasPlayed(std::string_view name) const;

    // Advanced by the engine every frame while enabled.
    void Advance(double dt);
    // For a front end that sleeps when nothing moves, in scaled seconds: 0 while the state
    // changes its object every frame (it applies something and loops or is still running),
    // the time left until a state that applies nothing ends (its next state starts then),
    // none once the state has come to rest. A pose that holds is a state that does not loop.
    std::optional<double> NextChangeIn() const;

private:
    void Enter(const std::string& name);
    void Missing(std::string_view what, std::string_view name) const;
    std::map<std::string, AnimationState, std::less<>> states_;
    std::map<std::string, std::string, std::less<>> transitions_;
    std::map<std::string, float, std::less<>> floats_;
    std::string default_;
    std::string current_;
    double stateTime_ = 0;
    double posedAt_ = -1;  // the state time of the last pose of a stepped state
    bool begun_ = false;
    bool Resting(const AnimationState& state) const;
    std::vector<std::string> played_;
    std::vector<std::string> triggers_;
};

}  // namespace engine
