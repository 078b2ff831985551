#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "AudioTestSupport.h"
#include "TestRecipes.h"
#include "WavReader.h"
#include "platform/audio/AudioBackendFactory.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/audio/SoundSynth.h"
#include "support/Environment.h"

using audiotest::Tone;

namespace {

constexpr int kRate = 44100;

// Mixed output of a loopback device, split per channel.
struct Rendered {
    std::vector<float> left, right;

    float Peak(const std::vector<float>& channel) const {
        float p = 0;
        for (float v : channel) p = std::max(p, std::abs(v));
        return p;
    }
    float Peak() const { return std::max(Peak(left), Peak(right)); }
};

// Real OpenAL mixing without a sound card: a loopback device renders on demand, sample-exact.
class OpenAlLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = OpenAlAudioBackend::OpenLoopback(kRate, log.logger);
        CARROM_REQUIRE(audio != nullptr, "this OpenAL cannot open a loopback device");
    }

    Rendered Render(double seconds) {
        const std::vector<float> mix = audio->RenderLoopback(int(seconds * kRate));
        Rendered r;
        for (std::size_t i = 0; i + 1 < mix.size(); i += 2) {
            r.left.push_back(mix[i]);
            r.right.push_back(mix[i + 1]);
        }
        return r;
    }

    audiotest::CapturedLog log;
    std::unique_ptr<OpenAlAudioBackend> audio;
};

// A restart is one voice (the level stays that of one tone); two sources of the same tone started
// together are two voices (twice the level).
TEST_F(OpenAlLoopbackTest, PlayingASourceAgainRestartsItWhileTwoSourcesOverlap) {
    const auto tone = Tone("Tone", 0.5);
    const AudioSourceId a = audio->CreateSource(tone, 1.0f, 1.0f, false, 0.0f);
    const AudioSourceId b = audio->CreateSource(tone, 1.0f, 1.0f, false, 0.0f);
    audio->Play(a);
    Render(0.01);  // past any start-up ramp
    const float single = Render(0.1).Peak();
    ASSERT_GT(single, 0.05f) << "the tone was not heard at all";

    audio->Play(a);
    Render(0.01);
    EXPECT_NEAR(Render(0.1).Peak(), single, 0.1f * single) << "the restart overlapped the first play";
    audio->Stop(a);

    audio->Play(a);
    audio->Play(b);
    Render(0.01);
    EXPECT_NEAR(Render(0.1).Peak(), 2.0f * single, 0.2f * single) << "two sources did not mix";
}

TEST_F(OpenAlLoopbackTest, IsPlayingFollowsTheMixAndStopSilences) {
    const AudioSourceId shortClip = audio->CreateSource(Tone("Short", 0.05), 1.0f, 1.0f, false, 0.0f);
    const AudioSourceId loop = audio->CreateSource(Tone("Loop", 0.05), 1.0f, 1.0f, true, 0.0f);
    audio->Play(shortClip);
    audio->Play(loop);
    EXPECT_TRUE(audio->IsPlaying(shortClip));
    Render(0.2);
    EXPECT_FALSE(audio->IsPlaying(shortClip));
    EXPECT_TRUE(audio->IsPlaying(loop));
    EXPECT_GT(Render(0.05).Peak(), 0.05f);

    audio->Stop(loop);
    EXPECT_FALSE(audio->IsPlaying(loop));
    Render(0.01);  // a stop may fade out over a few samples
    EXPECT_LT(Render(0.05).Peak(), 1e-4f);
}

TEST_F(OpenAlLoopbackTest, VolumeScalesTheMixAndEachClipIsUploadedOnce) {
    const auto tone = Tone("Tone", 0.5);
    const AudioSourceId loud = audio->CreateSource(tone, 1.0f, 1.0f, false, 0.0f);
    const AudioSourceId quiet = audio->CreateSource(tone, 0.25f, 1.0f, false, 0.0f);
    audio->CreateSource(Tone("Other", 0.1), 1.0f, 1.0f, false, 0.0f);
    EXPECT_EQ(audio->BufferCount(), 2u);

    audio->Play(loud);
    Render(0.01);
    const float full = Render(0.05).Peak();
    audio->Stop(loud);
    audio->Play(quiet);
    Render(0.01);
    EXPECT_NEAR(Render(0.05).Peak(), 0.25f * full, 0.05f * full);
}

// The engine's +x is to the listener's right when it faces +z; a flat source is centred whatever
// its position.
TEST_F(OpenAlLoopbackTest, PositionalSourcesPanByTheEngineAxesAndFlatOnesStayCentred) {
    audio->SetListener({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    const auto tone = Tone("Tone", 0.3);
    const AudioSourceId positional = audio->CreateSource(tone, 1.0f, 1.0f, false, 1.0f);
    const AudioSourceId flat = audio->CreateSource(tone, 1.0f, 1.0f, false, 0.0f);
    audio->SetPosition(positional, {1, 0, 0});
    audio->SetPosition(flat, {1, 0, 0});

    audio->Play(positional);
    Render(0.01);
    const Rendered panned = Render(0.05);
    EXPECT_GT(panned.Peak(panned.right), 2.0f * panned.Peak(panned.left));
    audio->Stop(positional);

    audio->Play(flat);
    Render(0.01);
    const Rendered centred = Render(0.05);
    EXPECT_NEAR(centred.Peak(centred.left), centred.Peak(centred.right), 0.02f * centred.Peak());
}

TEST_F(OpenAlLoopbackTest, BadClipsAndStaleHandlesAreRefusedWithALogLine) {
    EXPECT_FALSE(audio->CreateSource(nullptr, 1, 1, false, 0).IsValid());
    const AudioSourceId gone = audio->CreateSource(Tone("Tone", 0.1), 1, 1, false, 0);
    audio->DestroySource(gone);
    audio->Play(gone);
    EXPECT_FALSE(audio->IsPlaying(gone));
    EXPECT_TRUE(log.Contains("Play on an unknown source"));
    EXPECT_LT(Render(0.05).Peak(), 1e-6f);
}

TEST(OpenAlDeviceTest, DefaultDevicePlaysAndStops) {
    auto audio = OpenAlAudioBackend::OpenDefault();
    CARROM_SKIP_WITHOUT_HARDWARE(audio != nullptr,
                                 "no OpenAL playback device here (no sound card); the loopback and wave-driver "
                                 "tests cover mixing and the device path");
    // Silent on purpose: the test checks the device path, not anyone's speakers.
    const AudioSourceId source = audio->CreateSource(Tone("Tone", 0.5), 0.0f, 1.0f, false, 0.0f);
    audio->Play(source);
    EXPECT_TRUE(audio->IsPlaying(source));
    audio->Stop(source);
    EXPECT_FALSE(audio->IsPlaying(source));
}

TEST(AudioBackendFactoryTest, FallsBackToTheNullBackendWhenNoDeviceOpens) {
    audiotest::CapturedLog log;
    EXPECT_STREQ(AudioBackendFactory::Create(AudioBackendChoice::Null, log.logger)->Name(), "null");
    const bool deviceHere = OpenAlAudioBackend::OpenDefault() != nullptr;
    const auto audio = AudioBackendFactory::Create(AudioBackendChoice::Device, log.logger);
    EXPECT_STREQ(audio->Name(), deviceHere ? "openal" : "null");
    EXPECT_EQ(log.Contains("falling back to the silent null backend"), !deviceHere);
}

// OpenAL Soft's "wave" driver writes the device's mix to a file in real time. It is chosen through
// the environment, which OpenAL reads once per process, so the playing happens in a fresh process
// (a re-executed death test) and this process inspects the file.
void PlayThroughTheWaveDriver(const std::string& conf) {
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    auto audio = AudioBackendFactory::Create(AudioBackendChoice::Device);
    if (std::string(audio->Name()) != "openal") std::_Exit(2);
    const AudioSourceId source = audio->CreateSource(SoundSynth(audiotest::kTestRecipes).Synthesise("Knock"), 1, 1, false, 0);
    audio->Play(source);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio->IsPlaying(source))
        if (std::chrono::steady_clock::now() > deadline) std::_Exit(3);
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the writer flush the tail
    audio.reset();  // closing the device completes the file's header
    std::_Exit(0);
}

TEST(OpenAlWaveDriverTest, TheDefaultDevicePathWritesTheSoundToAFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The re-executed child must agree on the file names: the parent passes them down.
    if (!std::getenv("CARROM_WAVE_TEST_STEM")) {
        const auto stem = std::filesystem::temp_directory_path() / ("carrom_wave_test_" + std::to_string(getpid()));
        setenv("CARROM_WAVE_TEST_STEM", stem.c_str(), 1);
    }
    const std::string stem = std::getenv("CARROM_WAVE_TEST_STEM");
    const std::string wavPath = stem + ".wav", confPath = stem + ".conf";
    std::ofstream(confPath) << "[wave]\nfile=" << wavPath << "\n";

    EXPECT_EXIT(PlayThroughTheWaveDriver(confPath), ::testing::ExitedWithCode(0), "")
        << "exit 2: the wave driver did not open; 3: the sound never finished";
    const auto wav = audiotest::ParseWav(audiotest::ReadFileBytes(wavPath));
    std::filesystem::remove(wavPath);
    std::filesystem::remove(confPath);
    ASSERT_TRUE(wav) << "the wave driver's file is not a complete RIFF/WAVE file";
    EXPECT_GE(wav->channels, 1);
    float peak = 0;
    for (float v : wav->samples) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.2f) << "the file holds no sound";
    EXPECT_LE(peak, 1.0f);
    // At least the clip's 0.28 s must be in the file.
    EXPECT_GE(double(wav->samples.size()) / (wav->channels * wav->sampleRate), 0.28);
}

}  // namespace
