#pragma once
// The game's one advertising wrapper: initialises the service once and shows an interstitial at
// the moments the game chooses, without ever waiting for it. One controller survives scene loads;
// a copy woken by a reloaded scene destroys itself.
#include <string>

#include "platform/core/App.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class AdsController : public Component {
public:
    struct Statics {
        Handle<AdsController> adsControllerInstance;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }
    static AdsController* adsControllerInstance(App& app) { return S(app).adsControllerInstance.Get(); }

    // The build setting that holds the game's identifier at the service.
    static constexpr const char* kGameIdSetting = "advertGameId";
    static constexpr const char* kNotReady = "Interstitial ad not ready at the moment! Please try again later!";

    // Read from the build settings at start when left empty; a secret, never logged or shown.
    std::string gameId;
    std::string interstialId = "video";
    bool testMode = false;

    void Awake() override;
    void Start() override;

    void ShowInterstitialAd();
    // What callers use: through the surviving controller, and nothing at all without one, so a
    // scene without adverts goes on exactly like a device where none is ready.
    static void ShowInterstitial(App& app);

private:
    bool Survivor() const { return adsControllerInstance(app()) == this; }
};
