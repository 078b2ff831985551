#pragma once
// The game's scene paths, as the menus and the networking layer name them.
namespace SceneNames {
inline constexpr const char* kLobby = "Assets/Scenes/Lobby";
inline constexpr const char* kSinglePlayer = "Carrom_SinglePlayer";
inline constexpr const char* kTwoPlayers = "Carrom_2Boad";
inline constexpr const char* kFourPlayers = "Carrom_4Boad";
}  // namespace SceneNames
