#pragma once
// Seeded white noise for the sound synthesiser. A fixed generator (SplitMix64) rather than
// <random>'s distributions, whose output differs between standard libraries: a clip must come out
// bit-identical on every build so tests and listening checks mean the same thing everywhere.
#include <cstdint>

class SynthNoise {
public:
    explicit SynthNoise(std::uint64_t seed) : state_(seed) {}

    // Uniform in [-1, 1).
    float Next() {
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint64_t state_;
};
