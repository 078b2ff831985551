#pragma once
// What the lobby scene holds for networked play: the templates of the room players, game players
// and chat relay, and the lobby network manager with its template fields set.
//
//   Game2Player / Game4player   NetworkIdentity, the game player
//   +- Canvas
//      +- Panel_Game            the match screen (gameUI), hidden until the local player shows it
//         +- Panel_SafeArea
//            +- Panel_PlayerN   one panel per connection number (the seats follow them): Image_Turn
//            |                  (its first image), the side's piece, Text_Name, Image_Red (hidden)
//            +- Image_ChatButton  where the chat window's button is drawn, under seat 0's panel
//            +- Panel_Foul      the foul notice, hidden
//            +- BTN_Settings    top-right corner; opens Panel_Settings (effects volume, close, leave)
//            +- Panel_Dialoge   the dialogs, hidden: Panel_GameEnd (the medal, Text_Winner, BTN_Yes)
//                               and Panel_PlayerLeft (its BTN_Yes), each hidden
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
