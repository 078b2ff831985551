#include "platform/render/Noise.h"

#include <cmath>

namespace Noise {

float Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // A 32-bit integer mix (lowbias32); plenty for texture noise and cheap per pixel.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
                      seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

float Value(float x, float y, std::uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
    float tx = x - fx, ty = y - fy;
    // Quintic fade: continuous second derivative, so no lattice creases show in lit wood.
    float sx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
    float sy = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
    float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return (top + (bottom - top) * sy) * 2.0f - 1.0f;
}

float Fractal(float x, float y, std::uint32_t seed, int octaves, float gain) {
    float sum = 0, weight = 1, total = 0, f = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += Value(x * f, y * f, seed + static_cast<std::uint32_t>(o) * 1013u) * weight;
        total += weight;
        weight *= gain;
        f *= 2.0f;
    }
    return total > 0 ? sum / total : 0.0f;
}

}  // namespace Noise
