#include <gtest/gtest.h>

#include "frontend/AudioManeger.h"
#include "frontend/GameSounds.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "support/TestApp.h"

namespace {

NullAudioBackend& Backend() { return dynamic_cast<NullAudioBackend&>(AudioDevice::Of(App::Current()).Backend()); }

AudioManeger* MakePlayer(App& app, std::vector<Sound> sounds) {
    auto* o = app.CreateObject("AudioManeger");
    o->SetActive(false);
    auto* a = o->AddComponent<AudioManeger>();
    a->sounds = std::move(sounds);
    o->SetActive(true);
    return a;
}

Sound Named(const std::string& name, const std::string& clip) {
    Sound s;
    s.name = name;
    s.clip = GameSounds::Clip(App::Current(), clip);
    return s;
}

std::vector<std::string> PlayedClips() {
    std::vector<std::string> out;
    for (auto& r : Backend().Records())
        if (r.kind == AudioRecordKind::Play) out.push_back(r.clipName);
    return out;
}

}  // namespace

TEST(AudioManeger, PlaysTheFirstSoundOfANameAtEffectsVolumeTimesCallerVolume) {
    TestApp t;
    auto* a = MakePlayer(t.app(), {Named("Knock", "DiskWall"), Named("Knock", "PieceFall")});
    a->Play("Knock", 0.5f);
    a->Play("knock", 1.0f);  // names are case-sensitive
    a->Play("Nothing", 1.0f);
    ASSERT_EQ(PlayedClips(), (std::vector<std::string>{"DiskWall"}));
    EXPECT_FLOAT_EQ(Backend().Records()[0].volume, 0.5f);
    a->ChangeSfx(0.4f);
    a->Play("Knock", 0.5f);
    EXPECT_FLOAT_EQ(Backend().Records().back().volume, 0.2f);
}

TEST(AudioManeger, ZeroEffectsVolumeSilencesEverythingFromTheNextPlayIncludingTheTimer) {
    TestApp t;
    auto* a = MakePlayer(t.app(), AudioManeger::DefaultSounds());
    a->ChangeSfx(0);
    a->Play("DiskPiece", 1.0f);
    a->PlayTimer();
    for (auto& r : Backend().Records()) EXPECT_FLOAT_EQ(r.volume, 0.0f) << r.clipName;
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"DiskPiece", "Timer"}));
}

TEST(AudioManeger, OneSoundNeverOverlapsItselfButDifferentSoundsDo) {
    TestApp t;
    auto* a = MakePlayer(t.app(), AudioManeger::DefaultSounds());
    a->Play("PieceFall", 1);
    a->Play("DiskFall", 1);
    EXPECT_EQ(Backend().PlayingCount(), 2);
    a->Play("PieceFall", 1);
    EXPECT_EQ(Backend().PlayingCount(), 2);
    EXPECT_TRUE(Backend().Records().back().wasPlaying);  // restarted, not layered
}

TEST(AudioManeger, ASecondPlayerDestroysItselfAndStopsTheSurvivorsTimer) {
    TestApp t;
    t->Scenes().Register("Menu", [](App& app) { MakePlayer(app, AudioManeger::DefaultSounds()); });
    t->Scenes().LoadScene("Menu");
    t.Step();
    AudioManeger* first = AudioManeger::audioManegerInstance(App::Current());
    ASSERT_NE(first, nullptr);
    first->PlayTimer();
    first->ChangeSfx(0.3f);
    t->Scenes().LoadScene("Menu");
    t.Step(2);
    EXPECT_EQ(AudioManeger::audioManegerInstance(App::Current()), first);
    EXPECT_EQ(t->FindObjectsOfType<AudioManeger>().size(), 1u);
    EXPECT_EQ(Backend().Records().back().kind, AudioRecordKind::Stop);
    EXPECT_EQ(Backend().Records().back().clipName, "Timer");
    EXPECT_FLOAT_EQ(first->sfxVolume, 0.3f);  // the survivor keeps its state
}

TEST(AudioManeger, StopTimerBeforeTheTimerWasEverPlayedDoesNothing) {
    TestApp t;
    auto* a = MakePlayer(t.app(), AudioManeger::DefaultSounds());
    a->StopTimer();
    EXPECT_TRUE(Backend().Records().empty());
}
