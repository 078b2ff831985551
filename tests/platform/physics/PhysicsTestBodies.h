#pragma once
// Real-size bodies and a board for the physics tests: carrom pieces and a striker as the game
// uses them, on the board of BoardColliders.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/BoardColliders.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics_test {

constexpr float kPieceRadius = 0.016f;
constexpr float kPieceHalfHeight = 0.003f;
constexpr float kPieceMass = 0.005f;
constexpr float kStrikerRadius = 0.021f;
constexpr float kStrikerHalfHeight = 0.0035f;
constexpr float kStrikerMass = 0.015f;

inline BodyDesc PieceDesc(Vec3 at, bool kinematic = false, std::string tag = "Pieces") {
    BodyDesc d;
    d.shape = ShapeDesc::Cylinder(kPieceRadius, kPieceHalfHeight);
    d.mass = kPieceMass;
    d.kinematic = kinematic;
    d.material = {0.4f, 0.7f, 0.0f, 0.0f};
    d.linearDamping = 0.3f;
    d.angularDamping = 0.3f;
    d.position = {at.x, kPieceHalfHeight + at.y, at.z};
    d.tag = std::move(tag);
    return d;
}

inline BodyDesc StrikerDesc(Vec3 at, bool kinematic = false) {
    BodyDesc d = PieceDesc(at, kinematic, "Disk");
    d.shape = ShapeDesc::Cylinder(kStrikerRadius, kStrikerHalfHeight);
    d.mass = kStrikerMass;
    d.position = {at.x, kStrikerHalfHeight + at.y, at.z};
    return d;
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

// The opening layout: the queen in the centre, a ring of six around it and twelve outside, each
// piece a hair from its neighbours (hexagonal packing).
inline std::vector<Vec3> OpeningLayout() {
    const float pitch = 2.0f * kPieceRadius + 0.0002f;
    std::vector<Vec3> at{{0, 0, 0}};
    for (int k = 0; k < 6; ++k) {
        float a = static_cast<float>(k) * 60.0f * kDeg2Rad;
        at.push_back({pitch * std::cos(a), 0, pitch * std::sin(a)});
    }
    for (int k = 0; k < 6; ++k) {
        float a = static_cast<float>(k) * 60.0f * kDeg2Rad;
        float b = a + 30.0f * kDeg2Rad;
        at.push_back({2.0f * pitch * std::cos(a), 0, 2.0f * pitch * std::sin(a)});
        at.push_back({std::sqrt(3.0f) * pitch * std::cos(b), 0, std::sqrt(3.0f) * pitch * std::sin(b)});
    }
    return at;
}

// A world holding the real-size board.
struct BoardWorld {
    PhysicsWorld world;
    BoardDesc desc;
    BoardBodies board;
    BoardWorld() { board = BoardColliders::Build(world, desc); }
};

}  // namespace physics_test
