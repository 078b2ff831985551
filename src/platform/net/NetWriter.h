#pragma once
// Appends values in the wire encoding (Wire.h) to a byte buffer.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

class NetWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void U64(std::uint64_t v);
    void F32(float v);
    void Text(std::string_view v);
    void Bytes(std::span<const std::uint8_t> v);
    void Vector3(Vec3 v);
    void Rotation(Quat q);
    // Raw bytes without a length (a nested payload whose length the caller wrote).
    void Raw(std::span<const std::uint8_t> v) { bytes_.insert(bytes_.end(), v.begin(), v.end()); }

    const std::vector<std::uint8_t>& Data() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};
