#pragma once
// Writes clips as 16-bit PCM mono RIFF/WAVE files, for listening checks of the synthesised sounds.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

class WavWriter {
public:
    // The whole file in memory: a 44-byte canonical header, then little-endian samples.
    static std::vector<std::uint8_t> Encode(const AudioClip& clip);
    // False (nothing half-written is left claiming to be complete) if the file cannot be written.
    static bool Write(const AudioClip& clip, const std::string& path);
};
