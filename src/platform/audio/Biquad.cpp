#include "platform/audio/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void Biquad::Set(Type type, float frequency, float q, int sampleRate) {
    const float f = std::clamp(frequency, 10.0f, 0.45f * static_cast<float>(sampleRate));
    const float w = 2.0f * std::numbers::pi_v<float> * f / static_cast<float>(sampleRate);
    const float cosw = std::cos(w);
    const float alpha = std::sin(w) / (2.0f * std::max(q, 0.05f));
    float b0 = 0, b1 = 0, b2 = 0;
    switch (type) {
    case Type::LowPass:
        b0 = b2 = (1.0f - cosw) / 2.0f;
        b1 = 1.0f - cosw;
        break;
    case Type::HighPass:
        b0 = b2 = (1.0f + cosw) / 2.0f;
        b1 = -(1.0f + cosw);
        break;
    case Type::BandPass:
        b0 = alpha;
        b1 = 0.0f;
        b2 = -alpha;
        break;
    }
    const float a0 = 1.0f + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0f * cosw / a0;
    a2_ = (1.0f - alpha) / a0;
}

float Biquad::Process(float x) {
    const float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}
