#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)) {}

AudioClip AudioClip::FromInt16(std::string name, int sampleRate, std::span<const std::int16_t> samples) {
    std::vector<float> converted(samples.size());
    std::transform(samples.begin(), samples.end(), converted.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return AudioClip(std::move(name), sampleRate, std::move(converted));
}

double AudioClip::DurationSeconds() const {
    if (sampleRate_ <= 0) return 0.0;
    return static_cast<double>(samples_.size()) / sampleRate_;
}

std::vector<std::int16_t> AudioClip::ToInt16() const {
    std::vector<std::int16_t> out(samples_.size());
    std::transform(samples_.begin(), samples_.end(), out.begin(), [](float s) {
        if (!std::isfinite(s)) return std::int16_t{0};
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return out;
}

bool AudioClip::IsPlayable() const {
    return sampleRate_ >= kMinSampleRate && sampleRate_ <= kMaxSampleRate && !samples_.empty();
}
