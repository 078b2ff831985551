#include "frontend/GameSounds.h"

#include <array>

#include "frontend/SoundRecipes.h"
#include "platform/audio/SoundSynth.h"
#include "platform/core/App.h"

namespace {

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

}  // namespace

std::span<const SoundRecipe> GameSounds::Recipes() { return kRecipes; }

std::shared_ptr<const AudioClip> GameSounds::Clip(App& app, const std::string& name) {
    Statics& s = app.Statics<Statics>();
    if (!s.made) {
        s.made = true;
        for (auto& clip : SoundSynth(Recipes()).SynthesiseAll()) s.clips[clip->Name()] = clip;
    }
    auto it = s.clips.find(name);
    return it == s.clips.end() ? nullptr : it->second;
}
