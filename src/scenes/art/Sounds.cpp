/*
 * Makes the game's sound effects and music from code, with no recorded samples. A Synth holds a
 * silent buffer of fixed length; Tone and Noise add into it and return the same object, so calls
 * can be chained and pieces may overlap, and Clip turns the sum into 16-bit samples. Tune builds a
 * looping piece of music this way from two lists of notes. RegisterSounds hands the resources one
 * maker per name, and a maker captures nothing, so it can run long after registration.
 */
#include "scenes/art/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/Engine.h"
#include "scenes/art/Keys.h"

namespace orchard::art {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// The phase counts whole cycles and just its fraction matters. Sine and triangle reach 1, square
// and saw 0.6. The triangle starts at its peak (p = 0 gives 1, p = 0.5 gives -1), so it relies on
// the attack in Tone to begin without a click.
float WaveAt(Synth::Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Synth::Wave::Sine: return static_cast<float>(std::sin(kTau * p));
        case Synth::Wave::Square: return p < 0.5 ? 0.6f : -0.6f;
        case Synth::Wave::Triangle: return static_cast<float>(4 * std::abs(p - 0.5) - 1);
        case Synth::Wave::Saw: return static_cast<float>(2 * p - 1) * 0.6f;
    }
    return 0;
}

// Equal temperament: 0 is 440 Hz, 3 is about 523 Hz, and 12 steps double the frequency.
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A looping tune: a melody over a bass line, one note per beat, in a given scale.
std::shared_ptr<const engine::AudioClip> Tune(std::string name, double beat, const std::vector<int>& melody,
                                              const std::vector<int>& bass, Synth::Wave lead) {
    // The clip is exactly as long as its beats, so that it loops in time: 16 notes of 0.4 s give
    // 6.4 s.
    Synth s(beat * static_cast<double>(melody.size()));
    for (std::size_t i = 0; i < melody.size(); ++i) {
        const double at = beat * static_cast<double>(i);
        // 99 marks a rest in the melody; the bass still sounds on that beat. The notes stop a
        // little before the next beat.
        if (melody[i] != 99) s.Tone(at, beat * 0.95, Note(melody[i]), Note(melody[i]), 0.22f, lead, 3);
        // The bass wraps round, so 8 bass notes under 16 melody notes play twice. It must not be
        // empty, or the remainder divides by zero.
        const int b = bass[i % bass.size()];
        // 24 semitones down is two octaves, a quarter of the frequency.
        s.Tone(at, beat * 0.9, Note(b - 24), Note(b - 24), 0.18f, Synth::Wave::Triangle, 2);
    }
    return s.Clip(std::move(name));
}

}  // namespace

Synth& Synth::Tone(double start, double length, double from, double to, float volume, Wave wave, double decay) {
    // A negative start cannot be converted to an index, so start must be zero or more.
    const auto first = static_cast<std::size_t>(start * kSampleRate);
    const auto count = static_cast<std::size_t>(length * kSampleRate);
    double phase = 0;
    // A piece that runs past the buffer is cut off there; the buffer does not grow.
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = from + (to - from) * (t / length);
        // Adding up the phase sample by sample keeps the wave unbroken while the frequency glides.
        // Multiplying the current frequency by t would bend the pitch too far.
        phase += f / kSampleRate;
        // Ramps of 5 ms in and 10 ms out avoid clicks at the ends.
        const double attack = std::min(1.0, t / 0.005);
        const double release = std::min(1.0, (length - t) / 0.01);
        samples_[first + i] += volume * WaveAt(wave, phase) * static_cast<float>(attack * release * std::exp(-decay * t));
    }
    return *this;
}

Synth& Synth::Noise(double start, double length, float volume, float smooth, double decay) {
    const auto first = static_cast<std::size_t>(start * kSampleRate);
    const auto count = static_cast<std::size_t>(length * kSampleRate);
    // A shift-and-xor generator restarts from this state on each call, which makes the noise
    // repeatable. The state must not be zero, or it would stay zero.
    std::uint32_t state = 0x9e3779b9u;
    float last = 0;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to -1..1.
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        // Each output keeps a share of the last one: 0 leaves the noise as it is, and values near
        // 1 make it duller and quieter.
        last = last * smooth + white * (1 - smooth);
        const double t = static_cast<double>(i) / kSampleRate;
        const double release = std::min(1.0, (length - t) / 0.01);
        samples_[first + i] += volume * last * static_cast<float>(release * std::exp(-decay * t));
    }
    return *this;
}

std::shared_ptr<const engine::AudioClip> Synth::Clip(std::string name) const {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = kSampleRate;
    clip->length = static_cast<double>(samples_.size()) / kSampleRate;
    clip->samples.reserve(samples_.size());
    // Overlapping pieces can add up to more than 1, so the sum is clamped before scaling. 32000
    // stays inside the 16-bit limit of 32767.
    for (float v : samples_) clip->samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000)));
    return clip;
}

// This list is kept by hand beside the add calls in RegisterSounds, so a new sound needs an entry
// in both.
const std::vector<std::string>& SoundNames() {
    static const std::vector<std::string> names = {"abomb", "ahint", "arefresh", "link",  "click", "iceBreak",
                                                   "win",   "failed", "bgm1",   "bgm2", "bgm3"};
    return names;
}

void RegisterSounds(engine::Engine& engine) {
    using W = Synth::Wave;
    engine::Resources& res = engine.resources();
    // Each sound is synthesised when first played or handed to a source, or read from the disk cache.
    auto add = [&res](const std::string& name, std::function<std::shared_ptr<const engine::AudioClip>()> make) {
        res.AddClip("Audio/" + name, SoundKey(kSampleRate), std::move(make));
    };

    add("abomb", [] { return Synth(0.7).Noise(0, 0.7, 0.8f, 0.85f, 5).Tone(0, 0.6, 160, 40, 0.7f, W::Sine, 4).Clip("abomb"); });
    add("ahint", [] { return Synth(0.4).Tone(0, 0.15, 880, 1320, 0.4f).Tone(0.12, 0.25, 1320, 1760, 0.35f, W::Sine, 8).Clip("ahint"); });
    // Three rising notes over a hiss, each starting 0.12 s after the one before.
    add("arefresh", [] {
        return Synth(0.55).Noise(0, 0.5, 0.25f, 0.6f, 3).Tone(0, 0.12, Note(3), Note(3), 0.3f, W::Triangle)
            .Tone(0.12, 0.12, Note(7), Note(7), 0.3f, W::Triangle).Tone(0.24, 0.3, Note(10), Note(10), 0.3f, W::Triangle).Clip("arefresh");
    });
    add("link", [] { return Synth(0.25).Tone(0, 0.09, 660, 660, 0.4f, W::Square, 10).Tone(0.08, 0.16, 990, 990, 0.4f, W::Square, 10).Clip("link"); });
    add("click", [] { return Synth(0.06).Tone(0, 0.06, 1400, 900, 0.5f, W::Sine, 40).Clip("click"); });
    add("iceBreak", [] {
        return Synth(0.35).Noise(0, 0.08, 0.6f, 0.1f, 20).Noise(0.07, 0.1, 0.45f, 0.2f, 25).Noise(0.15, 0.2, 0.3f, 0.3f, 15)
            .Tone(0, 0.2, 2400, 1800, 0.2f, W::Sine, 15).Clip("iceBreak");
    });
    add("win", [] {
        Synth win(1.2);
        // The last note starts at 0.42 s and holds for 0.7 s, ending at 1.12 s inside the 1.2 s
        // buffer. The earlier ones overlap the next by 0.02 s.
        const std::array<int, 4> up = {3, 7, 10, 15};
        for (std::size_t i = 0; i < up.size(); ++i)
            win.Tone(0.14 * static_cast<double>(i), i == 3 ? 0.7 : 0.16, Note(up[i]), Note(up[i]), 0.35f, W::Triangle, 3);
        return win.Clip("win");
    });
    add("failed", [] {
        Synth failed(1.0);
        const std::array<int, 3> down = {2, -1, -5};
        // Each note sinks by 3 percent, about half a semitone. The last runs from 0.5 s to 1.0 s
        // and fills the buffer exactly.
        for (std::size_t i = 0; i < down.size(); ++i)
            failed.Tone(0.25 * static_cast<double>(i), i == 2 ? 0.5 : 0.24, Note(down[i]), Note(down[i]) * 0.97, 0.35f, W::Saw, 2);
        return failed.Clip("failed");
    });

    // The three modes' music: Easy bright and slow, Classic steady, Challenge quick and minor.
    add("bgm1", [] { return Tune("bgm1", 0.4, {3, 7, 10, 7, 5, 8, 12, 8, 3, 7, 10, 15, 12, 10, 7, 99}, {3, 3, 8, 8, 10, 10, 3, 3}, W::Triangle); });
    add("bgm2", [] { return Tune("bgm2", 0.3, {0, 4, 7, 4, 2, 5, 9, 5, 0, 4, 7, 12, 11, 7, 4, 2}, {0, 0, 5, 5, 7, 7, 0, 7}, W::Sine); });
    add("bgm3", [] { return Tune("bgm3", 0.22, {0, 3, 7, 3, 0, 3, 8, 7, 5, 8, 12, 8, 7, 3, 2, 99}, {0, 0, 8, 8, 5, 5, 7, 7}, W::Square); });
}

}  // namespace orchard::art
