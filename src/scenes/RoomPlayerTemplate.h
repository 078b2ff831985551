#pragma once
// Templates "Room2PlayerLobby" and "Room4playerLobby": a room player and its lobby screen, in the
// menu's wood and cream.
//
//   Room2PlayerLobby             NetworkIdentity, the room player
//   +- Canvas
//      +- Panel_Lobby            the lobby screen (lobbyUi), hidden until the local player takes it
//         +- Backdrop, Panel_SafeArea
//            +- Header, Panel_RoomId (host only) with Text_RoomId
//            +- Card_Players     one Slot_i per seat: number, Text_Name, Image_Ready / Image_NotReady
//            +- Card_Controls    BTN_Easy, BTN_Hard, BTN_Ready, BTN_Start (leader only), hint line
//            +- BTN_Leave, ChatButton (where the chat window's button goes)
//            +- Panel_Rename     name field and BTN_SetName (shown from three characters), hidden
//            +- Panel_Quit       "Leave the room?" with BTN_Yes / BTN_No, hidden
class App;

namespace RoomPlayerTemplate {

inline constexpr char kRoom2PlayerLobby[] = "Room2PlayerLobby";
inline constexpr char kRoom4playerLobby[] = "Room4playerLobby";
// Over the menu (0) and under the hosting screen (50), whose panels and curtains cover it.
inline constexpr int kCanvasSortOrder = 30;

void Register(App& app);

}  // namespace RoomPlayerTemplate
