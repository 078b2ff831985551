// Repair of ill-formed UTF-8 in received texts: one U+FFFD per maximal ill-formed subpart. The
// first rows are the worked examples of the Unicode standard (chapter 3, "U+FFFD Substitution of
// Maximal Subparts"), bytes in and code points out, as the standard prints them.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "sync/nrbf/Utf8Text.h"

namespace {

// Short so that the expected rows stay readable. Each R becomes the three bytes EF BF BD once
// encoded, so a repaired text can be longer than its input.
constexpr char32_t R = 0xFFFD;

// Takes std::uint8_t so that bytes above 0x7F can be listed without a narrowing error. The length
// comes from the list, not from a terminator, so a zero byte would be kept.
std::string FromBytes(std::initializer_list<std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

// The expected text, written as code points.
std::string FromCodePoints(std::u32string_view code_points) {
    std::string out;
    for (const char32_t c : code_points) {
        const auto u = static_cast<std::uint32_t>(c);
        // The value's range picks the sequence length. Nothing here rejects surrogates or values
        // past U+10FFFF, which would be encoded by the same arithmetic, so expected rows must list
        // only valid code points.
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            // Worked for U+FFFD: 0xFFFD >> 12 is 0xF, giving EF; the middle six bits are 0x3F,
            // giving BF; the low six are 0x3D, giving BD.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // Worked for U+10FFFF: the top bits are 4, giving F4, the next six are 0x0F, giving
            // 8F, and the last two groups are 0x3F, giving BF BF, as in the "boundaries" row.
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Lets rows pass a braced list. The view points into the list's own array, which outlives the
// call, and the result is an owned string, so nothing dangles.
std::string FromCodePoints(std::initializer_list<char32_t> code_points) {
    return FromCodePoints(std::u32string_view(code_points.begin(), code_points.size()));
}

std::string Hex(const std::string& bytes) {
    std::ostringstream out;
    // Where char is signed, 0xC3 would widen to 0xFFFFFFC3; the mask brings it back to C3. Every
    // byte is followed by a space, which the failure message relies on as its separator.
    for (const char c : bytes) out << std::hex << std::uppercase << (static_cast<unsigned>(c) & 0xFF) << ' ';
    return out.str();
}

// Both texts are held as encoded bytes, so they compare directly. For well-formed input the two
// are equal, and the test derives the expected validity from that.
struct Row {
    const char* name;
    std::string bytes;
    std::string expected;
};

// Built once, on the first call, and then shared by reference.
const std::vector<Row>& Rows() {
    // In the first row, F1 80 80 is a valid start cut short by E1, so its three bytes give one R;
    // E1 80 gives the second and C2, cut by 0x62, the third.
    static const std::vector<Row> rows = {
        // The standard's examples.
        {"mixed (use of U+FFFD in conversion)",
         FromBytes({0x61, 0xF1, 0x80, 0x80, 0xE1, 0x80, 0xC2, 0x62, 0x80, 0x63, 0x80, 0xBF, 0x64}),
         FromCodePoints({0x61, R, R, R, 0x62, R, 0x63, R, R, 0x64})},
        {"non-shortest forms", FromBytes({0xC0, 0xAF, 0xE0, 0x80, 0xBF, 0xF0, 0x81, 0x82, 0x41}),
         FromCodePoints({R, R, R, R, R, R, R, R, 0x41})},
        {"surrogates", FromBytes({0xED, 0xA0, 0x80, 0xED, 0xBF, 0xBF, 0xED, 0xAF, 0x41}),
         FromCodePoints({R, R, R, R, R, R, R, R, 0x41})},
        {"other ill-formed", FromBytes({0xF4, 0x91, 0x92, 0x93, 0xFF, 0x41, 0x80, 0xBF, 0x42}),
         FromCodePoints({R, R, R, R, R, 0x41, R, R, 0x42})},
        {"truncated", FromBytes({0xE1, 0x80, 0xE2, 0xF0, 0x91, 0x92, 0xF1, 0xBF, 0x41}),
         FromCodePoints({R, R, R, R, 0x41})},
        // Truncated sequences: the whole valid start is one subpart, also at the very end.
        {"two-byte cut at the end", FromBytes({0x61, 0xC3}), FromCodePoints({0x61, R})},
        {"three-byte cut at the end", FromBytes({0x61, 0xE2, 0x82}), FromCodePoints({0x61, R})},
        {"four-byte cut at the end", FromBytes({0xF0, 0x9F, 0x98}), FromCodePoints({R})},
        {"four-byte cut before ASCII", FromBytes({0xF0, 0x9F, 0x41}), FromCodePoints({R, 0x41})},
        {"three-byte cut by a new sequence", FromBytes({0xE2, 0x82, 0xE2, 0x82, 0xAC}), FromCodePoints({R, 0x20AC})},
        {"three-byte cut by ASCII", FromBytes({0xE2, 0x82, 0x28}), FromCodePoints({R, 0x28})},
        // Overlongs, surrogates and code points past U+10FFFF: the lead alone, then each byte.
        {"overlong two-byte NUL", FromBytes({0xC0, 0x80}), FromCodePoints({R, R})},
        {"overlong two-byte DEL", FromBytes({0xC1, 0xBF}), FromCodePoints({R, R})},
        {"overlong three-byte", FromBytes({0xE0, 0x9F, 0xBF}), FromCodePoints({R, R, R})},
        {"overlong four-byte", FromBytes({0xF0, 0x8F, 0xBF, 0xBF}), FromCodePoints({R, R, R, R})},
        {"lone high surrogate", FromBytes({0xED, 0xA0, 0x80}), FromCodePoints({R, R, R})},
        {"past U+10FFFF", FromBytes({0xF4, 0x90, 0x80, 0x80}), FromCodePoints({R, R, R, R})},
        {"F5 lead", FromBytes({0xF5, 0x80, 0x80, 0x80}), FromCodePoints({R, R, R, R})},
        {"five-byte form", FromBytes({0xF8, 0x88, 0x80, 0x80, 0x80}), FromCodePoints({R, R, R, R, R})},
        {"FE and FF", FromBytes({0x61, 0xFE, 0xFF, 0x62}), FromCodePoints({0x61, R, R, 0x62})},
        {"lone continuations", FromBytes({0x80, 0xBF, 0x80}), FromCodePoints({R, R, R})},
        {"after a valid two-byte", FromBytes({0xC3, 0xA4, 0x80}), FromCodePoints({0xE4, R})},
        // Well-formed text, including every boundary, comes back unchanged.
        {"empty", "", ""},
        {"ASCII", "Ann: hi!", "Ann: hi!"},
        {"boundaries", FromBytes({0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xED, 0x9F, 0xBF, 0xEE, 0x80, 0x80,
                                  0xF0, 0x90, 0x80, 0x80, 0xF4, 0x8F, 0xBF, 0xBF}),
         FromCodePoints({0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0x10000, 0x10FFFF})},
        {"a sent replacement character", FromCodePoints({0x61, R}), FromCodePoints({0x61, R})},
    };
    return rows;
}

TEST(Utf8Text, ReplacesEachMaximalSubpart) {
    for (const Row& row : Rows()) {
        const std::string repaired = Utf8Text::Repaired(row.bytes);
        EXPECT_EQ(repaired, row.expected) << "row '" << row.name << "': bytes " << Hex(row.bytes) << "gave "
                                          << Hex(repaired) << "instead of " << Hex(row.expected);
        // Validity needs no column of its own: a text is valid exactly when repair leaves it
        // unchanged. A genuine U+FFFD in the input therefore has to count as valid.
        EXPECT_EQ(Utf8Text::IsValid(row.bytes), row.expected == row.bytes) << "row '" << row.name << "'";
        // Repair must leave nothing for a second pass to replace.
        EXPECT_TRUE(Utf8Text::IsValid(repaired)) << "row '" << row.name << "'";
        // Checks that decoding to code points makes the same substitutions as the byte repair, by
        // encoding its result again with the test's own encoder.
        EXPECT_EQ(FromCodePoints(Utf8Text::CodePoints(row.bytes)), row.expected) << "row '" << row.name << "'";
    }
}

}  // namespace
