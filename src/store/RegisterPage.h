#pragma once

#include <array>
#include <string>

#include "engine/Behaviour.h"
#include "kit/Presses.h"
#include "store/Overlay.h"

namespace engine {
class Engine;
}

namespace orchard::store {

// The daily check-in, an overlay page over the menu: once a calendar day the player collects
// the reward of a seven-day ladder; consecutive days climb it (wrapping after day 7), a missed
// day starts it again at day 1. Day numbers are the engine's local wall clock.
class RegisterPage : public engine::Behaviour {
public:
    static constexpr const char* kSceneName = "RegisterPage";
    static constexpr const char* kLastKey = "LastRegisterDate";
    static constexpr const char* kFirstKey = "FirstRegisterDate";
    static constexpr std::array<const char*, 7> RegButtonNames{"Register1Btn", "Register2Btn", "Register3Btn", "Register4Btn",
                                                               "Register5Btn", "Register6Btn", "Register7Btn"};
    static constexpr std::array<int, 7> regBonus{300, 368, 466, 500, 1000, 1200, 2888};
    static constexpr std::array<const char*, 3> kRoots{"RegisterPageCamera", "RegisterBack", "RegisterUIRoot"};

    // The ladder day offered on day `today` (1 to 7), or 0 when none: `last` is the day of the
    // last reward collected, `first` the day the streak began (0 when never).
    static int OfferedDay(int today, int last, int first);
    // Whether today's reward is still to be collected (the menu's red dot).
    static bool CheckInDue(engine::Engine& engine);

    static inline engine::Ref<RegisterPage> Instance;

    // Removed 1.5 s after the reward is collected: the hint that points at it.
    engine::Ref<engine::GameObject> Success;
    engine::Ref<PageMotion> motion;

    int offeredDay() const { return offered_; }
    bool collected() const { return collected_; }

    RegisterPage();
    void Start() override;
    void Update() override;

private:
    PressTable MakePresses();
    engine::GameObject* Day(int day) const;
    void MarkCollected(int throughDay);
    void Collect(engine::GameObject& button, int day);
    void StartReturn();
    engine::Routine Return();

    PressTable presses_;
    int offered_ = 0;
    bool collected_ = false;
    bool returning_ = false;
};

}  // namespace orchard::store
