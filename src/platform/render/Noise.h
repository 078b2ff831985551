#pragma once
// Smooth value noise for procedural textures. Stateless and deterministic: the same seed and point
// always give the same value, so painted textures are identical from run to run.
#include <cstdint>

namespace Noise {

// Value noise in -1..1 on a unit lattice, smoothly interpolated.
float Value(float x, float y, std::uint32_t seed);

// Sum of `octaves` layers of value noise, each at twice the frequency and `gain` times the weight of
// the one before, normalised back to -1..1.
float Fractal(float x, float y, std::uint32_t seed, int octaves, float gain = 0.5f);

// A hash of lattice point (x, y) to 0..1.
float Hash(std::int32_t x, std::int32_t y, std::uint32_t seed);

}  // namespace Noise
