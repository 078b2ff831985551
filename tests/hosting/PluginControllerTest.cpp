#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "frontend/AdsController.h"
#include "model/HostingPanels.h"
#include "model/HostingScreen.h"
#include "frontend/AudioManeger.h"
#include "frontend/HowToPlayVideo.h"
#include "frontend/Settings.h"
#include "hosting/PluginController.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "shot/SingleCam.h"
#include "support/TestApp.h"
#include "support/ClassEventTestAccess.h"

namespace {

constexpr const char* kMenu = "Menu";
constexpr const char* kMatch = "Match";

NullAudioBackend& Backend() { return dynamic_cast<NullAudioBackend&>(AudioDevice::Of(App::Current()).Backend()); }

GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
    GameObject* o = parent->app().CreateObject(name);
    o->transform().SetParent(&parent->transform(), false);
    RectTransform::On(*o);
    o->SetActive(active);
    return o;
}

// The smallest hosting screen the controller works with, in the layout its paths name.
void HostingScreen(App& app) {
    GameObject* audio = app.CreateObject("AudioManeger");
    audio->AddComponent<AudioManeger>()->sounds = AudioManeger::DefaultSounds();
    app.CreateObject("AdsController")->AddComponent<AdsController>();
    using HostingPanels::Name;
    GameObject* root = app.CreateObject(HostingPanels::kTag);
    root->tag = HostingPanels::kTag;
    auto* c = root->AddComponent<PluginController>();
    GameObject* canvas = Child(root, HostingPanels::kCanvas);
    canvas->AddComponent<Canvas>();
    GameObject* area = Child(canvas, Name(HostingPanels::kSafeArea));
    GameObject* settingsButton = Child(area, Name(HostingPanels::kSettingsButton));
    Child(area, Name(HostingPanels::kSettingsPanel), false);
    Child(area, Name(HostingPanels::kCloseSettings), false);
    GameObject* loading = Child(area, Name(HostingPanels::kLoadingScreen), false);
    Child(loading, Name(HostingPanels::kLoadingSlider))->AddComponent<Slider>();
    c->unLoadingScreen = Child(area, Name(HostingPanels::kUnLoadingScreen), false);
    c->videoPanel = Child(area, Name(HostingPanels::kVideo), false);
    GameObject* player = Child(c->videoPanel.Get(), "VideoPlayer");
    c->videoPlayer = player->AddComponent<HowToPlayVideo>();
    c->videoEndPanel = Child(c->videoPanel.Get(), "Panel_VideoEnd", false);
    c->singlePlayerScene = kMatch;
    c->settings = {settingsButton->GetComponent<RectTransform>()};
    c->loadingScreen = loading;
    GameObject* menu = app.CreateObject("Menu");
    menu->tag = "MainUi";
    c->mainUi = menu;
}

class PluginControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        t->Scenes().Register(kMenu, HostingScreen);
        t->Scenes().Register(kMatch, [](App& app) { app.CreateObject("Board"); });
        t->Scenes().LoadScene(kMenu);
        t.Step();
        host = PluginController::pluginControllerInstance(App::Current());
        ASSERT_NE(host, nullptr);
    }
    GameObject* At(const char* path) { return &host->transform().Find(path)->gameObject(); }
    bool Shown(const char* path) { return At(path)->activeSelf(); }
    Slider* LoadingBar() { return At(HostingPanels::kLoadingSlider)->GetComponent<Slider>(); }
    std::vector<AudioRecord> Plays() {
        std::vector<AudioRecord> out;
        for (const AudioRecord& r : Backend().Records())
            if (r.kind == AudioRecordKind::Play) out.push_back(r);
        return out;
    }

    TestApp t;
    PluginController* host = nullptr;
};

}  // namespace

TEST_F(PluginControllerTest, EasyAndHardSetTheAimingLineFlagAndLoadTheMatchBehindTheLoadingScreen) {
    struct Row {
        const char* name;
        void (PluginController::*choice)();
        bool showProjectile;
    };
    const Row rows[] = {{"easy", &PluginController::EasyMode, true}, {"hard", &PluginController::HardMode, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        t->Scenes().LoadScene(kMenu);
        t.Step();
        HostingScreen::S(App::Current()).showProjectile = !row.showProjectile;
        std::vector<float> bar;
        Subscription s = LoadingBar()->onValueChanged.Subscribe([&](float v) { bar.push_back(v); });
        (host->*row.choice)();
        EXPECT_EQ(HostingScreen::S(App::Current()).showProjectile, row.showProjectile);
        EXPECT_TRUE(t->LogSink().Contains(AdsController::kNotReady));
        t.Seconds(0.9f);  // the pause after the advert
        EXPECT_FALSE(Shown(HostingPanels::kLoadingScreen));
        EXPECT_TRUE(Shown(HostingPanels::kSettingsButton));
        ASSERT_TRUE(t->RunUntil([&] { return t->Find("Board") != nullptr; }, 200, kFixedStep));
        EXPECT_FALSE(Shown(HostingPanels::kSettingsButton));
        EXPECT_TRUE(Shown(HostingPanels::kLoadingScreen));
        t.Step();
        ASSERT_FALSE(bar.empty());
        // It starts empty (a second load empties the full bar of the first), fills as the
        // load goes and is full once the scene is in.
        for (std::size_t i = 1; i < bar.size(); ++i) EXPECT_GT(bar[i], bar[i - 1]);
        EXPECT_GE(bar.front(), 0.0f);
        EXPECT_TRUE(std::any_of(bar.begin(), bar.end(), [](float v) { return v > 0 && v < 1; }));
        EXPECT_FLOAT_EQ(bar.back(), 1.0f);
        // The loading screen stays until the match camera reports the board in view.
        t.Seconds(2);
        EXPECT_TRUE(Shown(HostingPanels::kLoadingScreen));
        ClassEventTestAccess::Raise(SingleCam::S(App::Current()).OnCamEnable);
        EXPECT_FALSE(Shown(HostingPanels::kLoadingScreen));
        EXPECT_FALSE(host->Loading());
    }
}

TEST_F(PluginControllerTest, AnOpenSettingsPanelIsClosedForTheLoadInsteadOfHidingTheSettingsButton) {
    At(HostingPanels::kSettingsPanel)->SetActive(true);
    At(HostingPanels::kCloseSettings)->SetActive(true);
    At(HostingPanels::kSettingsButton)->SetActive(false);
    host->EasyMode();
    t.Seconds(1.1f);
    EXPECT_FALSE(Shown(HostingPanels::kSettingsPanel));
    EXPECT_FALSE(Shown(HostingPanels::kCloseSettings));
    EXPECT_FALSE(Shown(HostingPanels::kSettingsButton));
    EXPECT_TRUE(Shown(HostingPanels::kLoadingScreen));
}

TEST_F(PluginControllerTest, UnknownScenesAndASecondRequestDuringALoadAreRefused) {
    host->LoadAsynchronously("No such scene");
    t.Seconds(1.5f);
    EXPECT_FALSE(Shown(HostingPanels::kLoadingScreen));
    EXPECT_TRUE(t->LogSink().Contains("No such scene"));

    host->EasyMode();
    host->HardMode();  // refused, and the easy match stays easy
    EXPECT_TRUE(HostingScreen::S(App::Current()).showProjectile);
    ASSERT_TRUE(t->RunUntil([&] { return t->Find("Board") != nullptr; }, 200, kFixedStep));
    t.Step();
    EXPECT_FALSE(host->Loading());
    EXPECT_TRUE(t->LogSink().Contains("another load is under way"));
}

TEST_F(PluginControllerTest, AReloadedMenuKeepsTheOneInstanceWhichFindsTheNewMenuAgain) {
    GameObject* oldMenu = host->mainUi.Get();
    At(HostingPanels::kSettingsButton)->SetActive(false);
    t->Scenes().LoadScene(kMenu);
    t.Step(2);
    EXPECT_EQ(PluginController::pluginControllerInstance(App::Current()), host);
    EXPECT_EQ(t->FindObjectsOfType<PluginController>().size(), 1u);
    ASSERT_NE(host->mainUi.Get(), nullptr);
    EXPECT_NE(host->mainUi.Get(), oldMenu);
    EXPECT_EQ(host->mainUi.Get(), t->FindWithTag("MainUi"));
    EXPECT_FALSE(host->netwrokManager);  // none in this scene
    EXPECT_TRUE(Shown(HostingPanels::kSettingsButton));
    // Only the survivor listens: one camera report, one hide.
    At(HostingPanels::kLoadingScreen)->SetActive(true);
    ClassEventTestAccess::Raise(SingleCam::S(App::Current()).OnCamEnable);
    EXPECT_FALSE(Shown(HostingPanels::kLoadingScreen));
    EXPECT_EQ(SingleCam::S(App::Current()).OnCamEnable.SubscriberCount(), 1u);
}

TEST_F(PluginControllerTest, TheTrainingVideoEndsAfterThirtySecondsWithTheDialogSound) {
    Backend().ClearRecords();
    host->PlayeVideo();
    EXPECT_TRUE(host->videoPanel->activeSelf());
    EXPECT_TRUE(host->videoPlayer->isPlaying());
    t.Seconds(29.9f);
    EXPECT_FALSE(host->videoEndPanel->activeSelf());
    EXPECT_TRUE(Plays().empty());
    t.Seconds(0.2f);
    EXPECT_TRUE(host->videoEndPanel->activeSelf());
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0].clipName, "DialogButtons");
    EXPECT_FLOAT_EQ(Plays()[0].volume, 0.2f);

    host->videoEndPanel->SetActive(false);
    host->PlayAgain();
    EXPECT_TRUE(host->videoPlayer->isPlaying());
    EXPECT_FLOAT_EQ(host->videoPlayer->time(), 0.0f);
    t.Seconds(30.1f);
    EXPECT_TRUE(host->videoEndPanel->activeSelf());
    EXPECT_EQ(Plays().size(), 2u);

    // Closing the video early withdraws its end.
    host->CloseVideo();
    host->PlayeVideo();
    t.Seconds(10);
    host->CloseVideo();
    EXPECT_FALSE(host->videoPanel->activeSelf());
    t.Seconds(25);
    EXPECT_FALSE(host->videoEndPanel->activeSelf());
}

TEST_F(PluginControllerTest, TheReturnCurtainLiftsHalfASecondAfterTheMenuAsks) {
    host->unLoadingScreen->SetActive(true);
    host->DisableUnloadingScreen();
    t.Seconds(0.4f);
    EXPECT_TRUE(host->unLoadingScreen->activeSelf());
    t.Seconds(0.2f);
    EXPECT_FALSE(host->unLoadingScreen->activeSelf());
}

TEST_F(PluginControllerTest, FollowsTheNotificationVolumeWhileEnabled) {
    ClassEventTestAccess::Raise(Settings::S(App::Current()).onNotificationChange, 0.3f);
    EXPECT_FLOAT_EQ(host->notificationVolume, 0.3f);
    host->SetEnabled(false);
    ClassEventTestAccess::Raise(Settings::S(App::Current()).onNotificationChange, 0.8f);
    EXPECT_FLOAT_EQ(host->notificationVolume, 0.3f);
    host->SetEnabled(true);
    ClassEventTestAccess::Raise(Settings::S(App::Current()).onNotificationChange, 0.8f);
    EXPECT_FLOAT_EQ(host->notificationVolume, 0.8f);
}

TEST_F(PluginControllerTest, PanelSoundsPlayAtTheirVolumes) {
    struct Row {
        const char* sound;
        std::function<void()> operation;
        float volume;
    };
    host->sfxVolume = 0.3f;
    const Row rows[] = {
        {"ButtonClick", [&] { host->SettingsButton(); }, 0.3f},
        {"ButtonClick", [&] { host->DialogeClose(); }, 0.1f},
        {"DialogButtons", [&] { host->VideoEnds(); }, 0.2f},
    };
    for (const Row& row : rows) {
        Backend().ClearRecords();
        row.operation();
        ASSERT_EQ(Plays().size(), 1u) << row.sound;
        EXPECT_EQ(Plays()[0].clipName, row.sound);
        EXPECT_FLOAT_EQ(Plays()[0].volume, row.volume) << row.sound;
    }
}
