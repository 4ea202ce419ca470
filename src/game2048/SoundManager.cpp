/*
 * Copies the configuration's audio setting into the scene's flag at start.
 */
#include "game2048/SoundManager.h"

#include "engine/Engine.h"
#include "profile/Config.h"

namespace orchard::game2048 {

void SoundManager::Start() { fxEnable = Config::Of(engine()).AudioOn(); }

}  // namespace orchard::game2048
