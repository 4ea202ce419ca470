#pragma once

#include <map>
#include <memory>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Audio.h"

namespace orchard::sdl {

// The engine's sounds through SDL_mixer: one mixer channel per playing voice, clips turned
// into the device's format once and kept.
class SdlAudio : public engine::AudioBackend {
public:
    // Null (with the reason) when there is no audio device; the game then plays silently.
    static std::unique_ptr<SdlAudio> Open(std::string& error);
    ~SdlAudio() override;

    int Play(const engine::AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void Update(double now) override;

private:
    SdlAudio() = default;
    Mix_Chunk* Chunk(const engine::AudioClip& clip);
    int ChannelOf(int voice) const;

    struct Converted {
        std::vector<Uint8> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const engine::AudioClip*, Converted> chunks_;
    std::vector<int> owners_;  // voice id per mixer channel
    int nextVoice_ = 1;
    int frequency_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int channels_ = 2;
};

// The device's sound, or silence with the reason on stderr when there is no device.
std::unique_ptr<engine::AudioBackend> OpenAudioOrSilence();

}  // namespace orchard::sdl
