#pragma once
// Measurements of the board, in world units (metres): the one source of them for the scene's
// colliders, its drawings, the templates that stand on it and the physics checks. Folders below the
// scenes keep copies of a few (the match model's hole centres, the striker's slide limit); the
// scenes check at compile time that those copies agree (BoardLayout.cpp). The board's surface is
// y = 0, its centre the origin.
#include <array>

#include "platform/core/Math.h"

namespace BoardLayout {

constexpr float kHalfSize = 0.395f;         // centre to a cushion's inner face
constexpr float kHoleCentre = 0.369f;       // |x| and |z| of every hole centre
constexpr float kHoleRadius = 0.0235f;      // wide enough for a tilted striker (0.042 across) to drop
constexpr float kFrameWidth = 0.06f;        // wooden frame beyond the cushions, drawn only
constexpr float kCushionHeight = 0.02f;
constexpr float kCushionThickness = 0.04f;  // width of a cushion's top
constexpr float kCatchFloorY = -0.1f;       // top of the floor of the catch under each hole

// Hole centres in hole order: 0 (-x, +z), 1 (-x, -z), 2 (+x, -z), 3 (+x, +z), at y = 0.
constexpr std::array<Vec3, 4> HoleCentres() {
    constexpr float c = kHoleCentre;
    return {Vec3{-c, 0, c}, Vec3{-c, 0, -c}, Vec3{c, 0, -c}, Vec3{c, 0, c}};
}

// Each player's baseline: the striker's centre slides along z = +-kBaselineZ within +-kBaselineHalf.
constexpr float kBaselineZ = 0.245f;
constexpr float kBaselineHalf = 0.209f;
constexpr float kBaselineGap = 0.034f;      // distance between the two drawn lines of a baseline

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
