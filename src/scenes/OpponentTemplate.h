#pragma once
// Template "Opponent": the computer's turn object. A striker on the computer's baseline (the +z
// side, facing the board's centre) with its rigid body, a child contact collider "DiskColider"
// tagged "Disk", the shot selection (Decide) and the computer striker (Opponent). The striker's
// own axes are the world's, so its sideways steps along its x are steps along the board's x.
#include "platform/physics/PhysicsTypes.h"

class Templates;

namespace OpponentTemplate {

inline constexpr char kOpponent[] = "Opponent";
inline constexpr char kStrikerTopTexture[] = "striker_top";

// Three times a piece, as a real striker (15 g) is to a piece (5 g).
inline constexpr float kStrikerMass = 1.05f;
inline constexpr float kStrikerDrag = 0.3f;
inline constexpr float kStrikerAngularDrag = 0.6f;
inline constexpr PhysicsMaterial kStrikerMaterial{0.12f, 0.8f, 0.0f, 0.002f};

// Also registers the striker's texture with the current App's texture library.
void Register(Templates& templates);

}  // namespace OpponentTemplate
