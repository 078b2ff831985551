#pragma once
// Template "Player": the human's turn object in a single-player match, standing on the human's
// baseline on the -z side and striking towards +z.
//
//   Player                 SinDiskHandMove, SinHandRotation, SinTouchManeger, SinPower,
//   |                      ShowTrajectory (off until easy mode shows it), SinPlayerSetup
//   +- HandPivot           SinPiviot; at the striker's centre, turned by the aim; scaled so that
//   |  +- Hand             the hand model's local x (0.184 / 0.19) is a few centimetres;
//   |     +- parts...      Animator "HandMotion", SinAnimationController, the model's parts
//   +- Disk                the striker: Rigidbody (frozen), SinDiskMove
//   |  +- Model            its look (diskMat)
//   |  +- diskColider      tagged "Disk": the collision shape, shrunk while placing
//   +- AimLine             LineRenderer (inactive until easy mode shows it)
//   +- Canvas              the controls
//      +- Panel_SafeArea   fitted to the safe area, ending at 70 % of the width
//      |  +- LeftControl      aim (SinLeftClick)
//      |  +- StrikerControl   slide (SinDiskState)
//      |  +- PowerBar         the coloured charge bar (display only)
//      |  +- Timer            the countdown text
//      +- RightControl     the power control, a slider at the right edge (SinRightClick)
//         +- Handle
#include "platform/core/Math.h"

class Templates;

namespace PlayerTemplate {

inline constexpr char kPlayer[] = "Player";
inline constexpr int kCanvasSortOrder = 10;
// The pivot's scale: the hand model's local x of 0.19 puts it this many times 0.19 metres beside
// the striker's centre.
inline constexpr float kPivotScale = 0.2f;

// Where the turn object stands: the centre of the human's baseline, on the board's surface.
Vec3 Position();

void Register(Templates& templates);

}  // namespace PlayerTemplate
