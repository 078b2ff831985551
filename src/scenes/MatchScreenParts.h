#pragma once
// The match screen's pieces in the game's wood and cream, shared by the single-player screen and
// the networked game players' screens: seat panels, the foul banner, the settings button and
// panel, and the end-of-match card. Each builder only lays out; the screen binds the behaviour.
#include <functional>
#include <string>

#include "frontend/MenuStyle.h"
#include "platform/core/Math.h"

class LeaveConfirm;

class Button;
class GameObject;
class Text;

namespace MatchScreenParts {

// Canvas units (a 1280 x 720 reference screen).
inline constexpr float kEdge = 8;
inline constexpr Vec2 kSeatPanel{320, 76};
inline constexpr float kSettingsButton = 56;
inline constexpr float kRound = 1000;  // a corner radius that makes a square a disc
inline constexpr float kDialogButtonFont = 26;

// Lets every press through to what lies below: the turn object's controls share this screen.
void Decoration(GameObject* o);

// A piece seen from above: its rim, its face and the ring turned into the face.
GameObject* PieceIcon(GameObject* parent, const std::string& name, Vec2 anchor, float size, Vec2 offset, Color rim,
                      Color face);

struct SeatPanel {
    GameObject* panel;
    Text* name;
    Text* score;
};
// A seat's panel: its first image (the rim, "Image_Turn") marks the turn, the side's piece, the
// name, a score line and the hidden queen marker.
SeatPanel PlayerPanel(GameObject* area, const std::string& name, Vec2 corner, Vec2 offset, Color pieceRim,
                      Color pieceFace, Vec2 size = kSeatPanel);

// The red "Foul!" banner over the board's far edge, hidden.
GameObject* FoulNotice(GameObject* area);

// The raised button in the top-right corner, marked with three sliders.
Button* SettingsButton(GameObject* area);

struct SettingsControls {
    GameObject* panel;
    Button* close;
    // "LEAVE MATCH": the screen asks its leave question (LeaveQuestionCard) before it leaves.
    Button* leave;
    // The card's face, for a screen's own lines.
    GameObject* card;
};
// The settings panel (the effects volume, close, leave the match), hidden; `open` shows it with
// the slider where the effects volume stands, its close button hides it.
SettingsControls SettingsPanel(GameObject* area, Button* open);

struct LeaveQuestion {
    GameObject* panel;
    Button* leave;
    Button* stay;
};
// The modal question before leaving a match under way, hidden: "Leave the match?", then
// `detail` (what leaving does to the others; empty for none), LEAVE and STAY.
LeaveQuestion LeaveQuestionCard(GameObject* area, const std::string& detail);

// That question, put on `root` as its LeaveConfirm and asked by the settings' LEAVE MATCH; `leave`
// is the screen's way out of the match, `endDialog` the card after which nothing is asked. The
// screen adds what its STAY and LEAVE do besides answering (LeaveConfirm::Stay and Leave).
struct AskedLeave {
    LeaveQuestion question;
    LeaveConfirm* confirm;
};
AskedLeave AskBeforeLeaving(GameObject* area, GameObject* root, const SettingsControls& settings,
                            GameObject* endDialog, const std::string& detail, std::function<void()> leave);

// A four-seat box's tag, in its side's colours, over the box's top edge: its side or "PARTNER".
Text* SideTag(GameObject* panel, bool white);

struct EndCard {
    GameObject* card;
    GameObject* medal;
    Text* winner;
    Text* score;
    Button* yes;
};
// The end-of-match card inside `parent`: the medal (hidden), "Match over", the result line, a
// score line and the button back to the menu.
EndCard EndOfMatchCard(GameObject* parent);

// PLAY AGAIN beside the card's way back to the menu, which moves aside for it.
Button* PlayAgainButton(const EndCard& card);

// A line over the card's buttons, empty until the screen writes it (online: who is still to
// choose).
Text* EndCardNote(const EndCard& card);

}  // namespace MatchScreenParts
