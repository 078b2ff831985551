#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioBackendFactory.h"
#include "platform/core/App.h"

AudioDevice& AudioDevice::Of(App& app) { return app.Service<AudioDevice>(); }

void AudioDevice::Open() {
    App& app = app_;
    bool device = wantDevice_ >= 0 ? wantDevice_ == 1 : !app.Headless();
    std::shared_ptr<spdlog::logger> log(&app.Logger(), [](spdlog::logger*) {});
    backend_ = AudioBackendFactory::Create(device ? AudioBackendChoice::Device : AudioBackendChoice::Null, log);
    // The null backend simulates playback on a clock we advance in real time.
    clock_ = app.onLateUpdate.Subscribe([this, &app] {
        if (backend_) backend_->AdvanceTime(app.time.unscaledDeltaTime);
    });
}

AudioBackend& AudioDevice::Backend() {
    if (!backend_) Open();
    return *backend_;
}
