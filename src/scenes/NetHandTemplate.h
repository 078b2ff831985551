#pragma once
// Templates of the networked turn: "PlayerHand", the striking player's hand assembly, and
// "NetDisk", the turn's striker, which the referee parents under the hand on every peer.
//
//   PlayerHand             NetworkIdentity, DiskHandMove, HandRotation, TouchManeger, Power,
//   |                      ShowTrajectory, PlayerSetup, TrajectoryStriker, HandNetworkTransform,
//   |                      VolumeNetwork
//   +- HandPivot / Hand    Piviot; Animator, AnimationController, the model's parts
//   +- AimLine, Canvas     as the single-player "Player" (PlayerTemplate.h); the canvas and the
//                          controls start off and PlayerSetup switches them on for the owner only
//   NetDisk                NetworkIdentity, Rigidbody (frozen), DiskMove, DiskNetworkTransform
//   +- Model, diskColider
class App;

namespace NetHandTemplate {

// Registers both templates with `app`'s templates.
void Register(App& app);

}  // namespace NetHandTemplate
