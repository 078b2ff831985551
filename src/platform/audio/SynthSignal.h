#pragma once
// A mono buffer that sound recipes build up from physical-ish events, then finish into a clip.
//
// Impacts are modal: a contact force pulse (half-sine, its length standing for the hardness of
// the two surfaces: a short pulse is a hard, bright hit) drives a bank of two-pole resonators,
// one per vibration mode of the struck bodies. Air and friction are filtered noise.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Biquad.h"
#include "platform/audio/SynthNoise.h"

class SynthSignal {
public:
    struct Mode {
        float frequency = 0;  // Hz; modes at or above 0.45 x the sample rate are dropped
        float decay = 0;      // seconds for the mode to fall to 1/e
        float gain = 0;       // amplitude for a unit contact
    };
    struct Strike {
        double at = 0;           // seconds into the clip
        float contact = 0.001f;  // contact time, seconds
        float gain = 1;
        float roughness = 0.3f;  // share of noise in the contact force: the grain of the surfaces
        std::vector<Mode> modes;
    };
    struct NoiseBurst {
        double at = 0;
        float attack = 0.0005f;  // linear rise, seconds
        float decay = 0.005f;    // exponential fall to 1/e, seconds
        Biquad::Type filter = Biquad::Type::BandPass;
        float frequency = 1000;
        float q = 0.7f;
        float gain = 1;
    };
    // Band-passed noise whose centre glides exponentially from fromHz to toHz under a smooth swell
    // that peaks at `peakAt` (a share of the length): a whoosh.
    struct Sweep {
        double at = 0;
        double length = 0.3;
        float fromHz = 400;
        float toHz = 2000;
        float q = 1.0f;
        float peakAt = 0.5f;
        float gain = 1;
    };

    SynthSignal(int sampleRate, double seconds, std::uint64_t seed);

    void Add(const Strike& strike);
    void Add(const NoiseBurst& burst);
    void Add(const Sweep& sweep);

    // Fades both ends with raised-cosine ramps so the clip starts and ends at zero (no click when
    // it starts, stops or loops), then scales the peak to `peak`.
    AudioClip Finish(std::string name, float peak, double fadeIn, double fadeOut);

private:
    std::size_t IndexAt(double seconds) const;
    std::vector<float> ContactForce(const Strike& strike);
    void Resonate(const std::vector<float>& force, std::size_t start, const Mode& mode, float gain);
    void Fade(double fadeIn, double fadeOut);

    int sampleRate_;
    std::vector<float> samples_;
    SynthNoise noise_;
};
