#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Behaviour.h"

namespace orchard {

// The one sound player of the fruit-link game and its menus: effects on source 0, the three
// modes' music on sources 1 to 3. It lives across scene loads.
class SoundEffect : public engine::Behaviour {
public:
    static const std::vector<std::string> Bomb, Hint, Refresh, Link, Click, IceBreak, Win, Failed;
    static constexpr const char* kTemplate = "Prefabs/SoundEffect";
    static constexpr const char* kObjectName = "SoundEffect";

    // The player of this engine, found or made on first use; Init has run on it.
    static SoundEffect& Instance(engine::Engine& engine);
    // Source 0 of the player, used for every effect.
    static inline engine::Ref<engine::AudioSource> audioSource;

    void Init();
    void PlaySound(const std::vector<std::string>& soundNames, int index);
    void PlaySoundRandom(const std::vector<std::string>& soundNames);
    void PlayBgm(bool play, int mode);
    void Stop();
    void TurnOnTurnOffSound(bool sound, float volume);

private:
    std::vector<engine::AudioSource*> Sources() const;
    // The player last made or found; read through Instance, which checks its engine.
    static inline engine::Ref<SoundEffect> _instance;
};

// The template "Prefabs/SoundEffect": four sources and the three music clips.
void RegisterSoundEffectTemplate(engine::Engine& engine);

}  // namespace orchard
