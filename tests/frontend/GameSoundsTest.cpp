// The game's own sound set: every name the game plays has a clip fit to play, and the clips are
// made once per App.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frontend/GameSounds.h"
#include "platform/audio/SoundSynth.h"
#include "platform/audio/TestRecipes.h"
#include "support/TestApp.h"

namespace {

using audiotest::Peak;

// Every name the game plays, spelled as the game spells it.
const char* const kGameSoundNames[] = {
    "ButtonClick", "ButtonClose", "ButtonTrantision", "PanelEnter", "BackPressed", "DialogButtons",
    "Notification", "DiskPlace", "PiecePlace", "DiskWall", "DiskPiece", "PiecePiece", "PieceFall",
    "DiskFall", "Timer"};

TEST(GameSounds, EveryGameSoundIsAUsableClip) {
    for (int rate : {44100, 22050}) {
        const SoundSynth synth(GameSounds::Recipes(), rate);
        for (const char* name : kGameSoundNames) {
            const auto clip = synth.Synthesise(name);
            ASSERT_TRUE(clip) << name << " has no recipe";
            EXPECT_EQ(clip->Name(), name);
            EXPECT_EQ(clip->SampleRate(), rate);
            // Effects are short; the timer's loop holds two ticks.
            const double d = clip->DurationSeconds();
            if (clip->Name() == "Timer" ? (d < 0.5 || d > 1.05) : (d < 0.03 || d > 0.4))
                ADD_FAILURE() << name << " lasts " << d << " s";
            for (const std::string& fault : audiotest::ClipFaults(*clip))
                ADD_FAILURE() << name << " at " << rate << " Hz: " << fault;
        }
    }
}

TEST(GameSounds, TheSetHoldsEachGameNameOnce) {
    std::multiset<std::string> names;
    for (const SoundRecipe& r : GameSounds::Recipes()) names.insert(std::string(r.name));
    EXPECT_EQ(names, std::multiset<std::string>(std::begin(kGameSoundNames), std::end(kGameSoundNames)));
}

TEST(GameSounds, TheTwoClacksCanBeToldApart) {
    // They share a recipe's shape.
    const SoundSynth synth(GameSounds::Recipes());
    EXPECT_NE(synth.Synthesise("DiskPiece")->Samples(), synth.Synthesise("PiecePiece")->Samples());
}

// The ticking loops for the last seconds of a turn: each tick must die out before the next, or the
// loop would smear into a buzz.
TEST(GameSounds, TimerTicksAreSeparatedBySilence) {
    const auto timer = SoundSynth(GameSounds::Recipes()).Synthesise("Timer");
    const auto& s = timer->Samples();
    const std::size_t half = s.size() / 2;
    EXPECT_GT(Peak(s, 0, half / 10), 0.3f);
    EXPECT_GT(Peak(s, half, half + half / 10), 0.3f);
    EXPECT_LT(Peak(s, half / 2, half - 10), 0.01f);
    EXPECT_LT(Peak(s, half + half / 2, s.size()), 0.01f);
}

TEST(GameSounds, ClipsAreMadeOncePerAppAndUnknownNamesHaveNone) {
    std::shared_ptr<const AudioClip> first;
    {
        TestApp t;
        first = GameSounds::Clip(t.app(), "DiskWall");
        ASSERT_TRUE(first);
        EXPECT_EQ(first->Name(), "DiskWall");
        EXPECT_EQ(GameSounds::Clip(t.app(), "DiskWall"), first) << "the same clip, not a second synthesis";
        EXPECT_EQ(GameSounds::Clip(t.app(), "diskwall"), nullptr);
        EXPECT_EQ(GameSounds::Clip(t.app(), ""), nullptr);
    }
    TestApp other;
    auto again = GameSounds::Clip(other.app(), "DiskWall");
    ASSERT_TRUE(again);
    EXPECT_NE(again, first) << "a fresh App makes its own set";
    EXPECT_EQ(again->Samples(), first->Samples());
}

}  // namespace
