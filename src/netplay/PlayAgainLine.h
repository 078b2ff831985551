#pragma once
// The end card's line under PLAY AGAIN: who of the room is still to choose between playing
// again and going to the menu, as the local screen words it.
#include <string>
#include <vector>

namespace PlayAgainLine {

inline constexpr const char* kOthersChose = "The others will play again";
inline constexpr const char* kEveryoneChose = "Back to the room...";

// `undecided`: the names of the other players still in the room who have not chosen PLAY AGAIN,
// in seat order; `localChose`: whether the local player has.
//   {"Ann", "Bob"}, any   -> "Waiting for Ann, Bob to choose"
//   {}, false             -> kOthersChose
//   {}, true              -> kEveryoneChose
std::string Text(const std::vector<std::string>& undecided, bool localChose);

}  // namespace PlayAgainLine
