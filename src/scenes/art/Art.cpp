/*
 * Gathers the registration of pictures, sounds and the sound effect template into one call on the
 * engine.
 */
#include "engine/Engine.h"
#include "scenes/Scenes.h"
#include "scenes/art/Pictures.h"
#include "scenes/art/Sounds.h"
#include "kit/SoundEffect.h"

namespace orchard {

void RegisterArt(engine::Engine& engine) {
    art::RegisterPictures(engine);
    art::RegisterSounds(engine);
    RegisterSoundEffectTemplate(engine);
}

}  // namespace orchard
