#pragma once
// A small recipe table for the synthesiser's tests, one recipe per kind of event it can add, and
// the checks every finished clip must pass whatever its recipe.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace audiotest {

inline void Knock(SynthSignal& s) {
    s.Add(SynthSignal::Strike{0.002, 0.0008f, 1.0f, 0.3f, {{420, 0.04f, 0.6f}, {1900, 0.01f, 0.3f}}});
}
inline void Hiss(SynthSignal& s) {
    s.Add(SynthSignal::NoiseBurst{0.001, 0.002f, 0.03f, Biquad::Type::BandPass, 3000, 0.8f, 1.0f});
}
inline void Whoosh(SynthSignal& s) { s.Add(SynthSignal::Sweep{0.0, 0.25, 300, 2500, 1.2f, 0.4f, 1.0f}); }

inline constexpr std::array<SoundRecipe, 3> kTestRecipes = {{
    {"Knock", 0.28, 0.03, Knock},
    {"Hiss", 0.10, 0.02, Hiss},
    {"Whoosh", 0.30, 0.04, Whoosh},
}};

inline double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

inline float Peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float p = 0;
    for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

// One row per problem found, so a failure lists every fault of a clip at once: a clip must be
// audible, unclipped, and start and end at silence so that starting, stopping or looping it
// never pops.
inline std::vector<std::string> ClipFaults(const AudioClip& clip) {
    std::vector<std::string> faults;
    const auto& s = clip.Samples();
    if (s.empty()) return {"no samples"};
    const std::size_t ms = std::size_t(clip.SampleRate()) / 1000;
    const float peak = Peak(s, 0, s.size());
    if (peak > 1.0f) faults.push_back("clips: peak " + std::to_string(peak));
    if (peak < 0.5f) faults.push_back("too quiet: peak " + std::to_string(peak));
    if (Rms(s, 0, s.size()) < 0.01) faults.push_back("nearly silent: rms " + std::to_string(Rms(s, 0, s.size())));
    if (std::abs(s.front()) > 1e-3f) faults.push_back("first sample " + std::to_string(s.front()));
    if (std::abs(s.back()) > 1e-3f) faults.push_back("last sample " + std::to_string(s.back()));
    // The last millisecond fades to silence, not just the last sample.
    if (Peak(s, s.size() - ms, s.size()) > 0.02f)
        faults.push_back("loud last millisecond: " + std::to_string(Peak(s, s.size() - ms, s.size())));
    if (!std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }))
        faults.push_back("non-finite sample");
    return faults;
}

}  // namespace audiotest
