#pragma once
// The colliders of a real-size carrom board, built from a handful of measurements.
//
//   - the playing surface: a holed plane (see ShapeDesc::HoledPlane) at y = 0, solid out to the
//     cushions, with a round hole at each corner whose wall (kHoledPlaneDepth deep) stops a piece
//     flying over the hole. A plane rather than a triangle mesh: a piece sliding over a mesh
//     bumps on every internal edge, and lying across two triangles it rocks;
//   - four cushions whose inner faces stand at +-halfSize, tagged "Walls";
//   - under each hole a catch, tagged "Holes": a roofed chamber below the hole's wall, wider than the
//     hole, whose floor at catchFloorY holds a fallen piece well inside the pocketed band
//     (-0.53 <= y < -0.03).
// Beyond the cushions there is nothing, so a piece thrown over them falls away for good.
//
// The catch starts below the hole's wall rather than at the surface so that a piece or striker
// that only crosses a hole's edge, without dropping in, never touches a "Holes" collider.
#include <array>
#include <string>

#include "platform/physics/PhysicsTypes.h"

class PhysicsWorld;

struct BoardDesc {
    float halfSize = 0.395f;     // centre to a cushion's inner face
    float holeCentre = 0.369f;   // |x| and |z| of every hole centre
    float holeRadius = 0.0235f;  // wide enough for a tilted striker (0.042 across) to drop
    int holeSegments = 32;       // sides of each hole's polygon, rounded up to a multiple of 8
    float catchFloorY = -0.1f;   // top of each catch's floor
    float cushionHeight = 0.02f;
    float cushionThickness = 0.04f;  // width of a cushion's top
    // Friction and restitution multiply with the bodies' own (see PhysicsMaterial).
    PhysicsMaterial surfaceMaterial{0.5f, 0.0f, 0.0f, 0.0f};
    PhysicsMaterial cushionMaterial{0.2f, 0.9f, 0.0f, 0.0f};
    PhysicsMaterial catchMaterial{0.8f, 0.0f, 0.0f, 0.0f};
    std::string surfaceTag;
    std::string cushionTag = "Walls";
    std::string holeTag = "Holes";
};

struct BoardBodies {
    BodyHandle surface;
    std::array<BodyHandle, 4> cushions{};
    std::array<BodyHandle, 4> catches{};  // in hole order
    std::string error;                    // set, and nothing built, when the desc is unusable
};

class BoardColliders {
public:
    // Hole centres in hole order: 0 (-x, +z), 1 (-x, -z), 2 (+x, -z), 3 (+x, +z), at y = 0.
    static std::array<Vec3, 4> HoleCentres(const BoardDesc& desc);
    // Empty when the measurements fit together; otherwise what is wrong.
    static std::string Check(const BoardDesc& desc);

    // Shapes in board space (centre of the surface at the origin) for a scene to place on its own
    // objects. The catch shape is centred on its hole's centre at y = 0.
    static ShapeDesc SurfaceShape(const BoardDesc& desc);
    static std::array<ShapeChild, 4> CushionShapes(const BoardDesc& desc);
    static ShapeDesc CatchShape(const BoardDesc& desc);

    // Creates all nine static bodies with the board centred at the origin.
    static BoardBodies Build(PhysicsWorld& world, const BoardDesc& desc);
};
