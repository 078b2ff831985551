#include <gtest/gtest.h>

#include <limits>

#include "AudioTestSupport.h"
#include "platform/audio/NullAudioBackend.h"

using audiotest::Tone;

namespace {

class NullAudioBackendTest : public ::testing::Test {
protected:
    audiotest::CapturedLog log;
    NullAudioBackend audio{log.logger};
    std::shared_ptr<const AudioClip> click = Tone("Click", 0.1);  // 0.1 s
    std::shared_ptr<const AudioClip> knock = Tone("Knock", 0.3);  // 0.3 s
};

TEST_F(NullAudioBackendTest, RecordsPlaysAndStopsInCallOrder) {
    const AudioSourceId a = audio.CreateSource(click, 0.5f, 1.0f, false, 0.0f);
    const AudioSourceId b = audio.CreateSource(knock, 1.0f, 1.5f, false, 0.0f);
    audio.Play(a);
    audio.AdvanceTime(0.05);
    audio.SetVolume(b, 0.2f);
    audio.Play(b);
    audio.AdvanceTime(0.5);
    audio.Stop(b);  // long finished: recorded, but nothing was silenced

    const auto& r = audio.Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, AudioRecordKind::Play);
    EXPECT_EQ(r[0].source, a);
    EXPECT_EQ(r[0].clipName, "Click");
    EXPECT_FLOAT_EQ(r[0].volume, 0.5f);
    EXPECT_DOUBLE_EQ(r[0].time, 0.0);
    EXPECT_EQ(r[1].clipName, "Knock");
    EXPECT_FLOAT_EQ(r[1].volume, 0.2f);
    EXPECT_FLOAT_EQ(r[1].pitch, 1.5f);
    EXPECT_DOUBLE_EQ(r[1].time, 0.05);
    EXPECT_EQ(r[2].kind, AudioRecordKind::Stop);
    EXPECT_EQ(r[2].source, b);
    EXPECT_FALSE(r[2].wasPlaying);
}

TEST_F(NullAudioBackendTest, PlayingASourceAgainRestartsItWhileOtherSourcesOverlap) {
    const AudioSourceId a = audio.CreateSource(click, 1.0f, 1.0f, false, 0.0f);
    const AudioSourceId b = audio.CreateSource(click, 1.0f, 1.0f, false, 0.0f);
    audio.Play(a);
    audio.AdvanceTime(0.06);
    audio.Play(a);  // restart, not a second voice
    EXPECT_EQ(audio.PlayingCount(), 1);
    EXPECT_TRUE(audio.Records().back().wasPlaying);
    audio.Play(b);
    EXPECT_EQ(audio.PlayingCount(), 2);

    audio.AdvanceTime(0.06);  // 0.12 s after the first play: only the restart keeps `a` going
    EXPECT_TRUE(audio.IsPlaying(a));
    audio.AdvanceTime(0.05);
    EXPECT_FALSE(audio.IsPlaying(a));
    EXPECT_FALSE(audio.IsPlaying(b));
}

TEST_F(NullAudioBackendTest, PlaybackLastsTheClipAtItsPitchAndLoopsUntilStopped) {
    const AudioSourceId fast = audio.CreateSource(knock, 1.0f, 2.0f, false, 0.0f);  // heard for 0.15 s
    const AudioSourceId loop = audio.CreateSource(click, 1.0f, 1.0f, true, 0.0f);
    audio.Play(fast);
    audio.Play(loop);
    audio.AdvanceTime(0.14);
    EXPECT_TRUE(audio.IsPlaying(fast));
    audio.AdvanceTime(0.02);
    EXPECT_FALSE(audio.IsPlaying(fast));

    audio.AdvanceTime(10.0);
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.Stop(loop);
    EXPECT_FALSE(audio.IsPlaying(loop));
    EXPECT_TRUE(audio.Records().back().wasPlaying);
}

// Turning looping off mid-play lets the current cycle finish: 10.03 s into a 0.1 s loop, 0.07 s
// of the cycle remain.
TEST_F(NullAudioBackendTest, EndingALoopFinishesTheCurrentCycle) {
    const AudioSourceId loop = audio.CreateSource(click, 1.0f, 1.0f, true, 0.0f);
    audio.Play(loop);
    audio.AdvanceTime(10.03);
    audio.SetLoop(loop, false);
    audio.AdvanceTime(0.06);
    EXPECT_TRUE(audio.IsPlaying(loop));
    audio.AdvanceTime(0.02);
    EXPECT_FALSE(audio.IsPlaying(loop));
}

TEST_F(NullAudioBackendTest, SettingsAreClampedAndBadNumbersFallBackToSafeValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const AudioSourceId loud = audio.CreateSource(click, 7.0f, 100.0f, false, 3.0f);
    const AudioSourceId broken = audio.CreateSource(click, nan, -1.0f, false, nan);
    ASSERT_TRUE(loud.IsValid() && broken.IsValid());
    EXPECT_FLOAT_EQ(audio.SettingsOf(loud)->volume, 1.0f);
    EXPECT_FLOAT_EQ(audio.SettingsOf(loud)->pitch, AudioSourceSettings::kMaxPitch);
    EXPECT_FLOAT_EQ(audio.SettingsOf(loud)->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(audio.SettingsOf(broken)->volume, 0.0f);
    EXPECT_FLOAT_EQ(audio.SettingsOf(broken)->pitch, AudioSourceSettings::kMinPitch);
    EXPECT_FLOAT_EQ(audio.SettingsOf(broken)->spatialBlend, 0.0f);
    audio.SetPitch(loud, nan);
    EXPECT_FLOAT_EQ(audio.SettingsOf(loud)->pitch, 1.0f);
}

TEST_F(NullAudioBackendTest, UnplayableClipsAndStaleHandlesAreRefusedWithALogLine) {
    EXPECT_FALSE(audio.CreateSource(nullptr, 1, 1, false, 0).IsValid());
    auto empty = std::make_shared<const AudioClip>("Empty", 44100, std::vector<float>{});
    EXPECT_FALSE(audio.CreateSource(empty, 1, 1, false, 0).IsValid());
    auto badRate = std::make_shared<const AudioClip>("BadRate", 0, std::vector<float>(10, 0.1f));
    EXPECT_FALSE(audio.CreateSource(badRate, 1, 1, false, 0).IsValid());
    EXPECT_TRUE(log.Contains("cannot create a source for clip 'BadRate'"));

    const AudioSourceId gone = audio.CreateSource(click, 1, 1, false, 0);
    audio.DestroySource(gone);
    const AudioSourceId reused = audio.CreateSource(knock, 1, 1, false, 0);
    ASSERT_EQ(reused.index, gone.index);  // the slot is reused; the stale handle must not reach it
    audio.Play(gone);
    audio.Stop(AudioSourceId{});
    EXPECT_TRUE(audio.Records().empty());
    EXPECT_FALSE(audio.IsPlaying(gone));
    EXPECT_TRUE(log.Contains("Play on an unknown source"));
}

}  // namespace
