#pragma once
// Synthesises clips from a table of recipes at start-up, so a game need ship no audio files.
//
// Output is deterministic for a given seed and sample rate: each clip draws its noise from the seed
// mixed with its own name, so adding a recipe to a table changes no other clip.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

class SoundSynth {
public:
    static constexpr int kDefaultSampleRate = 44100;
    static constexpr std::uint64_t kDefaultSeed = 0xC4220Bu;

    // `recipes` must outlive the synthesiser (a game's table is a constant).
    explicit SoundSynth(std::span<const SoundRecipe> recipes, int sampleRate = kDefaultSampleRate,
                        std::uint64_t seed = kDefaultSeed);

    // nullptr for a name that has no recipe (and for a sample rate a clip cannot use).
    std::shared_ptr<const AudioClip> Synthesise(std::string_view name) const;
    // One clip per recipe, in the table's order.
    std::vector<std::shared_ptr<const AudioClip>> SynthesiseAll() const;

private:
    std::shared_ptr<const AudioClip> Make(const SoundRecipe& recipe) const;

    std::span<const SoundRecipe> recipes_;
    int sampleRate_;
    std::uint64_t seed_;
};
