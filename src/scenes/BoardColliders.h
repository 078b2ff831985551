#pragma once
// The colliders of the board, built from the board's measurements (BoardLayout):
//
//   - the playing surface: a holed plane (see ShapeDesc::HoledPlane) at y = 0, solid out to the
//     cushions, with a round hole at each corner whose wall (kHoledPlaneDepth deep) stops a piece
//     flying over the hole. A plane rather than a triangle mesh: a piece sliding over a mesh
//     bumps on every internal edge, and lying across two triangles it rocks;
//   - four cushions whose inner faces stand at +-halfSize, tagged "Walls";
//   - under each hole a catch, tagged "Holes": a roofed chamber below the hole's wall, wider than the
//     hole, whose floor at catchFloorY holds a fallen piece well inside the band of heights that
//     counts as pocketed (kInHoleMinY <= y < kOnBoardMinY).
// Beyond the cushions there is nothing, so a piece thrown over them falls away for good.
//
// The catch starts below the hole's wall rather than at the surface so that a piece or striker
// that only crosses a hole's edge, without dropping in, never touches a "Holes" collider.
#include <array>
#include <string>
#include <vector>

#include "model/MatchModel.h"
#include "platform/core/Result.h"
#include "platform/physics/PhysicsTypes.h"
#include "scenes/BoardLayout.h"

class PhysicsWorld;

// The game's board by default; other values only to try the checks.
struct BoardDesc {
    float halfSize = BoardLayout::kHalfSize;
    float holeCentre = BoardLayout::kHoleCentre;
    float holeRadius = BoardLayout::kHoleRadius;
    float catchFloorY = BoardLayout::kCatchFloorY;
    float cushionHeight = BoardLayout::kCushionHeight;
    float cushionThickness = BoardLayout::kCushionThickness;
    // Friction and restitution multiply with the bodies' own (see PhysicsMaterial).
    PhysicsMaterial surfaceMaterial{0.5f, 0.0f, 0.0f, 0.0f};
    PhysicsMaterial cushionMaterial{0.2f, 0.9f, 0.0f, 0.0f};
    PhysicsMaterial catchMaterial{0.8f, 0.0f, 0.0f, 0.0f};
};

// One collider of the board in board space (centre of the surface at the origin), with the name
// and tag of the scene object that carries it.
struct BoardPart {
    std::string name;
    std::string tag;
    ShapeDesc shape;
    PhysicsMaterial material;
    Vec3 position{};
    Quat rotation{};
};

struct BoardBodies {
    BodyHandle surface;
    std::array<BodyHandle, 4> cushions{};
    std::array<BodyHandle, 4> catches{};  // in hole order
};

class BoardColliders {
public:
    // The surface carries no tag of the game's: it is what a scene object is tagged by default.
    static constexpr char kSurfaceTag[] = "Untagged";

    // Hole centres in hole order: 0 (-x, +z), 1 (-x, -z), 2 (+x, -z), 3 (+x, +z), at y = 0.
    static std::array<Vec3, 4> HoleCentres(const BoardDesc& desc);
    // Fails, saying what is wrong, unless the measurements fit together.
    static Status Check(const BoardDesc& desc);

    // The surface, the cushions (north, south, east, west: along +z, -z, +x, -x) and the catches in
    // hole order. Nothing when the desc is unusable.
    static std::vector<BoardPart> Parts(const BoardDesc& desc);

    // Creates the parts as static bodies straight in a world, the board centred at the origin:
    // the physics of a match without its scene. Nothing is built when Check fails.
    static Result<BoardBodies> Build(PhysicsWorld& world, const BoardDesc& desc);
};
