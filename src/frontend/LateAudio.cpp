#include "frontend/LateAudio.h"

#include <algorithm>

namespace orchard {

int LateAudio::Play(const engine::AudioClip& clip, float volume, bool loop) {
    const int voice = nextVoice_++;
    if (device_) voices_[voice] = device_->Play(clip, volume, loop);
    else waiting_.push_back({voice, &clip, volume, loop});
    return voice;
}

void LateAudio::Stop(int voice) {
    std::erase_if(waiting_, [voice](const Waiting& w) { return w.voice == voice; });
    if (auto it = voices_.find(voice); it != voices_.end()) {
        device_->Stop(it->second);
        voices_.erase(it);
    }
}

void LateAudio::SetVolume(int voice, float volume) {
    for (Waiting& w : waiting_)
        if (w.voice == voice) w.volume = volume;
    if (auto it = voices_.find(voice); it != voices_.end()) device_->SetVolume(it->second, volume);
}

bool LateAudio::IsPlaying(int voice) const {
    if (std::any_of(waiting_.begin(), waiting_.end(), [voice](const Waiting& w) { return w.voice == voice; })) return true;
    const auto it = voices_.find(voice);
    return it != voices_.end() && device_->IsPlaying(it->second);
}

void LateAudio::Update(double now) {
    if (!device_ && ++frames_ >= 2) {
        device_ = open_ ? open_() : nullptr;
        if (!device_) device_ = std::make_unique<engine::SilentAudio>();
        // Clips live as long as the resources that hold them, which outlive these few frames.
        for (const Waiting& w : waiting_) voices_[w.voice] = device_->Play(*w.clip, w.volume, w.loop);
        waiting_.clear();
    }
    if (device_) {
        // Voices that ended are forgotten, so that the map stays as small as what plays.
        std::erase_if(voices_, [this](const auto& v) { return !device_->IsPlaying(v.second); });
        device_->Update(now);
    }
}

}  // namespace orchard
