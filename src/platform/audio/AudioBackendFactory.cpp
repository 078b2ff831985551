#include "platform/audio/AudioBackendFactory.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenAlAudioBackend.h"

std::unique_ptr<AudioBackend> AudioBackendFactory::Create(AudioBackendChoice choice,
                                                          std::shared_ptr<spdlog::logger> log) {
    if (!log) log = spdlog::default_logger();
    if (choice == AudioBackendChoice::Device) {
        if (auto device = OpenAlAudioBackend::OpenDefault(log)) return device;
        log->warn("audio: falling back to the silent null backend; sounds are recorded, not heard");
    }
    return std::make_unique<NullAudioBackend>(std::move(log));
}
