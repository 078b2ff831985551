#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <string>

namespace {

// Every recipe should already start from silence (contact pulses and resonators rise from zero);
// this only guarantees it, and is kept well under a millisecond so it does not blunt a click's attack.
constexpr double kFadeIn = 0.00025;
// -1 dBFS: headroom for the 16-bit conversion and resampling overshoot.
constexpr float kPeak = 0.89f;

// FNV-1a: a fixed hash (std::hash may differ between standard libraries).
std::uint64_t HashName(std::string_view name) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : name) h = (h ^ c) * 0x100000001B3ull;
    return h;
}

}  // namespace

SoundSynth::SoundSynth(std::span<const SoundRecipe> recipes, int sampleRate, std::uint64_t seed)
    : recipes_(recipes), sampleRate_(sampleRate), seed_(seed) {}

std::shared_ptr<const AudioClip> SoundSynth::Make(const SoundRecipe& recipe) const {
    if (sampleRate_ < AudioClip::kMinSampleRate || sampleRate_ > AudioClip::kMaxSampleRate) return nullptr;
    if (!recipe.build || !(recipe.seconds > 0)) return nullptr;
    SynthSignal signal(sampleRate_, recipe.seconds, seed_ ^ HashName(recipe.name));
    recipe.build(signal);
    return std::make_shared<const AudioClip>(signal.Finish(std::string(recipe.name), kPeak, kFadeIn, recipe.fadeOut));
}

std::shared_ptr<const AudioClip> SoundSynth::Synthesise(std::string_view name) const {
    const auto recipe = std::find_if(recipes_.begin(), recipes_.end(),
                                      [&](const SoundRecipe& r) { return r.name == name; });
    return recipe == recipes_.end() ? nullptr : Make(*recipe);
}

std::vector<std::shared_ptr<const AudioClip>> SoundSynth::SynthesiseAll() const {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (const SoundRecipe& recipe : recipes_)
        if (auto clip = Make(recipe)) clips.push_back(std::move(clip));
    return clips;
}
