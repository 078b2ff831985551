#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "TestRecipes.h"
#include "platform/audio/SoundSynth.h"

namespace {

using audiotest::kTestRecipes;

TEST(SoundSynthTest, EveryRecipeGivesAUsableClipOfItsLength) {
    for (int rate : {44100, 22050}) {
        const SoundSynth synth(kTestRecipes, rate);
        for (const SoundRecipe& recipe : kTestRecipes) {
            const std::string name(recipe.name);
            const auto clip = synth.Synthesise(recipe.name);
            ASSERT_TRUE(clip) << name;
            EXPECT_EQ(clip->Name(), name);
            EXPECT_EQ(clip->SampleRate(), rate);
            EXPECT_NEAR(clip->DurationSeconds(), recipe.seconds, 1.0 / rate) << name;
            for (const std::string& fault : audiotest::ClipFaults(*clip))
                ADD_FAILURE() << name << " at " << rate << " Hz: " << fault;
        }
    }
}

TEST(SoundSynthTest, TheWholeSetHasEachRecipeOnceInTheTablesOrder) {
    const auto clips = SoundSynth(kTestRecipes).SynthesiseAll();
    ASSERT_EQ(clips.size(), kTestRecipes.size());
    for (std::size_t i = 0; i < clips.size(); ++i) EXPECT_EQ(clips[i]->Name(), kTestRecipes[i].name);
}

TEST(SoundSynthTest, OutputIsDeterministicPerSeedAndEachNameDrawsItsOwnNoise) {
    const auto a = SoundSynth(kTestRecipes, 44100, 7).SynthesiseAll();
    const auto b = SoundSynth(kTestRecipes, 44100, 7).SynthesiseAll();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->Samples(), b[i]->Samples()) << a[i]->Name();
    EXPECT_NE(SoundSynth(kTestRecipes, 44100, 8).Synthesise("Hiss")->Samples(),
              SoundSynth(kTestRecipes, 44100, 7).Synthesise("Hiss")->Samples());

    // A clip depends on its own recipe and name only: a table that holds it alone, or holds it
    // under another name beside it, makes the same clip for the same name ...
    const std::array<SoundRecipe, 1> alone = {kTestRecipes[1]};
    const std::array<SoundRecipe, 2> twins = {{kTestRecipes[1], {"Hiss2", 0.10, 0.02, audiotest::Hiss}}};
    const auto hiss = SoundSynth(kTestRecipes).Synthesise("Hiss");
    EXPECT_EQ(SoundSynth(alone).Synthesise("Hiss")->Samples(), hiss->Samples());
    EXPECT_EQ(SoundSynth(twins).Synthesise("Hiss")->Samples(), hiss->Samples());
    // ... and one recipe under two names makes two different clips.
    EXPECT_NE(SoundSynth(twins).Synthesise("Hiss2")->Samples(), hiss->Samples());
}

TEST(SoundSynthTest, UnknownNamesUnusableRatesAndBrokenRecipesGiveNoClip) {
    EXPECT_EQ(SoundSynth(kTestRecipes).Synthesise("knock"), nullptr);  // names are case-sensitive
    EXPECT_EQ(SoundSynth(kTestRecipes).Synthesise(""), nullptr);
    EXPECT_EQ(SoundSynth({}).Synthesise("Knock"), nullptr);
    EXPECT_EQ(SoundSynth(kTestRecipes, 0).Synthesise("Knock"), nullptr);
    EXPECT_TRUE(SoundSynth(kTestRecipes, 0).SynthesiseAll().empty());
    const std::array<SoundRecipe, 3> broken = {{{"NoBuild", 0.1, 0.01, nullptr},
                                                {"NoLength", 0.0, 0.01, audiotest::Knock},
                                                kTestRecipes[0]}};
    const auto clips = SoundSynth(broken).SynthesiseAll();
    ASSERT_EQ(clips.size(), 1u) << "the broken recipes are skipped, the good one made";
    EXPECT_EQ(clips[0]->Name(), "Knock");
}

}  // namespace
