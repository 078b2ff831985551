#include "platform/core/AdvertService.h"

#include "platform/core/App.h"
#include "platform/core/DesktopAdvertService.h"

namespace {

struct AdvertSlot {
    std::unique_ptr<AdvertService> service;
};

}  // namespace

AdvertService& AdvertService::Of(App& app) {
    auto& slot = app.Service<AdvertSlot>();
    if (!slot.service) slot.service = std::make_unique<DesktopAdvertService>();
    return *slot.service;
}

void AdvertService::Install(App& app, std::unique_ptr<AdvertService> service) {
    app.Service<AdvertSlot>().service = std::move(service);
}
