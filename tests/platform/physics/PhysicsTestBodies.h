#pragma once
// The game's own bodies and board for the physics tests: pieces and a striker with the sizes of
// the board's layout and the mass, drag and surface of BodyTuning, as the piece and striker
// templates make them, on the board's colliders (BoardColliders, as BoardBuilder lays them out).
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/MatchModel.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/BoardColliders.h"
#include "scenes/BoardLayout.h"
#include "scenes/BodyTuning.h"

namespace physics_test {

constexpr float kPieceRadius = BoardLayout::kPieceRadius;
constexpr float kPieceHalfHeight = 0.5f * BoardLayout::kPieceHeight;
constexpr float kPieceMass = BodyTuning::kPiece.mass;
constexpr float kStrikerRadius = BoardLayout::kStrikerRadius;
constexpr float kStrikerHalfHeight = 0.5f * BoardLayout::kStrikerHeight;
constexpr float kStrikerMass = BodyTuning::kStriker.mass;

// A disc lying flat with its base at `at.y` above the board, tuned as `tuning`.
inline BodyDesc DiscDesc(const BodyTuning::Body& tuning, float radius, float halfHeight, Vec3 at, bool kinematic,
                         std::string tag) {
    BodyDesc d;
    d.shape = ShapeDesc::Cylinder(radius, halfHeight);
    d.mass = tuning.mass;
    d.kinematic = kinematic;
    d.material = tuning.material;
    d.linearDamping = tuning.drag;
    d.angularDamping = tuning.angularDrag;
    d.position = {at.x, halfHeight + at.y, at.z};
    d.tag = std::move(tag);
    return d;
}

inline BodyDesc PieceDesc(Vec3 at, bool kinematic = false, std::string tag = Tags::Pieces) {
    return DiscDesc(BodyTuning::kPiece, kPieceRadius, kPieceHalfHeight, at, kinematic, std::move(tag));
}

inline BodyDesc StrikerDesc(Vec3 at, bool kinematic = false) {
    return DiscDesc(BodyTuning::kStriker, kStrikerRadius, kStrikerHalfHeight, at, kinematic, Tags::Disk);
}

// Angle in degrees between a body's up axis and the world's.
inline float TiltDegrees(const PhysicsWorld& world, BodyHandle body) {
    Vec3 up = world.Rotation(body) * Vec3::Up();
    return std::acos(std::clamp(up.y, -1.0f, 1.0f)) * kRad2Deg;
}

inline void StepFor(PhysicsWorld& world, float seconds) {
    int steps = static_cast<int>(std::lround(seconds / PhysicsWorld::kFixedStep));
    for (int i = 0; i < steps; ++i) world.Step();
}

// The game's opening layout on the board plane (y = 0): the queen in the centre, a ring of six
// around it and twelve outside.
inline std::vector<Vec3> OpeningLayout() {
    std::vector<Vec3> at{{0, 0, 0}};
    for (const BoardLayout::Spot& spot : BoardLayout::OpeningRings())
        at.push_back({spot.position.x, 0, spot.position.z});
    return at;
}

// A world holding the game's board.
struct BoardWorld {
    PhysicsWorld world;
    BoardDesc desc;
    BoardBodies board;
    BoardWorld() { board = BoardColliders::Build(world, desc).Value(); }
};

}  // namespace physics_test
