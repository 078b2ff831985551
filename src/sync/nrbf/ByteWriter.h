#pragma once
// Little-endian writer of the primitives every [MS-NRBF] stream we write is made of: bytes, int32,
// the 7-bit variable-length count and the length-prefixed string. The counterpart of ByteReader.
//
// The buffer is kept larger than what is written and cut to size in Take(), so a write is a
// bounds check and a copy.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "sync/nrbf/NrbfCodes.h"

class ByteWriter {
public:
    // Room for `bytes` in all, so a stream of a known typical size is written without growing.
    void Reserve(std::size_t bytes) {
        if (out_.size() < bytes) out_.resize(bytes);
    }

    void U8(std::uint8_t v) { *Room(1) = v; }
    void I32(std::int32_t v);
    // The SerializedStreamHeader record every stream opens with, its root object `rootId`.
    void StreamHeader(std::int32_t rootId) {
        U8(NrbfCode(NrbfRecord::SerializedStreamHeader));
        I32(rootId);
        I32(-1);  // header id: only meaningful for remoting calls
        I32(1);   // major version
        I32(0);   // minor version
    }
    void Append(const void* data, std::size_t size);
    // 7 bits per byte, least significant first, high bit set on every byte but the last.
    void Length(std::size_t length);
    // A LengthPrefixedString: Length() of the UTF-8 bytes, then the bytes.
    void Lps(std::string_view text);
    // One LengthPrefixedString made of the pieces one after the other.
    template <std::size_t N>
    void Lps(const std::array<std::string_view, N>& pieces) {
        std::size_t length = 0;
        for (const std::string_view piece : pieces) length += piece.size();
        Length(length);
        for (const std::string_view piece : pieces) Append(piece.data(), piece.size());
    }

    // What was written; the writer is empty afterwards.
    std::vector<std::uint8_t> Take();
    // Drops everything written and the buffer with it.
    void Clear();

private:
    std::uint8_t* Room(std::size_t size);

    std::vector<std::uint8_t> out_;
    std::size_t used_ = 0;
};
