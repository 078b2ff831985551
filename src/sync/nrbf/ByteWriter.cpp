/*
 * Appends encoded values to a growing buffer: each write claims its bytes through Room, and used_
 * marks where written bytes end and spare space begins.
 */
#include "sync/nrbf/ByteWriter.h"

#include <algorithm>
#include <cstring>
#include <utility>

void ByteWriter::I32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    std::uint8_t* at = Room(4);
    at[0] = static_cast<std::uint8_t>(u);
    at[1] = static_cast<std::uint8_t>(u >> 8);
    at[2] = static_cast<std::uint8_t>(u >> 16);
    at[3] = static_cast<std::uint8_t>(u >> 24);
}

void ByteWriter::Append(const void* data, std::size_t size) {
    if (size != 0) std::memcpy(Room(size), data, size);
}

void ByteWriter::Length(std::size_t length) {
    while (length >= 0x80) {
        // The low seven bits go out with the high bit set: 300 becomes AC 02.
        U8(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    U8(static_cast<std::uint8_t>(length));
}

void ByteWriter::Lps(std::string_view text) {
    Length(text.size());
    Append(text.data(), text.size());
}

std::vector<std::uint8_t> ByteWriter::Take() {
    out_.resize(used_);
    used_ = 0;
    return std::exchange(out_, {});
}

void ByteWriter::Clear() {
    used_ = 0;
    out_.clear();
    out_.shrink_to_fit();
}

std::uint8_t* ByteWriter::Room(std::size_t size) {
    // Growing at least twofold keeps small writes from copying the buffer each time. A resize may
    // move it, so the returned pointer holds only until the next Room.
    if (out_.size() - used_ < size) out_.resize(std::max(out_.size() * 2, used_ + size));
    std::uint8_t* at = out_.data() + used_;
    used_ += size;
    return at;
}
