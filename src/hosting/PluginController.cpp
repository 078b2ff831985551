#include "hosting/PluginController.h"

#include "model/VolumePrefs.h"

#include <algorithm>

#include "frontend/AdsController.h"
#include "model/SoundPlayer.h"
#include "frontend/HowToPlayVideo.h"
#include "frontend/Settings.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Slider.h"
#include "shot/SingleCam.h"

void PluginController::Awake() {
    if (PluginController* survivor = pluginControllerInstance(app()); survivor && survivor != this) {
        HandOverTo(*survivor);
        // Hidden at once, so the copy's screens never show or take a finger before it goes.
        gameObject().SetActive(false);
        app().Destroy(&gameObject());
        return;
    }
    S(app()).pluginControllerInstance = this;
    Register(app(), this);
    app().DontDestroyOnLoad(&gameObject());
}

void PluginController::HandOverTo(PluginController& survivor) {
    if (!survivor.netwrokManager || !survivor.mainUi) {
        survivor.netwrokManager = app().FindWithTag("NetworkManeger");
        survivor.mainUi = app().FindWithTag("MainUi");
    }
    if (!survivor.settings.empty())
        if (RectTransform* first = survivor.settings.front().Get()) first->gameObject().SetActive(true);
}

void PluginController::OnEnable() {
    if (!Survivor()) return;
    notificationVolume = VolumePrefs::Read(app(), VolumePrefs::kNotificationKey);
    subscriptions_ += SingleCam::S(app()).OnCamEnable.Subscribe([this] { CloseLoadingPanel(); });
    subscriptions_ += Settings::S(app()).onNotificationChange.Subscribe([this](float v) { ChangeNotificationVolume(v); });
}

GameObject* PluginController::Child(const char* path) const {
    Transform* t = transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

void PluginController::SetShown(const char* path, bool shown) {
    if (GameObject* o = Child(path)) {
        o->SetActive(shown);
        return;
    }
    Log::Warn("The hosting screen has no '{}'", path);
}

void PluginController::EasyMode() { StartSinglePlayer(true); }

void PluginController::HardMode() { StartSinglePlayer(false); }

void PluginController::StartSinglePlayer(bool easy) {
    // Checked before the flag changes: a second choice during a load must not change the mode
    // of the match already on its way.
    if (RefuseWhileLoading(singlePlayerScene)) return;
    HostingScreen::S(app()).showProjectile = easy;
    LoadAsynchronously(singlePlayerScene);
}

bool PluginController::RefuseWhileLoading(const std::string& sceneName) const {
    if (!loading_) return false;
    Log::Warn("Scene '{}' is not loaded: another load is under way", sceneName);
    return true;
}

void PluginController::LoadAsynchronously(const std::string& newSceneName) {
    if (RefuseWhileLoading(newSceneName)) return;
    if (!app().Scenes().Has(newSceneName)) {
        Log::Error("Scene '{}' cannot be loaded: it is not a known scene", newSceneName);
        return;
    }
    StartCoroutine(LoadRoutine(newSceneName));
}

Routine PluginController::LoadRoutine(std::string sceneName) {
    loading_ = true;
    AdsController::ShowInterstitial(app());
    co_await WaitSeconds(kAdvertPause);
    GameObject* settingsPanel = Child(kSettingsPanel);
    if (settingsPanel && settingsPanel->activeSelf()) {
        settingsPanel->SetActive(false);
        SetShown(kCloseSettingsButton, false);
    } else {
        SetShown(kSettingsButton, false);
    }
    SetShown(kLoadingScreen, true);
    GameObject* sliderObject = Child(kLoadingSlider);
    Slider* slider = sliderObject ? sliderObject->GetComponent<Slider>() : nullptr;
    auto op = app().Scenes().LoadSceneAsync(sceneName);
    // A load that another caller replaced never completes; stop watching once nothing loads.
    while (op && !op->isDone && app().Scenes().Loading()) {
        if (slider) slider->SetValue(std::clamp(op->progress / kLoadedProgress, 0.0f, 1.0f));
        co_await NextFrame();
    }
    if (slider) slider->SetValue(1.0f);
    loading_ = false;
}

void PluginController::CloseLoadingPanel() { SetShown(kLoadingScreen, false); }

void PluginController::DisableUnloadingScreen() { Invoke([this] { UnLoadingScreen(); }, kCurtainSeconds, "UnLoadingScreen"); }

void PluginController::UnLoadingScreen() {
    if (unLoadingScreen) unLoadingScreen->SetActive(false);
}

void PluginController::PlayeVideo() {
    if (videoPanel) videoPanel->SetActive(true);
    Invoke([this] { VideoEnds(); }, kVideoSeconds, "VideoEnds");
}

void PluginController::PlayAgain() {
    if (HowToPlayVideo* v = videoPlayer.Get()) v->Play();
    Invoke([this] { VideoEnds(); }, kVideoSeconds, "VideoEnds");
}

void PluginController::VideoEnds() {
    if (videoEndPanel) videoEndPanel->SetActive(true);
    PlaySound(app(), "DialogButtons", 0.2f);
}

void PluginController::CloseVideo() {
    CancelInvoke("VideoEnds");
    if (HowToPlayVideo* v = videoPlayer.Get()) v->Stop();
    if (videoEndPanel) videoEndPanel->SetActive(false);
    if (videoPanel) videoPanel->SetActive(false);
    PlaySound(app(), "ButtonClick", 0.1f);
}

void PluginController::ActiveDialogePanel() {
    if (dialogPanel) dialogPanel->SetActive(true);
}

void PluginController::LobbySearchShow() {
    if (lobbySearchPanel) lobbySearchPanel->SetActive(true);
}

void PluginController::LobbySearchClose() {
    if (lobbySearchPanel) lobbySearchPanel->SetActive(false);
}

void PluginController::SettingsButton() { PlaySound(app(), "ButtonClick", sfxVolume); }

void PluginController::DialogeClose() { PlaySound(app(), "ButtonClick", 0.1f); }
