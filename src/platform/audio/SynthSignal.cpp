#include "platform/audio/SynthSignal.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// Below this a decaying mode or burst is inaudible in a 16-bit clip; stop computing it.
constexpr float kSilence = 1e-5f;
}  // namespace

SynthSignal::SynthSignal(int sampleRate, double seconds, std::uint64_t seed)
    : sampleRate_(sampleRate),
      samples_(static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate + 0.5), 0.0f),
      noise_(seed) {}

std::size_t SynthSignal::IndexAt(double seconds) const {
    return std::min(samples_.size(), static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate_));
}

void SynthSignal::Add(const Strike& strike) {
    const std::vector<float> force = ContactForce(strike);
    const std::size_t start = IndexAt(strike.at);
    for (const Mode& mode : strike.modes) Resonate(force, start, mode, strike.gain);
}

// Half-sine pulse scaled to unit area, so a mode well below 1/contact rings at its own gain
// whatever the contact time, and shorter contacts add highs rather than loudness.
std::vector<float> SynthSignal::ContactForce(const Strike& strike) {
    const std::size_t n = std::max<std::size_t>(1, static_cast<std::size_t>(strike.contact * sampleRate_));
    std::vector<float> force(n);
    float area = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float pulse = std::sin(kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(n));
        area += pulse;
        force[i] = pulse * (1.0f - strike.roughness + strike.roughness * noise_.Next());
    }
    for (float& f : force) f /= area;
    return force;
}

// Two-pole resonator y[n] = 2r cos(w) y[n-1] - r^2 y[n-2] + g x[n]. With g = sin(w) its impulse
// response is r^n sin((n+1) w): a damped sine of unit amplitude starting from zero.
void SynthSignal::Resonate(const std::vector<float>& force, std::size_t start, const Mode& mode, float gain) {
    if (mode.frequency <= 0.0f || mode.frequency >= 0.45f * sampleRate_ || mode.decay <= 0.0f) return;
    const float w = 2.0f * kPi * mode.frequency / static_cast<float>(sampleRate_);
    const float r = std::exp(-1.0f / (mode.decay * static_cast<float>(sampleRate_)));
    const float a1 = 2.0f * r * std::cos(w);
    const float a2 = -r * r;
    const float g = std::sin(w) * mode.gain * gain;
    float y1 = 0.0f, y2 = 0.0f, envelope = 1.0f;
    for (std::size_t i = start; i < samples_.size(); ++i) {
        const std::size_t k = i - start;
        const float x = k < force.size() ? force[k] : 0.0f;
        const float y = a1 * y1 + a2 * y2 + g * x;
        samples_[i] += y;
        y2 = y1;
        y1 = y;
        envelope *= r;
        if (k > force.size() && envelope * std::abs(mode.gain * gain) < kSilence) break;
    }
}

void SynthSignal::Add(const NoiseBurst& burst) {
    Biquad filter;
    filter.Set(burst.filter, burst.frequency, burst.q, sampleRate_);
    const float rate = static_cast<float>(sampleRate_);
    const float fall = std::exp(-1.0f / (std::max(burst.decay, 1e-4f) * rate));
    const std::size_t attack = static_cast<std::size_t>(std::max(burst.attack, 0.0f) * rate);
    float envelope = 1.0f;
    for (std::size_t i = IndexAt(burst.at), k = 0; i < samples_.size(); ++i, ++k) {
        float level = envelope;
        if (k < attack) level = static_cast<float>(k) / static_cast<float>(attack);
        else envelope *= fall;
        samples_[i] += burst.gain * level * filter.Process(noise_.Next());
        if (k > attack && envelope < kSilence) break;
    }
}

void SynthSignal::Add(const Sweep& sweep) {
    // Two band-passes in series: one alone lets so much of the white noise through its gentle
    // skirts that the glide is lost in a hiss.
    Biquad first, second;
    const std::size_t start = IndexAt(sweep.at);
    const std::size_t end = IndexAt(sweep.at + sweep.length);
    const float length = static_cast<float>(std::max<std::size_t>(1, end - start));
    const float peakAt = std::clamp(sweep.peakAt, 0.05f, 0.95f);
    const float ratio = sweep.toHz / sweep.fromHz;
    for (std::size_t i = start; i < end; ++i) {
        const float t = static_cast<float>(i - start) / length;
        // Re-designing every 16 samples is smooth at these glide rates and keeps this cheap.
        if ((i - start) % 16 == 0) {
            const float centre = sweep.fromHz * std::pow(ratio, t);
            first.Set(Biquad::Type::BandPass, centre, sweep.q, sampleRate_);
            second.Set(Biquad::Type::BandPass, centre, sweep.q, sampleRate_);
        }
        // Two half-cosine ramps joined at the peak: zero slope at both ends and at the top.
        const float phase = t < peakAt ? t / peakAt : 1.0f + (t - peakAt) / (1.0f - peakAt);
        const float swell = 0.5f - 0.5f * std::cos(kPi * phase);
        samples_[i] += sweep.gain * swell * second.Process(first.Process(noise_.Next()));
    }
}

AudioClip SynthSignal::Finish(std::string name, float peak, double fadeIn, double fadeOut) {
    Fade(fadeIn, fadeOut);
    float top = 0.0f;
    for (float s : samples_) top = std::max(top, std::abs(s));
    if (top > 0.0f)
        for (float& s : samples_) s *= peak / top;
    return AudioClip(std::move(name), sampleRate_, std::move(samples_));
}

void SynthSignal::Fade(double fadeIn, double fadeOut) {
    const std::size_t n = samples_.size();
    const std::size_t in = std::min(n, IndexAt(fadeIn));
    const std::size_t out = std::min(n, IndexAt(fadeOut));
    for (std::size_t i = 0; i < in; ++i)
        samples_[i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(in));
    for (std::size_t i = 0; i < out; ++i)
        samples_[n - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(out));
}
