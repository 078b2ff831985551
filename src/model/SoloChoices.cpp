/*
 * Answers names, parsing and error sizes from one table of computer strengths, so a name stored by
 * SetStrength is one that Load can read back. Load seeds the miss source and restores the stored
 * strength; DrawMiss then turns a strength's errors into the random miss of a single strike.
 */
#include "model/SoloChoices.h"

#include <algorithm>
#include <array>
#include <numbers>

#include "platform/core/App.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"

namespace {

struct StrengthRow {
    ComputerStrength strength;
    const char* name;
    StrengthErrors errors;
};

// Expert is the planner as it is; the others miss more and choose plainer cuts.
constexpr std::array<StrengthRow, 3> kStrengths{{
    {ComputerStrength::Casual, "casual", {6.0f, 0.30f, 0.12f}},
    {ComputerStrength::Club, "club", {2.5f, 0.15f, 0.06f}},
    {ComputerStrength::Expert, "expert", {}},
}};

const StrengthRow& RowOf(ComputerStrength strength) {
    for (const StrengthRow& r : kStrengths)
        if (r.strength == strength) return r;
    // Reached only by a value with no row; the last row must stay expert for this fallback to mean
    // full strength.
    return kStrengths.back();
}

}  // namespace

StrengthErrors ErrorsOf(ComputerStrength strength) { return RowOf(strength).errors; }
StrikeMiss DrawMiss(const StrengthErrors& errors, std::mt19937_64& source) {
    StrikeMiss miss;
    // The standard normal distribution requires a sigma above zero, so the test also keeps the
    // call valid.
    if (errors.aimSigmaDegrees > 0)
        miss.aimRadians = std::normal_distribution<float>(0, errors.aimSigmaDegrees)(source) *
                          std::numbers::pi_v<float> / 180.0f;
    if (errors.powerSigma > 0) {
        const float e = std::normal_distribution<float>(0, errors.powerSigma)(source);
        // A draw of -0.2 gives a factor of 0.8, and one of 0.7 is cut to 0.5 and gives 1.5.
        miss.powerScale = 1 + std::clamp(e, -StrengthErrors::kPowerErrorLimit, StrengthErrors::kPowerErrorLimit);
    }
    return miss;
}

const char* NameOf(ComputerStrength strength) { return RowOf(strength).name; }

std::optional<ComputerStrength> StrengthFromName(std::string_view name) {
    for (const StrengthRow& r : kStrengths)
        if (name == r.name) return r.strength;
    return std::nullopt;
}

std::vector<std::string> StrengthNames() {
    std::vector<std::string> names;
    for (const StrengthRow& r : kStrengths) names.emplace_back(r.name);
    return names;
}

SoloChoices& SoloChoices::Of(App& app) { return app.Statics<SoloChoices>(); }

void SoloChoices::Load(App& app) {
    SoloChoices& c = Of(app);
    // Seeded before the early return, so a run with no stored strength still draws its misses from
    // the run's seed.
    c.missSource.seed(app.Options().seed);
    if (!app.Prefs().HasKey(kStrengthKey)) return;
    const std::string stored = app.Prefs().GetString(kStrengthKey);
    if (auto s = StrengthFromName(stored)) {
        c.strength = *s;
        return;
    }
    Log::Warn("Stored computer strength '{}' is not casual, club or expert; the computer plays expert", stored);
    c.strength = ComputerStrength::Expert;
}

void SoloChoices::SetStrength(App& app, ComputerStrength strength) {
    Of(app).strength = strength;
    app.Prefs().SetString(kStrengthKey, NameOf(strength));
}
