/*
 * Implements the PCG32 generator and maps its 32-bit draws onto ranges. Every draw goes through
 * Next, so the order and number of calls determine later results.
 */
#include "engine/Random.h"

namespace engine {

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    // The increment must be odd for the state to run through its full period.
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    Next();
}

std::uint32_t Random::Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined for rot = 0, into 0.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::RangeInclusive(int lo, int hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    if (span > 0xffffffffULL) return static_cast<int>(static_cast<std::int64_t>(lo) + Next());
    // Rejection keeps every value equally likely.
    const auto range = static_cast<std::uint32_t>(span);
    // This is 2^32 mod range: for range 10 it is 6, so draws 0 to 5 are rejected.
    const std::uint32_t limit = static_cast<std::uint32_t>(-range) % range;
    std::uint32_t r = Next();
    while (r < limit) r = Next();
    return static_cast<int>(static_cast<std::int64_t>(lo) + (r % range));
}

float Random::Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

}  // namespace engine
