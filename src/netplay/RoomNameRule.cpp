/*
 * Tests a name from the outside in: emptiness, encoding, length, then each character, and the
 * first test that fails gives the reason.
 */
#include "netplay/RoomNameRule.h"

#include "sync/nrbf/Utf8Text.h"

namespace {

// C0, DEL and C1.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// LRE, RLE, PDF, LRO, RLO and LRI, RLI, FSI, PDI.
bool IsDirectionOverride(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

}  // namespace

Status RoomNameRule::Check(std::string_view name) {
    if (name.empty()) return Status::Failure("an empty name");
    if (!Utf8Text::IsValid(name)) return Status::Failure("a name that is not UTF-8");
    // Length is counted in code points, not bytes, so the name must have passed the UTF-8 test
    // first: five letters of two bytes each count as 5, not 10.
    const std::u32string characters = Utf8Text::CodePoints(name);
    if (characters.size() < static_cast<std::size_t>(kShortestName))
        return Status::Failure("a name shorter than " + std::to_string(kShortestName) + " characters");
    if (characters.size() > static_cast<std::size_t>(kLongestName))
        return Status::Failure("a name longer than " + std::to_string(kLongestName) + " characters");
    for (char32_t c : characters) {
        if (IsControl(c)) return Status::Failure("a name with a control character");
        if (IsDirectionOverride(c)) return Status::Failure("a name with a text direction override");
    }
    return Status::Success();
}
