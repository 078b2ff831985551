#pragma once
// The host's check of the text of a name a player gives itself in a room. A peer sends bytes, and
// the name is shown on every screen and printed on every log line about the room, so it must be
// UTF-8, as long as every name panel allows (PlayerName's rule), with no control character (NUL among
// them) and no bidirectional override or isolate (U+202A to U+202E, U+2066 to U+2069), which would
// turn the text around it on the screens that show it.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/PlayerName.h"
#include "platform/core/Result.h"

namespace RoomNameRule {

inline constexpr int kShortestName = PlayerName::kShortestAccepted;
inline constexpr int kLongestName = PlayerName::kLongestAccepted;
// The bytes of the longest name: UTF-8 takes at most four a character.
inline constexpr std::size_t kMostNameBytes = 4 * kLongestName;

// Fine when the name may be shown, else why not, in words for the log (never the name itself).
Status Check(std::string_view name);

}  // namespace RoomNameRule
