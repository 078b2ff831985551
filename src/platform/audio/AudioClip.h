#pragma once
// A named mono clip of PCM samples. Samples are floats in [-1, 1]; 16-bit data converts on the way
// in and out, because OpenAL's only guaranteed formats are 8- and 16-bit integers.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    static AudioClip FromInt16(std::string name, int sampleRate, std::span<const std::int16_t> samples);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    const std::vector<float>& Samples() const { return samples_; }
    double DurationSeconds() const;

    // Non-finite samples become 0 and the rest are clamped, so a broken clip cannot produce an
    // out-of-range conversion.
    std::vector<std::int16_t> ToInt16() const;

    // A clip a backend can play: a sane rate and at least one sample.
    bool IsPlayable() const;

    static constexpr int kMinSampleRate = 8000;
    static constexpr int kMaxSampleRate = 192000;

private:
    std::string name_;
    int sampleRate_ = 0;
    std::vector<float> samples_;
};
