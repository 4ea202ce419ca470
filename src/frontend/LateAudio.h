#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/Audio.h"

namespace orchard {

// Opens the sound device only after the first frame has been shown (opening it can take
// longer than drawing that frame). Sounds asked for before then start when it opens; their
// voices stay the same to the game.
class LateAudio : public engine::AudioBackend {
public:
    using Opener = std::function<std::unique_ptr<engine::AudioBackend>()>;
    explicit LateAudio(Opener open) : open_(std::move(open)) {}

    int Play(const engine::AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    // The first call is the first frame's: the device opens at the next.
    void Update(double now) override;
    bool opened() const { return device_ != nullptr; }

private:
    struct Waiting {
        int voice;
        const engine::AudioClip* clip;
        float volume;
        bool loop;
    };
    Opener open_;
    std::unique_ptr<engine::AudioBackend> device_;
    int frames_ = 0;
    int nextVoice_ = 1;
    std::vector<Waiting> waiting_;
    std::map<int, int> voices_;  // ours -> the device's
};

}  // namespace orchard
