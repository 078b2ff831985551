#pragma once
// The App's sound output: a real OpenAL device in windowed runs (the null backend where none opens),
// the recording null backend headless and in tests. The clips it plays come from the game.
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Event.h"

class App;

class AudioDevice {
public:
    explicit AudioDevice(App& app) : app_(app) {}
    static AudioDevice& Of(App& app);

    AudioBackend& Backend();

    // Forces the backend choice before first use (tests of the real device path).
    void UseDevice(bool device) { wantDevice_ = device; }

private:
    void Open();

    App& app_;
    std::unique_ptr<AudioBackend> backend_;
    int wantDevice_ = -1;  // -1: by the App's mode
    Subscription clock_;
};
