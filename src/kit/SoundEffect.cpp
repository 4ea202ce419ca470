/*
 * Finds or builds an engine's sound player and plays effects and music on its audio sources, which
 * are told apart only by their order on the object. Instance has to come first: it caches the
 * player and runs Init, which points the static audioSource at the first source; while that is
 * null the effect methods do nothing. Effects and music each obey their own switch in Config.
 */
#include "kit/SoundEffect.h"

#include "engine/Engine.h"
#include "profile/Config.h"

namespace orchard {

const std::vector<std::string> SoundEffect::Bomb = {"abomb"};
const std::vector<std::string> SoundEffect::Hint = {"ahint"};
const std::vector<std::string> SoundEffect::Refresh = {"arefresh"};
const std::vector<std::string> SoundEffect::Link = {"link"};
const std::vector<std::string> SoundEffect::Click = {"click"};
const std::vector<std::string> SoundEffect::IceBreak = {"iceBreak"};
const std::vector<std::string> SoundEffect::Win = {"win"};
const std::vector<std::string> SoundEffect::Failed = {"failed"};

SoundEffect& SoundEffect::Instance(engine::Engine& engine) {
    // A player of another engine (tests make several) does not count as held.
    SoundEffect* held = _instance.get();
    if (!held || &held->engine() != &engine) {
        engine::GameObject* object = engine.Find(kObjectName);
        if (!object) {
            object = engine.Instantiate(kTemplate);
            if (!object) {
                object = &engine.CreateObject(kObjectName);  // the template is missing: a silent player
                // With this single source PlayBgm finds no slot 1 and leaves its loop at once.
                object->AddComponent<engine::AudioSource>();
            }
            object->localPosition = {0, 0};
        }
        held = object->GetComponent<SoundEffect>();
        if (!held) held = &object->AddComponent<SoundEffect>();
        engine.DontDestroyOnLoad(*object);
        _instance = held;
    }
    // Runs on every call, because audioSource is one static for all engines and may still point at
    // another engine's player.
    held->Init();
    return *held;
}

std::vector<engine::AudioSource*> SoundEffect::Sources() const {
    std::vector<engine::AudioSource*> sources;
    // Component order is kept, since it decides each source's role.
    for (const auto& c : gameObject().components())
        if (auto* s = dynamic_cast<engine::AudioSource*>(c.get())) sources.push_back(s);
    return sources;
}

void SoundEffect::Init() {
    const auto sources = Sources();
    audioSource = sources.empty() ? nullptr : sources.front();
}

void SoundEffect::PlaySound(const std::vector<std::string>& soundNames, int index) {
    if (!Config::Of(engine()).AudioOn()) return;
    // The negative test comes before the cast, where -1 would turn into a huge unsigned number.
    if (index < 0 || static_cast<std::size_t>(index) >= soundNames.size() || !audioSource) return;
    auto clip = resources().GetClip("Audio/" + soundNames[static_cast<std::size_t>(index)]);
    if (!clip) return;
    audioSource->PlayOneShot(clip);
}

void SoundEffect::PlaySoundRandom(const std::vector<std::string>& soundNames) {
    if (soundNames.empty()) return;
    PlaySound(soundNames, random().Range(0, static_cast<int>(soundNames.size())));
}

// Mode 2 matches i == 1 and so plays slot 2. The loop goes on past the match, so that the tracks
// not chosen are muted and stopped; a mode outside 1 to 3, `play` false or music switched off
// silences them all.
void SoundEffect::PlayBgm(bool play, int mode) {
    const auto sources = Sources();
    for (int i = 0; i < 3; ++i) {
        const auto slot = static_cast<std::size_t>(i + 1);
        if (slot >= sources.size()) break;
        engine::AudioSource& music = *sources[slot];
        if (i == mode - 1 && Config::Of(engine()).MusicOn() && play) {
            music.SetMute(false);
            music.Play();  // from the beginning, also when it already plays
        } else {
            music.SetMute(true);
            music.Stop();
        }
    }
}

void SoundEffect::Stop() {
    if (audioSource) audioSource->Stop();
}

void SoundEffect::TurnOnTurnOffSound(bool sound, float volume) {
    if (!audioSource || !audioSource->isPlaying()) return;
    // A volume of 5 sets the source to 0.5.
    audioSource->SetVolume(volume / 10);
    // The engine's sources cannot hold their place, so pausing stops.
    if (!sound) audioSource->Stop();
}

void RegisterSoundEffectTemplate(engine::Engine& engine) {
    engine.resources().AddTemplate(SoundEffect::kTemplate, [](engine::Engine& e, engine::GameObject* parent) -> engine::GameObject& {
        engine::GameObject& o = e.CreateObject(SoundEffect::kObjectName, parent);
        o.AddComponent<engine::AudioSource>();
        // Added after the effect source, so bgm1 to bgm3 land in slots 1 to 3, the order PlayBgm
        // counts on.
        for (int mode = 1; mode <= 3; ++mode) {
            auto& music = o.AddComponent<engine::AudioSource>();
            music.clip = e.resources().GetClip("Audio/bgm" + std::to_string(mode));
            music.loop = true;
        }
        o.AddComponent<SoundEffect>();
        return o;
    });
}

}  // namespace orchard
