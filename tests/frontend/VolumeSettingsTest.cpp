#include <gtest/gtest.h>

#include "FrontendTestUi.h"
#include "frontend/AudioManeger.h"
#include "frontend/GameSettings.h"
#include "frontend/Settings.h"
#include "frontend/SfxSettingsListener.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioBackend.h"

using namespace FrontendTestUi;

namespace {

NullAudioBackend& Backend() { return dynamic_cast<NullAudioBackend&>(AudioDevice::Of(App::Current()).Backend()); }

AudioManeger* MakePlayer(App& app) {
    GameObject* o = app.CreateObject("AudioManeger");
    o->SetActive(false);
    auto* player = o->AddComponent<AudioManeger>();
    player->sounds = AudioManeger::DefaultSounds();
    o->AddComponent<SfxSettingsListener>();
    o->SetActive(true);
    return player;
}

float PlayedVolume(AudioManeger& player) {
    player.Play("DiskWall", 1.0f);
    return Backend().Records().back().volume;
}

}  // namespace

TEST(VolumeSettings, MenuAndMatchSlidersSetTheOneEffectsVolume) {
    TestApp t;
    AudioManeger* player = MakePlayer(t.app());
    GameObject* canvas = MakeCanvas(t.app());
    Slider* menu = Control<Slider>(canvas, "MenuSfx", {640, 500}, {400, 30});
    Slider* match = Control<Slider>(canvas, "MatchSfx", {640, 200}, {400, 30});
    menu->SetValueWithoutNotify(1);
    match->SetValueWithoutNotify(1);
    auto* settings = canvas->AddComponent<Settings>();
    settings->sfx = menu;
    menu->onValueChanged.AddListener(settings, [](Settings& s, float) { s.ChangeSfxVolume(); });
    auto* gameSettings = canvas->AddComponent<GameSettings>();
    gameSettings->sfx = match;
    match->onValueChanged.AddListener(gameSettings, [](GameSettings& g, float) { g.ChangeSfxVolume(); });

    EXPECT_FLOAT_EQ(PlayedVolume(*player), 1.0f);  // full volume until a slider moves
    Tap(t, {640 - 200 + 100, 500});                 // a quarter along the menu's slider
    EXPECT_NEAR(player->sfxVolume, 0.25f, 0.01f);
    EXPECT_NEAR(PlayedVolume(*player), 0.25f, 0.01f);
    Tap(t, {640 + 100, 200});  // three quarters along the match's slider
    EXPECT_NEAR(player->sfxVolume, 0.75f, 0.01f);
    EXPECT_NEAR(PlayedVolume(*player), 0.75f, 0.01f);
}

TEST(VolumeSettings, ADisabledOrDuplicatePlayerDoesNotFollowTheSliders) {
    TestApp t;
    AudioManeger* player = MakePlayer(t.app());
    AudioManeger* copy = MakePlayer(t.app());  // destroys itself at the end of the frame
    GameObject* canvas = MakeCanvas(t.app());
    auto* settings = canvas->AddComponent<Settings>();
    settings->sfx = Control<Slider>(canvas, "MenuSfx", {640, 500}, {400, 30});
    auto* gameSettings = canvas->AddComponent<GameSettings>();
    gameSettings->sfx = Control<Slider>(canvas, "MatchSfx", {640, 200}, {400, 30});

    settings->sfx->SetValueWithoutNotify(0.5f);
    settings->ChangeSfxVolume();
    EXPECT_FLOAT_EQ(player->sfxVolume, 0.5f);
    EXPECT_FLOAT_EQ(copy->sfxVolume, 1.0f);
    t.Step();
    player->gameObject().GetComponent<SfxSettingsListener>()->SetEnabled(false);
    gameSettings->sfx->SetValueWithoutNotify(0.2f);
    gameSettings->ChangeSfxVolume();
    EXPECT_FLOAT_EQ(player->sfxVolume, 0.5f);
}
