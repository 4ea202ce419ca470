/*
 * Replaces the authored content with the English one at start, unless the configuration reports
 * Chinese or the object lacks the component to change.
 */
#include "kit/LanguageSwitch.h"

#include "engine/Renderers.h"
#include "profile/Config.h"

namespace orchard {

void LabelEn::Start() {
    if (Config::Of(engine()).IsChinese()) return;
    if (auto* label = gameObject().GetComponent<engine::Label>()) label->text = text;
}

void SpriteEn::Start() {
    if (Config::Of(engine()).IsChinese()) return;
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) renderer->sprite = en;
}

}  // namespace orchard
