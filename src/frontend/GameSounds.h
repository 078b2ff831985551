#pragma once
// The game's sound set: the recipe of every sound effect, by the name the game plays it with, and
// the clips synthesised from them once per App for the audio player to hand to the sound device.
#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

class App;

class GameSounds {
public:
    struct Statics {
        std::map<std::string, std::shared_ptr<const AudioClip>> clips;
        bool made = false;
    };

    // Every sound effect, in a fixed order.
    static std::span<const SoundRecipe> Recipes();
    // The clip of that name for `app`, made with the first call; nullptr for a name without a sound.
    static std::shared_ptr<const AudioClip> Clip(App& app, const std::string& name);
};
