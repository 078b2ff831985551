#pragma once
// Small value types shared by every audio backend. Kept free of the engine's math types so the
// audio layer builds and tests on its own; callers convert at the boundary.
#include <cstdint>

// A source handle with a generation count: once its source is destroyed the handle is stale and
// every backend treats it as unknown (logs, does nothing) instead of reaching a reused slot.
struct AudioSourceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live source

    bool IsValid() const { return generation != 0; }
    friend bool operator==(const AudioSourceId&, const AudioSourceId&) = default;
};

// World position or direction in engine units (metres, y up).
struct AudioVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
