#pragma once
// The player-name rule shared by the first-run name panel and the settings' rename: a name is
// accepted once it is longer than two characters (characters, not bytes, so "Zoë" counts three).
// Blanks count too: the name is stored exactly as typed.
#include <string>

#include "platform/ui/InputField.h"

namespace PlayerName {

inline constexpr const char* kNameKey = "Name";
inline constexpr const char* kSetUpKey = "setUp";
inline constexpr int kShortestAccepted = 3;
// Said beside a name field while what it holds is too short to be taken.
inline constexpr const char* kTooShort = "A name needs 3 characters or more.";

inline bool Acceptable(const std::string& text) { return InputField::CountCharacters(text) >= kShortestAccepted; }

}  // namespace PlayerName
