#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSourceSettings.h"

namespace {
float ClampOr(float value, float lo, float hi, float fallback) {
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}
}  // namespace

AudioSourceSettings AudioSourceSettings::Clamped() const {
    AudioSourceSettings out = *this;
    out.volume = ClampOr(volume, 0.0f, 1.0f, 0.0f);
    out.pitch = ClampOr(pitch, kMinPitch, kMaxPitch, 1.0f);
    out.spatialBlend = ClampOr(spatialBlend, 0.0f, 1.0f, 0.0f);
    return out;
}
