#pragma once
// Reads values in the wire encoding (Wire.h) with a sticky error: the first problem (short input,
// a bool that is not 0 or 1, a length over its cap, a non-finite float) is kept, and every read
// after it returns a safe default without touching the input. Callers read a whole message and
// check Failed() once, instead of testing every field.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"

class GameObject;

class NetReader {
public:
    explicit NetReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::uint8_t U8();
    bool Bool();
    std::uint16_t U16();
    std::uint32_t U32();
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::uint64_t U64();
    float F32();
    std::string Text(std::size_t maxBytes);
    std::vector<std::uint8_t> Bytes(std::size_t maxBytes);
    Vec3 Vector3();
    Quat Rotation();

    // Records `why` unless an earlier error is already recorded.
    void Fail(std::string why);
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    std::size_t Remaining() const { return Failed() ? 0 : data_.size() - pos_; }
    bool AtEnd() const { return pos_ == data_.size(); }

    // How an object reference (a net id) becomes an object on this peer; unset, every reference
    // reads as null. Kept as a hook so that the reader itself needs no engine.
    std::function<GameObject*(std::uint32_t)> resolveObject;

private:
    bool Need(std::size_t n, const char* what);

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::string error_;
};
