#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Behaviour.h"

namespace orchard::blocks1010 {

inline constexpr const char* kAudioFolder = "Star1010/audio/";
inline constexpr const char* kMusicClip = "music_game";

// The block game's sounds, all on one source: a new sound stops the one playing. Only the
// game's music loops; every effect plays once.
class MusicMgr : public engine::Behaviour {
public:
    engine::AudioSource* musicAudio = nullptr;  // wired by the scene
    std::map<std::string, std::shared_ptr<const engine::AudioClip>> clips;

    // Loads the game's clips.
    void Load();
    void Play(const std::string& name);
    void StopMusic();
    bool musicPlaying() const;

    static const char* const kClipNames[8];
};

}  // namespace orchard::blocks1010
