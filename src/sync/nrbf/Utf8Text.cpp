#include "sync/nrbf/Utf8Text.h"

#include <cstddef>
#include <cstdint>

namespace {

// The sequence starting at bytes[i]: a whole well-formed one, or the maximal ill-formed subpart.
struct Sequence {
    std::size_t length;
    bool wellFormed;
};

// Every byte is checked against the range the well-formed sequences allow at its position, so the
// bytes accepted before the first misfit are exactly the longest valid start of a sequence.
Sequence SequenceAt(std::string_view bytes, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[i + k]); };
    const std::uint8_t lead = at(0);
    if (lead < 0x80) return {1, true};
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        return {1, false};  // continuation byte, C0, C1 or F5..FF: starts nothing
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k == bytes.size()) return {k, false};
        const std::uint8_t b = at(k);
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return {k, false};
    }
    return {length, true};
}

}  // namespace

bool Utf8Text::IsValid(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const Sequence s = SequenceAt(bytes, i);
        if (!s.wellFormed) return false;
        i += s.length;
    }
    return true;
}

std::string Utf8Text::Repaired(std::string_view bytes) {
    if (IsValid(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 8);
    for (std::size_t i = 0; i < bytes.size();) {
        const Sequence s = SequenceAt(bytes, i);
        if (s.wellFormed) {
            out.append(bytes.substr(i, s.length));
        } else {
            out += "\xEF\xBF\xBD";
        }
        i += s.length;
    }
    return out;
}

std::u32string Utf8Text::CodePoints(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Sequence s = SequenceAt(bytes, i);
        if (!s.wellFormed) {
            out += U'\uFFFD';
        } else {
            // The lead keeps 7, 5, 4 or 3 bits by length; each continuation byte adds 6.
            static constexpr std::uint8_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
            char32_t c = static_cast<std::uint8_t>(bytes[i]) & kLeadBits[s.length];
            for (std::size_t k = 1; k < s.length; ++k) c = (c << 6) | (static_cast<std::uint8_t>(bytes[i + k]) & 0x3F);
            out += c;
        }
        i += s.length;
    }
    return out;
}
