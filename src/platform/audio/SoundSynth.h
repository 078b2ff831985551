#pragma once
// Every sound effect the game plays, synthesised at start-up: the game ships no audio files.
//
// Impacts are modal (a contact pulse ringing the modes of disc, coin, board and frame), the menu's
// whooshes are swept noise. Output is deterministic for a given seed and sample rate: each clip
// draws its noise from the seed mixed with its own name, so adding a recipe changes no other clip.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

class SoundSynth {
public:
    static constexpr int kDefaultSampleRate = 44100;
    static constexpr std::uint64_t kDefaultSeed = 0xC4220Bu;

    explicit SoundSynth(int sampleRate = kDefaultSampleRate, std::uint64_t seed = kDefaultSeed);

    // The sound names, in a fixed order.
    static std::span<const std::string_view> Names();

    // nullptr for a name that has no recipe (and for a sample rate a clip cannot use).
    std::shared_ptr<const AudioClip> Synthesise(std::string_view name) const;
    // One clip per name of Names(), in that order.
    std::vector<std::shared_ptr<const AudioClip>> SynthesiseAll() const;

private:
    int sampleRate_;
    std::uint64_t seed_;
};
