#include "frontend/AdsController.h"

#include "platform/core/AdvertService.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/GameObject.h"

void AdsController::Awake() {
    if (AdsController* survivor = adsControllerInstance(app()); survivor && survivor != this) {
        app().Destroy(&gameObject());
        return;
    }
    S(app()).adsControllerInstance = this;
    app().DontDestroyOnLoad(&gameObject());
}

void AdsController::Start() {
    if (!Survivor()) return;
    if (gameId.empty()) gameId = BuildSettings::Of(app()).GetString(kGameIdSetting);
    AdvertService::Of(app()).Initialize(gameId, testMode);
}

void AdsController::ShowInterstitialAd() {
    AdvertService& service = AdvertService::Of(app());
    if (service.IsReady(interstialId)) {
        service.Show(interstialId);
        return;
    }
    Log::Info("{}", kNotReady);
}

void AdsController::ShowInterstitial(App& app) {
    if (AdsController* ads = adsControllerInstance(app)) ads->ShowInterstitialAd();
}
