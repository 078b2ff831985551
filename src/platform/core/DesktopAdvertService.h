#pragma once
// Adverts on the desktop: there is no advert network, so the service initialises and never has an
// advert ready.
#include "platform/core/AdvertService.h"

class DesktopAdvertService : public AdvertService {
public:
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(const std::string&) const override { return false; }
    void Show(const std::string& placement) override;

private:
    bool initialized_ = false;
};
