#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/audio/SoundRecipes.h"

namespace {

struct SoundRecipe {
    std::string_view name;
    double seconds;  // clip length
    double fadeOut;  // long enough to hide any tail still ringing at the end
    void (*build)(SynthSignal& signal);
};

// Every recipe already starts from silence (contact pulses and resonators rise from zero); this
// only guarantees it, and is kept well under a millisecond so it does not blunt a click's attack.
constexpr double kFadeIn = 0.00025;
// -1 dBFS: headroom for the 16-bit conversion and resampling overshoot.
constexpr float kPeak = 0.89f;

constexpr std::array<SoundRecipe, 15> kRecipes = {{
    {"ButtonClick", 0.06, 0.010, SoundRecipes::ButtonClick},
    {"ButtonClose", 0.12, 0.015, SoundRecipes::ButtonClose},
    {"ButtonTrantision", 0.34, 0.020, SoundRecipes::ButtonTrantision},
    {"PanelEnter", 0.26, 0.030, SoundRecipes::PanelEnter},
    {"BackPressed", 0.20, 0.020, SoundRecipes::BackPressed},
    {"DialogButtons", 0.25, 0.040, SoundRecipes::DialogButtons},
    {"Notification", 0.40, 0.060, SoundRecipes::Notification},
    {"DiskPlace", 0.16, 0.020, SoundRecipes::DiskPlace},
    {"PiecePlace", 0.13, 0.020, SoundRecipes::PiecePlace},
    {"DiskWall", 0.28, 0.030, SoundRecipes::DiskWall},
    {"DiskPiece", 0.14, 0.020, SoundRecipes::DiskPiece},
    {"PiecePiece", 0.10, 0.015, SoundRecipes::PiecePiece},
    {"PieceFall", 0.38, 0.040, SoundRecipes::PieceFall},
    {"DiskFall", 0.40, 0.040, SoundRecipes::DiskFall},
    {"Timer", 1.00, 0.020, SoundRecipes::Timer},
}};

constexpr std::array<std::string_view, kRecipes.size()> kNames = [] {
    std::array<std::string_view, kRecipes.size()> names{};
    for (std::size_t i = 0; i < kRecipes.size(); ++i) names[i] = kRecipes[i].name;
    return names;
}();

// FNV-1a: a fixed hash (std::hash may differ between standard libraries).
std::uint64_t HashName(std::string_view name) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ull;
    return h;
}

}  // namespace

SoundSynth::SoundSynth(int sampleRate, std::uint64_t seed) : sampleRate_(sampleRate), seed_(seed) {}

std::span<const std::string_view> SoundSynth::Names() { return kNames; }

std::shared_ptr<const AudioClip> SoundSynth::Synthesise(std::string_view name) const {
    if (sampleRate_ < AudioClip::kMinSampleRate || sampleRate_ > AudioClip::kMaxSampleRate) return nullptr;
    const auto* recipe = std::find_if(kRecipes.begin(), kRecipes.end(),
                                      [&](const SoundRecipe& r) { return r.name == name; });
    if (recipe == kRecipes.end()) return nullptr;
    SynthSignal signal(sampleRate_, recipe->seconds, seed_ ^ HashName(name));
    recipe->build(signal);
    return std::make_shared<const AudioClip>(signal.Finish(std::string(name), kPeak, kFadeIn, recipe->fadeOut));
}

std::vector<std::shared_ptr<const AudioClip>> SoundSynth::SynthesiseAll() const {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (std::string_view name : kNames)
        if (auto clip = Synthesise(name)) clips.push_back(std::move(clip));
    return clips;
}
