#pragma once
// The App's seeded random source: the same seed plays the same match.
#include <cstdint>
#include <random>

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // Uniform float in [min, max].
    float Range(float min, float max) { return std::uniform_real_distribution<float>(min, max)(engine_); }
    // Uniform int in [min, maxExclusive), as the game's callers expect; min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
    }
    float Value() { return Range(0.0f, 1.0f); }
    std::mt19937_64& Engine() { return engine_; }

private:
    std::mt19937_64 engine_;
};
