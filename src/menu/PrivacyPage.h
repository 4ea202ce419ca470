#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "kit/Presses.h"

namespace orchard {

// What the privacy statement names: where this installation keeps its data (filled in by the
// program that runs the game; empty in a test that sets none).
struct PrivacyFacts {
    std::string dataFolder;
    std::string cacheFolder;
    std::string picturesFolder;
};
PrivacyFacts& PrivacyFactsOf(engine::Engine& engine);

// The privacy statement, a page over the menu: what the game stores and where, and that it
// sends nothing unless a regional lookup address is configured. Its close button or the back
// key ends it.
class PrivacyPage : public engine::Behaviour {
public:
    static constexpr const char* kSceneName = "PrivacyPage";
    static constexpr const char* kRootName = "PrivacyRoot";
    static constexpr const char* kCloseButton = "btnPrivacyClose";

    // The statement in the player's language, for this installation.
    static std::string Statement(engine::Engine& engine);

    PrivacyPage();
    void Update() override;

private:
    void Close();

    PressTable presses_;
};

}  // namespace orchard
