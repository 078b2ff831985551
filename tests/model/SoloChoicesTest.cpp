#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "model/SoloChoices.h"
#include "platform/core/Preferences.h"
#include "support/TestApp.h"

namespace {

// Root mean square of the aim turn (degrees) and of the force's departure from the plan over
// many seeded draws: how widely a strength misses.
struct Spread {
    double aimDegrees = 0;
    double power = 0;
};

Spread Measure(ComputerStrength strength) {
    std::mt19937_64 source(42);
    const StrengthErrors errors = ErrorsOf(strength);
    Spread s;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        const StrikeMiss m = DrawMiss(errors, source);
        s.aimDegrees += std::pow(m.aimRadians * 180.0 / 3.14159265358979, 2);
        s.power += std::pow(m.powerScale - 1.0, 2);
        EXPECT_GE(m.powerScale, 1 - StrengthErrors::kPowerErrorLimit);
        EXPECT_LE(m.powerScale, 1 + StrengthErrors::kPowerErrorLimit);
    }
    s.aimDegrees = std::sqrt(s.aimDegrees / kDraws);
    s.power = std::sqrt(s.power / kDraws);
    return s;
}

}  // namespace

TEST(ComputerStrength, ErrorsGrowFromExpertToCasual) {
    const StrengthErrors casual = ErrorsOf(ComputerStrength::Casual);
    const StrengthErrors club = ErrorsOf(ComputerStrength::Club);
    const StrengthErrors expert = ErrorsOf(ComputerStrength::Expert);
    EXPECT_TRUE(expert.None());
    EXPECT_GT(club.aimSigmaDegrees, expert.aimSigmaDegrees);
    EXPECT_GT(casual.aimSigmaDegrees, club.aimSigmaDegrees);
    EXPECT_GT(club.powerSigma, expert.powerSigma);
    EXPECT_GT(casual.powerSigma, club.powerSigma);
    EXPECT_GT(club.simplerShotWeight, expert.simplerShotWeight);
    EXPECT_GT(casual.simplerShotWeight, club.simplerShotWeight);

    // The misses really drawn follow the same order, and clearly so.
    const Spread c = Measure(ComputerStrength::Casual), k = Measure(ComputerStrength::Club),
                 e = Measure(ComputerStrength::Expert);
    EXPECT_EQ(e.aimDegrees, 0);
    EXPECT_EQ(e.power, 0);
    EXPECT_GT(k.aimDegrees, 1.0);
    EXPECT_GT(c.aimDegrees, k.aimDegrees * 1.5);
    EXPECT_GT(k.power, 0.05);
    EXPECT_GT(c.power, k.power * 1.5);
}

TEST(ComputerStrength, ExpertLeavesTheMissSourceUntouched) {
    std::mt19937_64 used(7), fresh(7);
    for (int i = 0; i < 10; ++i) DrawMiss(ErrorsOf(ComputerStrength::Expert), used);
    EXPECT_EQ(used(), fresh());
}

TEST(ComputerStrength, NamesRoundTripAndStrangersAreRefused) {
    for (ComputerStrength s : {ComputerStrength::Casual, ComputerStrength::Club, ComputerStrength::Expert})
        EXPECT_EQ(StrengthFromName(NameOf(s)), s);
    for (const char* bad : {"", "Expert", "grandmaster", "club "}) EXPECT_FALSE(StrengthFromName(bad)) << bad;
}

TEST(ComputerStrength, KeptInThePreferencesForTheNextRun) {
    std::string dir;
    {
        TestApp first;
        dir = first.dataDir() + "-kept";
    }
    {
        TestApp first(1, dir);
        SoloChoices::Load(first.app());
        EXPECT_EQ(SoloChoices::Of(first.app()).strength, ComputerStrength::Expert);
        SoloChoices::SetStrength(first.app(), ComputerStrength::Casual);
    }
    {
        TestApp next(1, dir);
        SoloChoices::Load(next.app());
        EXPECT_EQ(SoloChoices::Of(next.app()).strength, ComputerStrength::Casual);
        // A hand-edited file with a strength that does not exist plays at full strength.
        next->Prefs().SetString(SoloChoices::kStrengthKey, "wizard");
        SoloChoices::Load(next.app());
        EXPECT_EQ(SoloChoices::Of(next.app()).strength, ComputerStrength::Expert);
    }
    std::filesystem::remove_all(dir);
}
