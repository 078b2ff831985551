#pragma once
// The advertising service the game shows interstitial adverts through. The phone build had a real
// network; the desktop build installs DesktopAdvertService, which never has an advert, so every
// caller carries on at once. Tests install their own to see the "ready" path.
#include <memory>
#include <string>

class App;

class AdvertService {
public:
    virtual ~AdvertService() = default;

    // `gameId` is the game's identifier at the service: a secret of the build, never logged.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    // Starts showing; the game does not wait for the advert to end.
    virtual void Show(const std::string& placement) = 0;

    // The App's service, the desktop one unless another was installed.
    static AdvertService& Of(App& app);
    static void Install(App& app, std::unique_ptr<AdvertService> service);
};
