#pragma once
// Helpers shared by the audio tests: clips of known shape and a logger whose lines can be read.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <spdlog/logger.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include "platform/audio/AudioClip.h"

namespace audiotest {

// A constant-amplitude sine, so a mix of N in-phase copies peaks at N times one copy.
inline std::shared_ptr<const AudioClip> Tone(const std::string& name, double seconds, float amplitude = 0.25f,
                                             int rate = 44100, float hz = 441.0f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / rate);
    return std::make_shared<const AudioClip>(name, rate, std::move(s));
}

struct CapturedLog {
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
    std::shared_ptr<spdlog::logger> logger = std::make_shared<spdlog::logger>("audio-test", sink);

    bool Contains(const std::string& text) const {
        for (const std::string& line : sink->last_formatted())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace audiotest
