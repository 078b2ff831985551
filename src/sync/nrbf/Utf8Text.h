#pragma once
// Texts arrive from other players as bytes that should be UTF-8. Readers of this format decode them
// with replacement, so a malformed sequence costs a character, not the batch. Like every other
// reader of these batches, this one replaces each maximal ill-formed subpart with one U+FFFD, as
// the Unicode standard recommends: the longest start of a well-formed sequence that the bytes
// begin (a truncated sequence is one subpart), or else the single offending byte (a stray
// continuation byte, C0, C1, F5..FF, or a lead byte whose next byte would make the sequence
// overlong, a surrogate or past U+10FFFF). Downstream code (UI, logs, JSON) then only ever sees
// valid UTF-8, and the same bytes show the same text on every peer.
#include <string>
#include <string_view>

class Utf8Text {
public:
    static std::string Repaired(std::string_view bytes);
    static bool IsValid(std::string_view bytes);
    // The code points of the text, each maximal ill-formed subpart read as one U+FFFD (the code
    // points of Repaired(bytes)).
    static std::u32string CodePoints(std::string_view bytes);
};
