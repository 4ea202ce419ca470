/*
 * Keeps sounds as numbered voices with an end time, without making any noise, and lets an object's
 * source control one such voice. Voice numbers start at 1, so a source holds 0 for none. Voices
 * that do not loop expire only in Update, which also sets the time that later sounds start from.
 */
#include "engine/Audio.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

int SilentAudio::Play(const AudioClip& clip, float volume, bool loop) {
    if (history_.size() >= 2 * kHistoryKept)
        history_.erase(history_.begin(), history_.end() - static_cast<std::ptrdiff_t>(kHistoryKept) + 1);
    history_.push_back({clip.name, volume, loop, now_});
    voices_.push_back({nextId_, now_ + clip.length, loop});
    return nextId_++;
}

void SilentAudio::Stop(int voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void SilentAudio::SetVolume(int, float) {}

bool SilentAudio::IsPlaying(int voice) const {
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void SilentAudio::Update(double now) {
    now_ = now;
    // A clip of 0.5 seconds started at 2.0 goes at the first update at or after 2.5; a loop stays
    // until Stop.
    std::erase_if(voices_, [now](const Voice& v) { return !v.loop && v.end <= now; });
}

AudioSource::~AudioSource() {
    if (voice_ != 0 && Backend()) Backend()->Stop(voice_);
}

AudioBackend* AudioSource::Backend() const { return &gameObject().engine().audio(); }

void AudioSource::Play() {
    // Stopping first keeps the old voice from playing on with its number lost.
    Stop();
    if (!clip) return;
    voice_ = Backend()->Play(*clip, Effective(), loop);
}

void AudioSource::Stop() {
    if (voice_ != 0) Backend()->Stop(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    // The voice number is not kept, so a later Stop or mute does not touch this sound.
    if (oneShot) Backend()->Play(*oneShot, Effective() * volumeScale, false);
}

bool AudioSource::isPlaying() const { return voice_ != 0 && Backend()->IsPlaying(voice_); }

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (voice_ != 0) Backend()->SetVolume(voice_, Effective());
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (voice_ != 0) Backend()->SetVolume(voice_, Effective());
}

}  // namespace engine
