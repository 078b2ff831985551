#include "scenes/BoardColliders.h"

#include <cmath>

#include "platform/physics/PhysicsWorld.h"

namespace {

// Cushions reach this far below the surface, so nothing slips under their foot.
constexpr float kCushionFoot = 0.02f;
// A catch is a square chamber this much wider than its hole on each side, roofed almost down to
// the hole: wide enough that a fallen piece mostly lies flat on the floor, and roofed so that
// nothing in it can rise up under the board's surface.
constexpr float kCatchWidening = 0.022f;
// Neighbouring faces overlap by this much at their shared edges, so no seam opens between them.
constexpr float kOverlap = 0.001f;
// The catch's roof opens this much wider than the hole, so that a body dropping through the hole
// does not graze the opening's edge on its way down: it touches the catch once, when it lands,
// and a striker that falls in is reported falling once.
constexpr float kRoofClearance = 0.005f;

// Every collider of the board is a face: a bounded holed plane, solid behind it. Faces give exact
// contacts (see SurfaceContactAlgorithm), where boxes would give GJK's wandering points.
ShapeChild Face(Vec3 at, Quat rotation, Vec2 halfExtents, std::vector<PlaneHole> holes = {}) {
    return {ShapeDesc::HoledPlane(halfExtents, std::move(holes)), at, rotation};
}

// A rotation taking a face's normal (local y) to the horizontal direction turn * (0, 0, -1), and
// its local z to the world's up: a wall facing back towards the origin from turn * (0, 0, d).
Quat Wall(Quat turn) { return turn * Quat::AngleAxis(-90.0f, Vec3::Right()); }

Quat Turn(float degrees) { return Quat::AngleAxis(degrees, Vec3::Up()); }

ShapeDesc SurfaceShape(const BoardDesc& d) {
    std::vector<PlaneHole> holes;
    for (Vec3 c : BoardColliders::HoleCentres(d)) holes.push_back({{c.x, c.z}, d.holeRadius});
    return ShapeDesc::HoledPlane({d.halfSize, d.halfSize}, std::move(holes));
}

std::array<ShapeChild, 4> CushionShapes(const BoardDesc& d) {
    // Each cushion sits on the middle of its inner face, turned so that its local -z faces the
    // board: the face itself, and the top for whatever lands on it.
    float t = d.cushionThickness, b = d.halfSize;
    float halfHeight = 0.5f * (d.cushionHeight + kCushionFoot);
    ShapeDesc cushion = ShapeDesc::Compound({
        Face({0, d.cushionHeight - halfHeight, 0}, Wall({}), {b + kOverlap, halfHeight}),
        Face({0, d.cushionHeight, 0.5f * t}, {}, {b + t, 0.5f * t}),
    });
    std::array<ShapeChild, 4> cushions;
    const float turns[] = {0.0f, 180.0f, 90.0f, 270.0f};  // along +z, -z, +x, -x
    for (int k = 0; k < 4; ++k) {
        Quat turn = Turn(turns[k]);
        cushions[k] = {cushion, turn * Vec3{0, 0, b}, turn};
    }
    return cushions;
}

ShapeDesc CatchShape(const BoardDesc& d) {
    const float inner = d.holeRadius + kCatchWidening;  // half-size of the chamber
    // The roof's own solid lies above it, kHoledPlaneDepth thick: it must end where the
    // surface's solid begins, or the roof would press down on whatever lies on the board.
    const float roof = -2.0f * kHoledPlaneDepth, floor = d.catchFloorY;
    const float halfHeight = 0.5f * (roof - floor);
    std::vector<ShapeChild> faces;
    faces.push_back(Face({0, floor, 0}, {}, {inner + kOverlap, inner + kOverlap}));
    faces.push_back(Face({0, roof, 0}, Quat::AngleAxis(180.0f, Vec3::Right()), {inner + kOverlap, inner + kOverlap},
                         {{{0, 0}, d.holeRadius + kRoofClearance}}));
    for (int k = 0; k < 4; ++k) {
        Quat turn = Turn(90.0f * static_cast<float>(k));
        Vec3 at = turn * Vec3{0, 0, inner};
        faces.push_back(Face({at.x, floor + halfHeight, at.z}, Wall(turn), {inner + kOverlap, halfHeight}));
    }
    return ShapeDesc::Compound(std::move(faces));
}

}  // namespace

std::array<Vec3, 4> BoardColliders::HoleCentres(const BoardDesc& d) {
    float c = d.holeCentre;
    return {Vec3{-c, 0, c}, Vec3{-c, 0, -c}, Vec3{c, 0, -c}, Vec3{c, 0, c}};
}

Status BoardColliders::Check(const BoardDesc& d) {
    for (float v : {d.halfSize, d.holeCentre, d.holeRadius, d.cushionHeight, d.cushionThickness}) {
        if (!std::isfinite(v) || v <= 0.0f) return Status::Failure("board sizes must be positive");
    }
    if (!std::isfinite(d.catchFloorY)) return Status::Failure("catch floor height must be finite");
    if (d.holeCentre + d.holeRadius >= d.halfSize) return Status::Failure("holes must lie inside the playing surface");
    if (d.holeRadius >= d.holeCentre) return Status::Failure("holes must not reach the board's centre lines");
    if (d.catchFloorY >= -3.0f * kHoledPlaneDepth)
        return Status::Failure("catch floor must lie below the catch's roof");
    return Status::Success();
}

std::vector<BoardPart> BoardColliders::Parts(const BoardDesc& d) {
    if (!Check(d)) return {};
    std::vector<BoardPart> parts;
    parts.push_back({"Surface", kSurfaceTag, SurfaceShape(d), d.surfaceMaterial});
    const char* cushionNames[] = {"Cushion_North", "Cushion_South", "Cushion_East", "Cushion_West"};
    std::array<ShapeChild, 4> cushions = CushionShapes(d);
    for (std::size_t i = 0; i < cushions.size(); ++i)
        parts.push_back({cushionNames[i], Tags::Walls, cushions[i].shape, d.cushionMaterial, cushions[i].position,
                         cushions[i].rotation});
    ShapeDesc catchShape = CatchShape(d);
    std::array<Vec3, 4> holes = HoleCentres(d);
    for (std::size_t i = 0; i < holes.size(); ++i)
        parts.push_back({"Hole_" + std::to_string(i), Tags::Holes, catchShape, d.catchMaterial, holes[i]});
    return parts;
}

Result<BoardBodies> BoardColliders::Build(PhysicsWorld& world, const BoardDesc& d) {
    if (const Status checked = Check(d); !checked) return Result<BoardBodies>::Failure(checked.Error());
    BoardBodies bodies;
    std::vector<BoardPart> parts = Parts(d);
    std::vector<BodyHandle> made;
    for (const BoardPart& part : parts) {
        BodyDesc body;
        body.shape = part.shape;
        body.position = part.position;
        body.rotation = part.rotation;
        body.material = part.material;
        body.tag = part.tag;
        made.push_back(world.CreateBody(body));
    }
    // In the order of Parts: the surface, four cushions, four catches.
    bodies.surface = made[0];
    for (std::size_t i = 0; i < 4; ++i) {
        bodies.cushions[i] = made[1 + i];
        bodies.catches[i] = made[5 + i];
    }
    return bodies;
}
