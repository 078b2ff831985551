#pragma once
// The end card's line under PLAY AGAIN: who of the room is still to choose between playing
// again and going to the menu, as the local screen words it.
#include <string>
#include <vector>

namespace PlayAgainLine {

inline constexpr const char* kEveryoneChose = "Everyone chose: back to the room...";
inline constexpr const char* kNobodyLeft = "The others went to the menu";

// The other players still in the room, in seat order: `undecided` have not chosen PLAY AGAIN,
// `chose` have; `localChose`: whether the local player has.
//   {"Ann", "Bob"}, any, any  -> "Waiting for Ann, Bob to choose"
//   {}, {"Ann"}, false        -> "Ann will play again"
//   {}, {}, false             -> kNobodyLeft (PLAY AGAIN then waits for newcomers in the lobby)
//   {}, any, true             -> kEveryoneChose
std::string Text(const std::vector<std::string>& undecided, const std::vector<std::string>& chose, bool localChose);

}  // namespace PlayAgainLine
