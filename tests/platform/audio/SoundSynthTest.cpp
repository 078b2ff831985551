#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/audio/SoundSynth.h"

namespace {

// Every name the game plays, spelled as the game spells it.
const char* const kGameSoundNames[] = {
    "ButtonClick", "ButtonClose", "ButtonTrantision", "PanelEnter", "BackPressed", "DialogButtons",
    "Notification", "DiskPlace", "PiecePlace", "DiskWall", "DiskPiece", "PiecePiece", "PieceFall",
    "DiskFall", "Timer"};

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

float Peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float p = 0;
    for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

// One row per problem found, naming the clip, so a failure lists every fault at once.
std::vector<std::string> Faults(const AudioClip& clip) {
    std::vector<std::string> faults;
    const auto& s = clip.Samples();
    const double d = clip.DurationSeconds();
    const bool isTimer = clip.Name() == "Timer";
    if (isTimer ? (d < 0.5 || d > 1.05) : (d < 0.03 || d > 0.4))
        faults.push_back("duration " + std::to_string(d) + " s");
    if (s.empty()) return faults;
    const std::size_t ms = std::size_t(clip.SampleRate()) / 1000;
    if (Peak(s, 0, s.size()) > 1.0f) faults.push_back("clips: peak " + std::to_string(Peak(s, 0, s.size())));
    if (Peak(s, 0, s.size()) < 0.5f) faults.push_back("too quiet: peak " + std::to_string(Peak(s, 0, s.size())));
    if (Rms(s, 0, s.size()) < 0.01) faults.push_back("nearly silent: rms " + std::to_string(Rms(s, 0, s.size())));
    if (std::abs(s.front()) > 1e-3f) faults.push_back("first sample " + std::to_string(s.front()));
    if (std::abs(s.back()) > 1e-3f) faults.push_back("last sample " + std::to_string(s.back()));
    // The last millisecond fades to silence, not just the last sample: a stop or a loop must not pop.
    if (Peak(s, s.size() - ms, s.size()) > 0.02f)
        faults.push_back("loud last millisecond: " + std::to_string(Peak(s, s.size() - ms, s.size())));
    for (float v : s)
        if (!std::isfinite(v)) {
            faults.push_back("non-finite sample");
            break;
        }
    return faults;
}

TEST(SoundSynthTest, EveryGameSoundIsAUsableClip) {
    for (int rate : {44100, 22050}) {
        const SoundSynth synth(rate);
        for (const char* name : kGameSoundNames) {
            const auto clip = synth.Synthesise(name);
            ASSERT_TRUE(clip) << name << " has no recipe";
            EXPECT_EQ(clip->Name(), name);
            EXPECT_EQ(clip->SampleRate(), rate);
            for (const std::string& fault : Faults(*clip)) ADD_FAILURE() << name << " at " << rate << " Hz: " << fault;
        }
    }
}

TEST(SoundSynthTest, TheWholeSetHasEachNameOnceInTheOrderOfNames) {
    const auto clips = SoundSynth().SynthesiseAll();
    const auto names = SoundSynth::Names();
    ASSERT_EQ(clips.size(), std::size(kGameSoundNames));
    ASSERT_EQ(names.size(), clips.size());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        EXPECT_EQ(clips[i]->Name(), names[i]);
        seen.insert(clips[i]->Name());
    }
    EXPECT_EQ(seen, std::set<std::string>(std::begin(kGameSoundNames), std::end(kGameSoundNames)));
}

TEST(SoundSynthTest, OutputIsDeterministicPerSeedAndEachSoundIsDistinct) {
    const auto a = SoundSynth(44100, 7).SynthesiseAll();
    const auto b = SoundSynth(44100, 7).SynthesiseAll();
    const auto other = SoundSynth(44100, 8).Synthesise("DiskWall");
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->Samples(), b[i]->Samples()) << a[i]->Name();
    EXPECT_NE(other->Samples(), SoundSynth(44100, 7).Synthesise("DiskWall")->Samples());
    // The two clacks share a recipe shape; they must still be told apart.
    EXPECT_NE(SoundSynth().Synthesise("DiskPiece")->Samples(), SoundSynth().Synthesise("PiecePiece")->Samples());
}

// The ticking loops for the last seconds of a turn: each tick must die out before the next, or the
// loop would smear into a buzz.
TEST(SoundSynthTest, TimerTicksAreSeparatedBySilence) {
    const auto timer = SoundSynth().Synthesise("Timer");
    const auto& s = timer->Samples();
    const std::size_t half = s.size() / 2;
    EXPECT_GT(Peak(s, 0, half / 10), 0.3f);
    EXPECT_GT(Peak(s, half, half + half / 10), 0.3f);
    EXPECT_LT(Peak(s, half / 2, half - 10), 0.01f);
    EXPECT_LT(Peak(s, half + half / 2, s.size()), 0.01f);
}

TEST(SoundSynthTest, UnknownNamesAndUnusableRatesGiveNoClip) {
    EXPECT_EQ(SoundSynth().Synthesise("buttonclick"), nullptr);  // names are case-sensitive
    EXPECT_EQ(SoundSynth().Synthesise(""), nullptr);
    EXPECT_EQ(SoundSynth(0).Synthesise("ButtonClick"), nullptr);
    EXPECT_TRUE(SoundSynth(0).SynthesiseAll().empty());
}

}  // namespace
