/*
 * Start replaces fxEnable's default with the shared config's audio setting.
 */
#include "game2048/SoundManager.h"

#include "profile/Config.h"

namespace orchard::game2048 {

void SoundManager::Start() { fxEnable = Config::SharedConfig().AudioOn(); }

}  // namespace orchard::game2048
