/*
 * Runs a scene load behind the hosting screen's panels. Load turns away a request that cannot go
 * ahead and otherwise starts LoadRoutine, which shows the advert, swaps the settings controls for
 * the loading screen and follows the load frame by frame. The flag loading_ spans that whole
 * routine, the advert pause included. The loading screen is left up at the end, for
 * CloseLoadingPanel to take down.
 */
#include "hosting/SceneLoading.h"

#include <algorithm>

#include "frontend/AdsController.h"
#include "model/HostingPanels.h"
#include "platform/core/App.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Slider.h"

bool SceneLoading::RefuseWhileLoading(const std::string& sceneName) const {
    if (!loading_) return false;
    Log::Warn("Scene '{}' is not loaded: another load is under way", sceneName);
    return true;
}

void SceneLoading::Load(const std::string& sceneName) {
    if (RefuseWhileLoading(sceneName)) return;
    // Checked before the routine starts, so an unknown name costs the player no advert and leaves
    // the menu as it was.
    if (!screen_.app().Scenes().Has(sceneName)) {
        Log::Error("Scene '{}' cannot be loaded: it is not a known scene", sceneName);
        return;
    }
    screen_.StartCoroutine(LoadRoutine(sceneName));
}

GameObject* SceneLoading::Child(const char* path) const {
    Transform* t = screen_.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

void SceneLoading::SetShown(const char* path, bool shown) {
    if (GameObject* o = Child(path)) {
        o->SetActive(shown);
        return;
    }
    Log::Warn("The hosting screen has no '{}'", path);
}

// Takes the name by value: the routine resumes after Load has returned, when a reference could
// dangle.
Routine SceneLoading::LoadRoutine(std::string sceneName) {
    loading_ = true;
    App& app = screen_.app();
    AdsController::ShowInterstitial(app);
    co_await WaitSeconds(kAdvertPause);
    GameObject* settingsPanel = Child(HostingPanels::kSettingsPanel);
    // Whichever settings control is showing has to go: the open panel with its close button, or
    // else the button that opens it.
    if (settingsPanel && settingsPanel->activeSelf()) {
        settingsPanel->SetActive(false);
        SetShown(HostingPanels::kCloseSettings, false);
    } else {
        SetShown(HostingPanels::kSettingsButton, false);
    }
    SetShown(HostingPanels::kLoadingScreen, true);
    GameObject* sliderObject = Child(HostingPanels::kLoadingSlider);
    Slider* slider = sliderObject ? sliderObject->GetComponent<Slider>() : nullptr;
    auto op = app.Scenes().LoadSceneAsync(sceneName);
    // A load that another caller replaced never completes; stop watching once nothing loads.
    while (op && !op->isDone && app.Scenes().Loading()) {
        // Scaled so that the bar is full when only activation is left: 0.45 shows as 0.5 and 0.9
        // as 1. A progress of 1.0 would give about 1.11, hence the clamp.
        if (slider) slider->SetValue(std::clamp(op->progress / kLoadedProgress, 0.0f, 1.0f));
        co_await NextFrame();
    }
    if (slider) slider->SetValue(1.0f);
    // Also reached when the load gave no operation or was replaced, so a later Load is accepted
    // again.
    loading_ = false;
}

void SceneLoading::CloseLoadingPanel() { SetShown(HostingPanels::kLoadingScreen, false); }
