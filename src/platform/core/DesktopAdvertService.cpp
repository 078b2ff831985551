#include "platform/core/DesktopAdvertService.h"

#include "platform/core/Log.h"

void DesktopAdvertService::Initialize(const std::string& gameId, bool testMode) {
    initialized_ = true;
    // Whether an identifier is configured is worth knowing; the identifier itself is a secret.
    Log::Info("Advertising service initialised on the desktop (game id {}, test mode {}); no adverts are served",
              gameId.empty() ? "not configured" : "configured", testMode);
}

void DesktopAdvertService::Show(const std::string& placement) {
    Log::Warn("Advert placement '{}' cannot be shown: the desktop has no advert network", placement);
}
