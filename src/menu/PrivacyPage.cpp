/*
 * Fills the statement from the folders in PrivacyFacts and the configured lookup address, and ends
 * the page on its button or the back key. Both ways go through Close, which destroys the page's
 * root objects by name.
 */
#include "menu/PrivacyPage.h"

#include "engine/Engine.h"
#include "kit/MenuSettings.h"
#include "kit/SoundEffect.h"
#include "kit/Texts.h"

namespace orchard {

PrivacyFacts& PrivacyFactsOf(engine::Engine& engine) { return engine.Shared<PrivacyFacts>(); }

std::string PrivacyPage::Statement(engine::Engine& engine) {
    const PrivacyFacts& facts = PrivacyFactsOf(engine);
    const std::string& lookup = MenuSettingsOf(engine).whereAreYou;
    // A folder nobody filled in is shown as a dash.
    auto folder = [](const std::string& path) { return path.empty() ? std::string("-") : path; };
    return Text(engine, "privacy.statement",
                {{"data", folder(facts.dataFolder)},
                 {"cache", folder(facts.cacheFolder)},
                 {"pictures", folder(facts.picturesFolder)},
                 {"lookup", lookup.empty() ? Text(engine, "privacy.no_lookup") : Text(engine, "privacy.lookup", {{"address", lookup}})}});
}

PrivacyPage::PrivacyPage()
    : presses_{{kCloseButton, {}, [this] {
                    SoundEffect::Instance(engine()).PlaySound(SoundEffect::Click, 0);
                    Close();
                }}} {}

void PrivacyPage::Update() {
    // The back key is asked first; when it closes the page, a tap of the same frame is not
    // dispatched.
    if (BackPressed()) Close();
    else if (auto tap = TapThisFrame()) presses_.Dispatch(tap->name);
}

// Without its roots the page's scene is dropped, and the menu takes the presses again.
void PrivacyPage::Close() {
    // Hidden roots are found too, and a name that finds nothing is skipped.
    for (const char* name : {"PrivacyCamera", "PrivacyShade", kRootName})
        if (engine::GameObject* root = engine().FindIncludingInactive(name)) engine().Destroy(*root);
}

}  // namespace orchard
