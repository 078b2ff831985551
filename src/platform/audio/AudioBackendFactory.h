#pragma once
// Picks the backend an App runs with. A machine without a sound device still runs the game: the
// device request falls back to the null backend and says so in the log.
#include <memory>

#include <spdlog/logger.h>

#include "platform/audio/AudioBackend.h"

enum class AudioBackendChoice {
    Device,  // the default OpenAL device, else the null backend
    Null,    // headless runs and tests
};

class AudioBackendFactory {
public:
    static std::unique_ptr<AudioBackend> Create(AudioBackendChoice choice,
                                                std::shared_ptr<spdlog::logger> log = nullptr);
};
