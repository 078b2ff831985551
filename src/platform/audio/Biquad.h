#pragma once
// Second-order filter with the audio-EQ-cookbook designs (R. Bristow-Johnson). Coefficients may
// change between samples (a swept band-pass); the transposed direct form keeps that smooth.

class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass };

    // BandPass has 0 dB gain at its centre. frequency is clamped below Nyquist.
    void Set(Type type, float frequency, float q, int sampleRate);
    float Process(float x);

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};
