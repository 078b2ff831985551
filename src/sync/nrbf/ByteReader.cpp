/*
 * Decodes primitives from a byte span by moving one position forward: U8 and I32 ask Have for room
 * first, Text builds its length from U8, and the first Fail stops the position for good.
 */
#include "sync/nrbf/ByteReader.h"

#include <bit>

bool ByteReader::Have(std::size_t n) {
    if (!Ok()) return false;
    if (Remaining() >= n) return true;
    Fail("the batch ends in the middle of a record");
    return false;
}

std::uint8_t ByteReader::U8() {
    if (!Have(1)) return 0;
    return bytes_[pos_++];
}

std::optional<std::uint8_t> ByteReader::Peek(std::size_t ahead) const {
    if (!Ok() || ahead >= Remaining()) return std::nullopt;
    return bytes_[pos_ + ahead];
}

std::int32_t ByteReader::I32() {
    if (!Have(4)) return 0;
    // Each byte is widened to unsigned first, since a byte promoted to int and shifted by 24 could
    // reach the sign bit.
    const std::uint32_t v = std::uint32_t{bytes_[pos_]} | (std::uint32_t{bytes_[pos_ + 1]} << 8) |
                            (std::uint32_t{bytes_[pos_ + 2]} << 16) | (std::uint32_t{bytes_[pos_ + 3]} << 24);
    pos_ += 4;
    return static_cast<std::int32_t>(v);
}

float ByteReader::F32() { return std::bit_cast<float>(I32()); }

std::string_view ByteReader::Text() {
    // Up to five 7-bit groups, least significant first; the fifth may only carry the top 3 bits of
    // a non-negative Int32.
    std::uint32_t length = 0;
    for (int group = 0;; ++group) {
        const std::uint8_t b = U8();
        if (!Ok()) return {};
        // The limit of 0x07 also rules out the continuation bit, so the loop ends by the fifth
        // byte. A length of 300 arrives as AC 02: 0x2C + (2 << 7).
        if (group == 4 && b > 0x07) {
            Fail("a text length does not fit an Int32");
            return {};
        }
        length |= std::uint32_t{b & 0x7Fu} << (7 * group);
        if ((b & 0x80) == 0) break;
    }
    if (length > Remaining()) {
        Fail("a text of " + std::to_string(length) + " bytes runs past the end of the batch (" +
             std::to_string(Remaining()) + " bytes left)");
        return {};
    }
    const auto* start = reinterpret_cast<const char*>(bytes_.data() + pos_);
    pos_ += length;
    return {start, length};
}

void ByteReader::Fail(std::string_view message) {
    if (!Ok()) return;
    error_ = "at byte " + std::to_string(pos_) + ": ";
    error_ += message;
}
