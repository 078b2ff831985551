#pragma once
// Templates of the single-player pieces: "WhitePiece", "BlackPiece" and "RedPiece" (the queen).
//
// Each piece is a root holding the rigid body and the piece component, over a child holding the
// collider and the drawing. The tags are laid so that the computer finds the black pieces by
// "Black" and the queen by "Reda", while the white and black colliders report "Pieces". The queen's
// root rests at Euler x = 270, as her tilt test expects; her child turns the flat cylinder back
// so that it lies on the board. Every piece starts frozen (kinematic) until a strike releases it.
#include "platform/physics/PhysicsTypes.h"

class Templates;

namespace PieceTemplates {

inline constexpr char kWhitePiece[] = "WhitePiece";
inline constexpr char kBlackPiece[] = "BlackPiece";
inline constexpr char kRedPiece[] = "RedPiece";
// The painted top every piece shares, tinted by each kind's colour.
inline constexpr char kPieceTopTexture[] = "piece_top";

// Kilograms. Only the ratio to the striker matters to the game (a real piece weighs 5 g and a
// striker 15 g); the scale suits the strikers' forces.
inline constexpr float kPieceMass = 0.35f;
// Fraction of velocity lost per second, on top of the board's friction.
inline constexpr float kPieceDrag = 0.3f;
inline constexpr float kPieceAngularDrag = 0.6f;
// Friction and bounce multiply with the board's and the cushions' own (PhysicsMaterial): on the
// board's 0.5 a piece slides at 0.06, a powdered board, so that after the hardest strike the pieces
// glide, rebound off the cushions and are still within about two seconds.
inline constexpr PhysicsMaterial kPieceMaterial{0.12f, 0.8f, 0.0f, 0.002f};

// Also registers the pieces' texture with the current App's texture library.
void Register(Templates& templates);

}  // namespace PieceTemplates
