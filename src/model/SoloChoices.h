#pragma once
// What a player chooses for a single-player table besides Easy or Hard: how strong the computer
// plays, and practice (the table alone, with no computer and no countdown). The menu sets them
// before the match scene loads, the match reads them, and a new match started from the end card
// keeps them. The strength is kept in the stored preferences for the next run.
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

class App;

enum class ComputerStrength { Casual, Club, Expert };

// How far a strength's computer misses what its planner chose. The aim is turned by a normal
// error of aimSigmaDegrees, the force scaled by one plus a normal error of powerSigma (kept
// within kPowerErrorLimit so no strike goes dead or wild); simplerShotWeight is the metres a
// radian of cut angle weighs against the piece's distance from its hole when the target is
// chosen (zero: the nearest piece, as the full-strength planner plays).
struct StrengthErrors {
    float aimSigmaDegrees = 0;
    float powerSigma = 0;
    float simplerShotWeight = 0;

    static constexpr float kPowerErrorLimit = 0.5f;
    bool None() const { return aimSigmaDegrees == 0 && powerSigma == 0 && simplerShotWeight == 0; }
};

// One strike's miss: the turn of the aim about the vertical, and the factor on the force.
struct StrikeMiss {
    float aimRadians = 0;
    float powerScale = 1;
};

StrengthErrors ErrorsOf(ComputerStrength strength);
// No draw at all for errors of zero, so a full-strength computer leaves the source untouched.
StrikeMiss DrawMiss(const StrengthErrors& errors, std::mt19937_64& source);
// "casual", "club", "expert"; the command line, the preferences and the autoplay summary use them.
const char* NameOf(ComputerStrength strength);
std::optional<ComputerStrength> StrengthFromName(std::string_view name);
// Every strength's name, weakest first.
std::vector<std::string> StrengthNames();

struct SoloChoices {
    static constexpr const char* kStrengthKey = "ComputerStrength";

    ComputerStrength strength = ComputerStrength::Expert;
    bool practice = false;
    // The computer's misses draw from their own source, so the board set-up and a bot drawing
    // from the App's keep the same numbers whatever the strength.
    std::mt19937_64 missSource{1};

    static SoloChoices& Of(App& app);
    // The stored strength (Expert when none is stored or the stored one is not a strength).
    static void Load(App& app);
    static void SetStrength(App& app, ComputerStrength strength);
};
