#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace engine {
class Engine;
}

namespace orchard::art {

constexpr int kSampleRate = 22050;

// A sound being made: samples in -1..1 that pieces are added into.
class Synth {
public:
    explicit Synth(double seconds) : samples_(static_cast<std::size_t>(seconds * kSampleRate), 0.0f) {}
    enum class Wave { Sine, Square, Triangle, Saw };
    // A tone gliding from `from` to `to` Hz, with a quick attack and an exponential decay.
    Synth& Tone(double start, double length, double from, double to, float volume, Wave wave = Wave::Sine, double decay = 6);
    // Noise (from a fixed table, so every run makes the same sound), low-passed by `smooth` 0..1.
    Synth& Noise(double start, double length, float volume, float smooth = 0, double decay = 8);
    std::shared_ptr<const engine::AudioClip> Clip(std::string name) const;

private:
    std::vector<float> samples_;
};

// Names (without "Audio/") of the sounds registered by RegisterSounds.
const std::vector<std::string>& SoundNames();
// Registers every sound of the game as "Audio/" + name, made on first use.
void RegisterSounds(engine::Engine& engine);

}  // namespace orchard::art
