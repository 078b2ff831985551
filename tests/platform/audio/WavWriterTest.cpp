#include <gtest/gtest.h>

#include <limits>

#include <filesystem>

#include "TestRecipes.h"
#include "WavReader.h"
#include "platform/audio/SoundSynth.h"
#include "platform/audio/WavWriter.h"
#include "support/TempDir.h"

namespace {

TEST(WavWriterTest, WrittenFileParsesBackToTheClip) {
    const auto clip = SoundSynth(audiotest::kTestRecipes, 22050).Synthesise("Knock");
    const std::string dir = FreshTempDir("carrom-wav-");
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "/Knock.wav";
    ASSERT_TRUE(WavWriter::Write(*clip, path));

    const auto wav = audiotest::ParseWav(audiotest::ReadFileBytes(path));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(wav) << "not a well-formed RIFF/WAVE file";
    EXPECT_EQ(wav->format, 1);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->sampleRate, 22050);
    EXPECT_EQ(wav->bitsPerSample, 16);
    ASSERT_EQ(wav->samples.size(), clip->Samples().size());
    for (std::size_t i = 0; i < wav->samples.size(); ++i)
        ASSERT_NEAR(wav->samples[i], clip->Samples()[i], 2.0 / 32768) << "sample " << i;  // quantisation
}

// Out-of-range and non-finite samples must not wrap around in 16 bits.
TEST(WavWriterTest, OutOfRangeSamplesSaturate) {
    const AudioClip clip("Harsh", 8000, {2.0f, -3.0f, std::numeric_limits<float>::infinity(), 0.5f});
    const auto wav = audiotest::ParseWav(WavWriter::Encode(clip));
    ASSERT_TRUE(wav);
    ASSERT_EQ(wav->samples.size(), 4u);
    EXPECT_NEAR(wav->samples[0], 1.0f, 1e-4);
    EXPECT_NEAR(wav->samples[1], -1.0f, 1e-4);
    EXPECT_FLOAT_EQ(wav->samples[2], 0.0f);
    EXPECT_NEAR(wav->samples[3], 0.5f, 1e-4);
}

TEST(WavWriterTest, AnUnwritablePathReportsFailure) {
    const AudioClip clip("Click", 8000, {0.1f});
    EXPECT_FALSE(WavWriter::Write(clip, "/nonexistent-folder/for/sure/click.wav"));
}

}  // namespace
