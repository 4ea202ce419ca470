/*
 * Copies a tile's level, star and locked fields into its pictures and text; later field changes
 * need another call.
 */
#include "shell/LevelElement.h"

#include "engine/Renderers.h"
#include "engine/Resources.h"

namespace orchard {

void LevelElement::UpdateLevelElement() {
    // A star count outside 0 to 3 leaves the picture as it was.
    if (star >= 0 && star <= 3 && StarSprite)
        StarSprite->sprite = resources().GetSprite(kStarPrefix + std::to_string(star));
    if (LevelLabel) LevelLabel->text = std::to_string(level);
    if (BackSprite) BackSprite->sprite = resources().GetSprite(locked ? kBackLocked : kBackOpen);
    if (LevelLabel) LevelLabel->gameObject().SetActive(!locked);
    if (StarSprite) StarSprite->gameObject().SetActive(!locked);
}

}  // namespace orchard
