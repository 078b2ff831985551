#pragma once
// What the lobby scene holds for networked play: the templates of the room players, game players
// and chat relay, and the lobby network manager with its template fields set.
//
//   Game2Player / Game4player   NetworkIdentity, the game player
//   +- Canvas
//      +- Panel_Game            the match screen (gameUI), hidden until the local player shows it
//         +- Panel_SafeArea
//            +- Panel_Seat_i    one plate per seat: Image_Turn (its first image), Text_Name, Image_Red
//   ChatManager                 NetworkIdentity, the chat relay
class App;
class NetworkManegerLobby;

namespace NetplayContent {

inline constexpr char kGame2Player[] = "Game2Player";
inline constexpr char kGame4player[] = "Game4player";
inline constexpr char kChatManager[] = "ChatManager";
// Built by the match scenes' content; the manager skips what is not registered.
inline constexpr char kPlayerSpawnSystem[] = "PlayerSpawSystem";
inline constexpr char kGame2PManeger[] = "Game2PManeger";
inline constexpr char kGame4Maneger[] = "Game4Maneger";

void RegisterTemplates(App& app);
// Adds the lobby's network manager to the scene being built.
NetworkManegerLobby* BuildLobbyManager(App& app);

}  // namespace NetplayContent
