#pragma once
// How the pieces and the strikers move: mass, drag and surface, in one place for all the templates.
//
// Masses are in kilograms; only the striker-to-piece ratio matters to the game (a real striker
// weighs 15 g and a piece 5 g), and the scale suits the strikers' forces: the hardest strike,
// 0.5 x 70 x 12 for one 0.02 s step, sends a 1.05 kg striker off at 8 units/s. Drag is the fraction
// of velocity lost per second on top of the board's friction. Friction and bounce multiply with the
// board's and the cushions' own (PhysicsMaterial): on the board's 0.5 a disc slides at 0.06, a
// powdered board, so that after the hardest strike the pieces glide, rebound off the cushions and
// are still within about two seconds.
#include "platform/physics/PhysicsTypes.h"

namespace BodyTuning {

struct Body {
    float mass;
    float drag;
    float angularDrag;
    PhysicsMaterial material;
};

inline constexpr Body kPiece{0.35f, 0.3f, 0.6f, {0.12f, 0.8f, 0.0f, 0.002f}};
inline constexpr Body kStriker{1.05f, 0.3f, 0.6f, {0.12f, 0.8f, 0.0f, 0.002f}};

}  // namespace BodyTuning
