#pragma once

#include <cstdint>

namespace engine {

// The one seeded random source (PCG32): the same seed gives the same draws on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t SeedValue() const { return seed_; }

    std::uint32_t Next();
    // Uniform integer in [lo, hi], both ends included; lo when hi < lo.
    int RangeInclusive(int lo, int hi);
    // Uniform integer in [lo, hiExclusive); lo when the range is empty.
    int Range(int lo, int hiExclusive) { return hiExclusive <= lo ? lo : RangeInclusive(lo, hiExclusive - 1); }
    // Uniform float in [0, 1).
    float Value();
    // Uniform float in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

private:
    std::uint64_t seed_ = 0;
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace engine
