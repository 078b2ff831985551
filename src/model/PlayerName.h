#pragma once
// The one player-name rule: the first-run name panel, the settings' rename, the room's rename
// panel and the host's check all take a name of kShortestAccepted to kLongestAccepted characters
// (characters, not bytes, so "Zoë" counts three), and every panel says so in the words of Limits().
// Blanks count too: the name is stored exactly as typed.
#include <string>

#include "platform/ui/InputField.h"

namespace PlayerName {

inline constexpr const char* kNameKey = "Name";
inline constexpr const char* kSetUpKey = "setUp";
inline constexpr int kShortestAccepted = 3;
inline constexpr int kLongestAccepted = 16;

// At least the shortest length, whatever the longest (an account's name on the sign-in form).
inline bool LongEnough(const std::string& text) { return InputField::CountCharacters(text) >= kShortestAccepted; }

inline bool Acceptable(const std::string& text) {
    const int n = InputField::CountCharacters(text);
    return n >= kShortestAccepted && n <= kLongestAccepted;
}

// "3 to 16 characters": what the panels print of the rule.
inline std::string Limits() {
    return std::to_string(kShortestAccepted) + " to " + std::to_string(kLongestAccepted) + " characters";
}

// Said beside a name field while what it holds cannot be taken.
inline const std::string kTooShort = "A name needs " + Limits() + ".";

}  // namespace PlayerName
