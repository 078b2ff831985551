#pragma once
// The App's sound output: a real OpenAL device in windowed runs (the null backend where none opens),
// the recording null backend headless and in tests. Also the synthesised clip set, made once per App.
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Event.h"

class App;

class AudioDevice {
public:
    explicit AudioDevice(App& app) : app_(app) {}
    static AudioDevice& Of(App& app);

    AudioBackend& Backend();
    // The game's clip of that name, or nullptr.
    std::shared_ptr<const AudioClip> Clip(const std::string& name);

    // Forces the backend choice before first use (tests of the real device path).
    void UseDevice(bool device) { wantDevice_ = device; }

private:
    void Open();

    App& app_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
    bool clipsMade_ = false;
    int wantDevice_ = -1;  // -1: by the App's mode
    Subscription clock_;
};
