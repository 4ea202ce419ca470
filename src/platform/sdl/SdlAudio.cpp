/*
 * Plays the engine's clips through SDL_mixer and names each started sound by a voice id. Play
 * converts a clip on its first use, starts it on a free channel and stores a new id in owners_ at
 * that channel's index. The calls that take an id search owners_ for it, and 0 there marks a
 * channel without a voice. Update clears the ids of sounds that have ended.
 */
#include "platform/sdl/SdlAudio.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace orchard::sdl {

namespace {
constexpr int kChannels = 32;
}

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio);
    // Chunk converts to the format the mixer reports here, which need not be the one requested.
    Mix_QuerySpec(&audio->frequency_, &audio->format_, &audio->channels_);
    Mix_AllocateChannels(kChannels);
    audio->owners_.assign(kChannels, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    // Channels are halted first because they read from these chunks. The sample bytes belong to
    // chunks_, which is destroyed after this body.
    for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Clips live as long as the resources that hold them, which outlive the sounds of a run.
Mix_Chunk* SdlAudio::Chunk(const engine::AudioClip& clip) {
    auto it = chunks_.find(&clip);
    if (it != chunks_.end()) return it->second.chunk;
    if (clip.samples.empty()) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, format_, static_cast<Uint8>(channels_), frequency_) < 0) return nullptr;
    Converted c;
    const int len = static_cast<int>(clip.samples.size() * sizeof(std::int16_t));
    // Conversion runs in place, so the buffer needs room for its largest stage: 1000 samples are
    // 2000 bytes, and a len_mult of 4 makes that 8000.
    c.bytes.resize(static_cast<std::size_t>(len) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(c.bytes.data(), clip.samples.data(), static_cast<std::size_t>(len));
    cvt.len = len;
    cvt.buf = c.bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    c.bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
    // The chunk points into bytes without copying, so the resize must come before this. Moving the
    // vector into the map keeps its storage, and the pointer stays valid.
    c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
    if (!c.chunk) return nullptr;
    return chunks_.emplace(&clip, std::move(c)).first->second.chunk;
}

int SdlAudio::Play(const engine::AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: this sound is dropped
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const int voice = nextVoice_++;
    // Replaces the id of an ended sound that Update has not cleared yet, so the old id no longer
    // finds this channel.
    owners_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

int SdlAudio::ChannelOf(int voice) const {
    for (std::size_t i = 0; i < owners_.size(); ++i)
        if (owners_[i] == voice) return static_cast<int>(i);
    return -1;
}

void SdlAudio::Stop(int voice) {
    if (const int c = ChannelOf(voice); c >= 0) {
        Mix_HaltChannel(c);
        owners_[static_cast<std::size_t>(c)] = 0;
    }
}

void SdlAudio::SetVolume(int voice, float volume) {
    if (const int c = ChannelOf(voice); c >= 0)
        Mix_Volume(c, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlAudio::IsPlaying(int voice) const {
    const int c = ChannelOf(voice);
    // A paused channel still counts as playing, so voices survive a pause of the game.
    return c >= 0 && Mix_Playing(c) != 0;
}

void SdlAudio::Update(double) {
    for (std::size_t i = 0; i < owners_.size(); ++i)
        if (owners_[i] != 0 && !Mix_Playing(static_cast<int>(i))) owners_[i] = 0;
}

std::unique_ptr<engine::AudioBackend> OpenAudioOrSilence() {
    std::string reason;
    auto audio = SdlAudio::Open(reason);
    if (!audio) {
        std::fprintf(stderr, "orchard: %s; playing silently\n", reason.c_str());
        return std::make_unique<engine::SilentAudio>();
    }
    return audio;
}

}  // namespace orchard::sdl
