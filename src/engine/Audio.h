#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

struct AudioClip {
    std::string name;
    double length = 0.5;  // seconds
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // mono; may be empty headless
};

// Where sounds go. The headless one plays nothing but keeps time and a record of what played.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // Called once a frame with the unscaled time.
    virtual void Update(double now) = 0;
};

class SilentAudio : public AudioBackend {
public:
    // The record keeps at least this many of the newest sounds, so a long session stays flat.
    static constexpr std::size_t kHistoryKept = 1024;
    struct Played {
        std::string clip;
        float volume;
        bool loop;
        double at;
    };
    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void Update(double now) override;
    const std::vector<Played>& History() const { return history_; }

private:
    struct Voice {
        int id;
        double end;
        bool loop;
    };
    std::vector<Voice> voices_;
    std::vector<Played> history_;
    double now_ = 0;
    int nextId_ = 1;
};

// A sound on an object: one clip played, stopped, looped, muted and turned up or down.
class AudioSource : public Component {
public:
    ~AudioSource() override;
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnStart = false;

    void Play();
    void Stop();
    // Plays a clip over whatever this source plays, at this source's volume.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1);
    bool isPlaying() const;
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    float volume() const { return volume_; }
    void SetVolume(float volume);

private:
    AudioBackend* Backend() const;
    float Effective() const { return mute_ ? 0.0f : volume_; }
    int voice_ = 0;
    bool mute_ = false;
    float volume_ = 1;
};

}  // namespace engine
