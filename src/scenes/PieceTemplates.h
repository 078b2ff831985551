#pragma once
// Templates of the single-player pieces: "WhitePiece", "BlackPiece" and "RedPiece" (the queen).
//
// Each piece is a root holding the rigid body and the piece component, over a child holding the
// collider and the drawing. The tags are laid so that the computer finds the black pieces by
// "Black" and the queen by "Reda", while the white and black colliders report "Pieces". The queen's
// root rests at Euler x = 270, as her tilt test expects; her child turns the flat cylinder back
// so that it lies on the board. Every piece starts frozen (kinematic) until a strike releases it.
#include "platform/physics/PhysicsTypes.h"

class App;

namespace PieceTemplates {

inline constexpr char kWhitePiece[] = "WhitePiece";
inline constexpr char kBlackPiece[] = "BlackPiece";
inline constexpr char kRedPiece[] = "RedPiece";
// The painted top every piece shares, tinted by each kind's colour.
inline constexpr char kPieceTopTexture[] = "piece_top";

// Their mass, drag and surface: BodyTuning::kPiece.

// Registers the templates with `app`'s templates and the pieces' texture with its texture library.
void Register(App& app);
// The networked match's nineteen pieces, by NetplayTemplates::PieceTemplate(k), each at its own
// opening spot: an identity first on the root, Pieces or Reda judged at the networked striker's
// strike end, and the body transform that streams it.
void RegisterNetworked(App& app);

}  // namespace PieceTemplates
