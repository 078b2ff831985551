#pragma once
// Measurements of the board, in world units (metres), shared by the scene's colliders, its
// drawings and the templates that stand on it. The board's surface is y = 0, its centre the origin.
#include <array>

#include "platform/core/Math.h"

namespace BoardLayout {

constexpr float kHalfSize = 0.395f;      // centre to a cushion's inner face
constexpr float kHoleCentre = 0.369f;    // |x| and |z| of every hole centre
constexpr float kHoleRadius = 0.0235f;
constexpr float kFrameWidth = 0.06f;     // wooden frame beyond the cushions, drawn only
constexpr float kCushionHeight = 0.02f;

// Each player's baseline: the striker's centre slides along z = +-kBaselineZ within +-kBaselineHalf.
constexpr float kBaselineZ = 0.245f;
constexpr float kBaselineHalf = 0.209f;
constexpr float kBaselineGap = 0.034f;   // distance between the two drawn lines of a baseline

constexpr float kPieceRadius = 0.0159f;
constexpr float kPieceHeight = 0.0070f;
constexpr float kStrikerRadius = 0.0210f;
constexpr float kStrikerHeight = 0.0080f;

constexpr float kCentreCircleRadius = 0.085f;

// Opening layout: queen at the centre, an inner ring of six touching it, an outer ring of twelve
// (six in line with the inner ones, six between), colours alternating round each ring.
struct Spot {
    Vec3 position;
    bool white;
};
std::array<Spot, 18> OpeningRings();

}  // namespace BoardLayout
