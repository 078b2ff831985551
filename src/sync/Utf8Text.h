#pragma once
// Texts arrive from other players as bytes that should be UTF-8. Readers of this format decode them
// with replacement, so a malformed sequence costs a character, not the batch: every byte that does
// not start a well-formed sequence (overlong forms, surrogates and code points past U+10FFFF are
// malformed too) becomes U+FFFD. Downstream code (UI, logs, JSON) then only ever sees valid UTF-8.
#include <string>
#include <string_view>

class Utf8Text {
public:
    static std::string Repaired(std::string_view bytes);
    static bool IsValid(std::string_view bytes);
};
