#include "menu/LevelElement.h"

#include "engine/Renderers.h"
#include "engine/Resources.h"

namespace orchard {

void LevelElement::UpdateLevelElement() {
    if (star >= 0 && star <= 3 && StarSprite)
        StarSprite->sprite = resources().GetSprite(kStarPrefix + std::to_string(star));
    if (LevelLabel) LevelLabel->text = std::to_string(level);
    if (BackSprite) BackSprite->sprite = resources().GetSprite(locked ? kBackLocked : kBackOpen);
    // A locked tile still names its level, small and grey under its lock, so that the pages
    // tell apart before they open.
    if (LevelLabel) {
        engine::GameObject& number = LevelLabel->gameObject();
        number.SetActive(true);
        number.localPosition = locked ? engine::Vec2{0, -0.42f} : engine::Vec2{0, 0.2f};
        LevelLabel->size = locked ? 0.5f : 0.78f;
        LevelLabel->color = locked ? engine::Color::Hex(0x455a64) : engine::Color::Hex(0x7a4a1e);
    }
    if (StarSprite) StarSprite->gameObject().SetActive(!locked);
}

}  // namespace orchard
