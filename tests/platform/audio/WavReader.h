#pragma once
// An independent RIFF/WAVE reader for the tests: it walks the chunks as any player would, so it
// checks the writer rather than mirroring it, and also reads OpenAL's wave-writer output (float,
// WAVE_FORMAT_EXTENSIBLE).
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace audiotest {

struct WavData {
    int format = 0;  // 1 PCM, 3 float
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<float> samples;  // interleaved, [-1, 1]
};

inline std::optional<WavData> ParseWav(const std::vector<std::uint8_t>& b) {
    auto u16 = [&](std::size_t at) { return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8; };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    if (u32(4) + 8 != b.size()) return std::nullopt;
    WavData wav;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = u32(at + 4);
        const std::size_t body = at + 8;
        if (body + size > b.size()) return std::nullopt;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            wav.format = int(u16(body));
            if (wav.format == 0xFFFE && size >= 26) wav.format = int(u16(body + 24));  // sub-format GUID
            wav.channels = int(u16(body + 2));
            wav.sampleRate = int(u32(body + 4));
            wav.bitsPerSample = int(u16(body + 14));
            if (u16(body + 12) != unsigned(wav.channels * wav.bitsPerSample / 8)) return std::nullopt;
            if (u32(body + 8) != unsigned(wav.sampleRate) * u16(body + 12)) return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0 && haveFormat) {
            if (wav.format == 1 && wav.bitsPerSample == 16) {
                for (std::size_t i = body; i + 2 <= body + size; i += 2)
                    wav.samples.push_back(float(std::int16_t(u16(i))) / 32768.0f);
            } else if (wav.format == 3 && wav.bitsPerSample == 32) {
                for (std::size_t i = body; i + 4 <= body + size; i += 4) {
                    const std::uint32_t bits = u32(i);
                    float f;
                    std::memcpy(&f, &bits, 4);
                    wav.samples.push_back(f);
                }
            } else {
                return std::nullopt;
            }
            return wav;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace audiotest
