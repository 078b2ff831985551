#include "platform/audio/WavWriter.h"

#include <cstdio>
#include <fstream>

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

//  offset  field
//   0  "RIFF", u32 file size - 8, "WAVE"
//  12  "fmt ", u32 16, u16 format 1 (PCM), u16 channels 1, u32 rate, u32 bytes/s, u16 block 2, u16 bits 16
//  36  "data", u32 data bytes, samples
std::vector<std::uint8_t> WavWriter::Encode(const AudioClip& clip) {
    const std::vector<std::int16_t> pcm = clip.ToInt16();
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    const auto rate = static_cast<std::uint32_t>(clip.SampleRate());
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : pcm) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool WavWriter::Write(const AudioClip& clip, const std::string& path) {
    const std::vector<std::uint8_t> bytes = Encode(clip);
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
            return true;
    }
    std::remove(path.c_str());
    return false;
}
