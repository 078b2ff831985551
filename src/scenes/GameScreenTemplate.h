#pragma once
// Template "SingGamePlayer": the single-player match's screen, in the menu's wood and cream.
//
//   SingGamePlayer            SingGamePlayer
//   +- Canvas                 drawn over the turn object's controls, under the hosting screen
//      +- Panel_SafeArea      fitted to the safe area
//         +- Panel_Player0    top-left, the human; Panel_Player1 top-right, "AI":
//         |  +- Image_Turn      the turn marker (the panel's first image): a rim, white or red
//         |  +- Face, Image_Piece (the side's colour), Text_Name
//         |  +- Image_Red       the queen marker, hidden
//         +- Panel_Foul       the foul notice, hidden
//         +- BTN_Settings     top-right corner; opens Panel_Settings
//         +- Panel_Settings   GameSettings: the effects slider and BTN_Close, hidden
//         +- Panel_Dialoge    the end panel: Image_GameEnd (hidden), Text_Winner, BTN_Yes; hidden
//
// The bottom and the sides below the top strip belong to the human's controls (the Player
// template): only the buttons and the two modal panels catch the finger; everything else here
// is decoration that lets presses through.
class GameObject;
class Templates;
class Text;

namespace GameScreenTemplate {

inline constexpr char kSingGamePlayer[] = "SingGamePlayer";
// Above the turn object's controls (10), so an open panel shields them; below the hosting
// screen (50), whose curtain covers the match on the way out.
inline constexpr int kCanvasSortOrder = 20;

void Register(Templates& templates);

// The notice card of what the last strike did and whose turn it is, hidden; the networked
// match screens show the same card. `inTopStrip`: in the single-player screen's top strip,
// beside its two boxes; otherwise just under the strip.
struct Notice {
    GameObject* panel;
    Text* text;
};
Notice NoticeCard(GameObject* area, bool inTopStrip = false);

}  // namespace GameScreenTemplate
