#include "platform/net/NetWriter.h"

#include <bit>
#include <cstring>

void NetWriter::U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
}

void NetWriter::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void NetWriter::U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
}

void NetWriter::F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }

void NetWriter::Text(std::string_view v) {
    U32(static_cast<std::uint32_t>(v.size()));
    bytes_.insert(bytes_.end(), v.begin(), v.end());
}

void NetWriter::Bytes(std::span<const std::uint8_t> v) {
    U32(static_cast<std::uint32_t>(v.size()));
    Raw(v);
}

void NetWriter::Vector3(Vec3 v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
}

void NetWriter::Rotation(Quat q) {
    F32(q.x);
    F32(q.y);
    F32(q.z);
    F32(q.w);
}
