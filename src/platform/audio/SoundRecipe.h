#pragma once
// How one synthesised clip is made: its name, its length and a function that adds its events to
// the signal. A game hands SoundSynth a table of these; the engine knows no sound of its own.
#include <string_view>

#include "platform/audio/SynthSignal.h"

struct SoundRecipe {
    std::string_view name;
    double seconds;  // clip length
    double fadeOut;  // long enough to hide any tail still ringing at the end
    void (*build)(SynthSignal& signal);
};
