#pragma once
// Template "Opponent": the computer's turn object. A striker on the computer's baseline (the +z
// side, facing the board's centre) with its rigid body, a child contact collider "DiskColider"
// tagged "Disk", the shot selection (Decide) and the computer striker (Opponent). The striker's
// own axes are the world's, so its sideways steps along its x are steps along the board's x.
#include "platform/physics/PhysicsTypes.h"

class App;

namespace OpponentTemplate {

inline constexpr char kOpponent[] = "Opponent";
inline constexpr char kStrikerTopTexture[] = "striker_top";

// The striker's mass, drag and surface: BodyTuning::kStriker.

// Registers the template with `app`'s templates and the striker's texture with its texture library.
void Register(App& app);

}  // namespace OpponentTemplate
