#pragma once
// Little-endian reader over untrusted bytes with a sticky error: the first failure is kept (with the
// byte offset where it happened) and every later read returns a zero value without moving, so a
// parser can read a whole record and check Ok() once. Nothing is ever read past the end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t U8();
    // The byte at `ahead` bytes past the current one, without moving; nothing past the end (or
    // after a failure), and that is not a failure.
    std::optional<std::uint8_t> Peek(std::size_t ahead = 0) const;
    std::int32_t I32();
    float F32();
    // A LengthPrefixedString: a 7-bit variable-length byte count, then that many bytes of UTF-8.
    // The view points into the input. A count larger than what is left is an error, never a read.
    std::string_view Text();

    // Keeps the first failure only.
    void Fail(std::string_view message);
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    std::size_t Offset() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }

private:
    // True when n more bytes are there; otherwise fails (once) and returns false.
    bool Have(std::size_t n);

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::string error_;
};
