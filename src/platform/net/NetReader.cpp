#include "platform/net/NetReader.h"

#include <bit>
#include <cmath>

bool NetReader::Need(std::size_t n, const char* what) {
    if (Failed()) return false;
    if (data_.size() - pos_ < n) {
        Fail(std::string("input ends inside ") + what);
        return false;
    }
    return true;
}

void NetReader::Fail(std::string why) {
    if (error_.empty()) error_ = why.empty() ? "unreadable input" : std::move(why);
}

std::uint8_t NetReader::U8() {
    if (!Need(1, "a byte")) return 0;
    return data_[pos_++];
}

bool NetReader::Bool() {
    std::uint8_t v = U8();
    if (v > 1) {
        Fail("a bool that is neither 0 nor 1");
        return false;
    }
    return v == 1;
}

std::uint16_t NetReader::U16() {
    if (!Need(2, "a 16-bit value")) return 0;
    std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

std::uint32_t NetReader::U32() {
    if (!Need(4, "a 32-bit value")) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return v;
}

std::uint64_t NetReader::U64() {
    if (!Need(8, "a 64-bit value")) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
    pos_ += 8;
    return v;
}

float NetReader::F32() {
    float v = std::bit_cast<float>(U32());
    if (!std::isfinite(v)) {
        // A NaN position would spread through the physics of every peer that applied it.
        Fail("a float that is not finite");
        return 0;
    }
    return v;
}

std::string NetReader::Text(std::size_t maxBytes) {
    std::uint32_t n = U32();
    if (Failed()) return {};
    if (n > maxBytes) {
        Fail("a text of " + std::to_string(n) + " bytes, over its cap of " + std::to_string(maxBytes));
        return {};
    }
    if (!Need(n, "a text")) return {};
    std::string out(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    return out;
}

std::vector<std::uint8_t> NetReader::Bytes(std::size_t maxBytes) {
    std::uint32_t n = U32();
    if (Failed()) return {};
    if (n > maxBytes) {
        Fail("a byte array of " + std::to_string(n) + " bytes, over its cap of " + std::to_string(maxBytes));
        return {};
    }
    if (!Need(n, "a byte array")) return {};
    std::vector<std::uint8_t> out(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                  data_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return out;
}

Vec3 NetReader::Vector3() {
    float x = F32();
    float y = F32();
    float z = F32();
    return Failed() ? Vec3{} : Vec3{x, y, z};
}

Quat NetReader::Rotation() {
    float x = F32();
    float y = F32();
    float z = F32();
    float w = F32();
    return Failed() ? Quat{} : Quat{x, y, z, w};
}
