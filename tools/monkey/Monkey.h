#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Random.h"

namespace engine {
class Engine;
}

namespace monkey {

struct Options {
    std::uint64_t seed = 1;
    long inputs = 10000;
    long reportEvery = 100000;
    std::string dataDir;          // a fresh temporary folder when empty
    bool keepData = false;
    bool keepGoing = false;       // report every distinct fault, not only the first
    bool quits = true;            // quit, kill and start again now and then; off, one session throughout
    std::vector<std::string> faultOn;  // log lines holding one of these count as faults too
    std::optional<std::string> scene;  // stay on this scene (jumps and restarts go back to it)
    double stallSeconds = 120;    // real seconds without progress before the watchdog reports a hang
};

// Random taps, drags, swipes, keys, pauses and quits over the whole game, headless, all from
// one seed; checks the player's data as it goes.
class Monkey {
public:
    explicit Monkey(Options options);
    ~Monkey();
    // 0 when nothing was found, 1 when something was.
    int Run();

private:
    void Start(bool asPlayer);
    void Stop(bool cleanly);
    void OneInput();
    void Frames(int n);
    void Frame();
    void Tap(engine::Vec2 screen);
    void TapSomething();
    void TapPair();
    void Drag(bool fast);
    void TwoFingers();
    void Key();
    void Type();
    void PauseAndResume();
    void Jump();
    void JumpTo(const std::string& scene);
    std::optional<engine::Vec2> SomeCollider();
    engine::Vec2 SomePoint();
    std::string CurrentScene() const;

    void CheckProfile();
    void CheckStore();
    void CheckLoads();
    void Fault(const std::string& what);
    void Note(std::string what);
    void Report(long done, double seconds) const;

    Options options_;
    engine::Random random_;
    std::unique_ptr<engine::Engine> engine_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::vector<std::string> scenes_;
    std::vector<std::string> warnings_;  // log lines of this frame at warning level or above
    std::deque<std::string> lastInputs_;
    std::set<std::string> faults_;
    std::map<std::string, long> inputsByScene_;
    std::map<std::string, long> counts_;
    long input_ = 0;
    long mostCoins_ = 0;
    long framesWithLoad_ = 0;
    int day_ = 0;
    bool failed_ = false;
    bool pointerDown_ = false;
};

// Resident set size of this process, in KiB.
long ResidentKiB();

}  // namespace monkey
