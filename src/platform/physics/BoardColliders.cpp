#include "platform/physics/BoardColliders.h"

#include <cmath>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace {

// Thicker than a body's longest path in one sub-step (PhysicsWorld::kMaxTravel), so nothing
// crosses a wall between two looks.
constexpr float kWallThickness = 0.012f;
constexpr float kCatchFloorThickness = 0.02f;
constexpr int kWallSides = 16;
// How far the rim wall's top sits below the surface.
constexpr float kLipDrop = 0.001f;
// Cushions reach this far below the surface, so nothing slips under their foot.
constexpr float kCushionFoot = 0.02f;

// A polygonal tube of boxes around `centre` whose inner faces touch the circle of `radius`,
// between heights `top` and `bottom`. Each side is lengthened by the wall's thickness so that
// neighbouring sides close their corners.
void AddRing(std::vector<ShapeChild>& parts, Vec3 centre, float radius, float top, float bottom) {
    float halfHeight = 0.5f * (top - bottom);
    float halfSide = radius * std::tan(kPi / kWallSides) + kWallThickness;
    for (int k = 0; k < kWallSides; ++k) {
        Quat turn = Quat::AngleAxis(360.0f * static_cast<float>(k) / kWallSides, Vec3::Up());
        Vec3 out = turn * Vec3{0, 0, radius + 0.5f * kWallThickness};
        parts.push_back({ShapeDesc::Box({halfSide, halfHeight, 0.5f * kWallThickness}),
                         {centre.x + out.x, 0.5f * (top + bottom), centre.z + out.z}, turn});
    }
}

}  // namespace

std::array<Vec3, 4> BoardColliders::HoleCentres(const BoardDesc& d) {
    float c = d.holeCentre;
    return {Vec3{-c, 0, c}, Vec3{-c, 0, -c}, Vec3{c, 0, -c}, Vec3{c, 0, c}};
}

std::string BoardColliders::Check(const BoardDesc& d) {
    for (float v : {d.halfSize, d.holeCentre, d.holeRadius, d.rimDepth, d.cushionHeight, d.cushionThickness}) {
        if (!std::isfinite(v) || v <= 0.0f) return "board sizes must be positive";
    }
    if (!std::isfinite(d.catchFloorY)) return "catch floor height must be finite";
    if (d.holeCentre + d.holeRadius >= d.halfSize) return "holes must lie inside the playing surface";
    if (d.holeRadius >= d.holeCentre) return "holes must not reach the board's centre lines";
    if (d.rimDepth <= kLipDrop) return "rim must reach below the surface";
    if (d.catchFloorY >= -d.rimDepth) return "catch floor must lie below the rim";
    return {};
}

ShapeDesc BoardColliders::SurfaceShape(const BoardDesc& d) {
    std::vector<PlaneHole> holes;
    for (Vec3 c : HoleCentres(d)) holes.push_back({{c.x, c.z}, d.holeRadius});
    return ShapeDesc::HoledPlane({d.halfSize, d.halfSize}, std::move(holes));
}

ShapeDesc BoardColliders::RimShape(const BoardDesc& d) {
    std::vector<ShapeChild> parts;
    AddRing(parts, {}, d.holeRadius, -kLipDrop, -d.rimDepth);
    return ShapeDesc::Compound(std::move(parts));
}

std::array<ShapeChild, 4> BoardColliders::CushionShapes(const BoardDesc& d) {
    float t = d.cushionThickness, b = d.halfSize;
    float halfHeight = 0.5f * (d.cushionHeight + kCushionFoot);
    float y = 0.5f * (d.cushionHeight - kCushionFoot);
    // The cushions along x run the full outer width and cover the corners.
    ShapeDesc alongX = ShapeDesc::Box({b + t, halfHeight, 0.5f * t});
    ShapeDesc alongZ = ShapeDesc::Box({0.5f * t, halfHeight, b});
    float off = b + 0.5f * t;
    return {ShapeChild{alongX, {0, y, off}, {}}, ShapeChild{alongX, {0, y, -off}, {}},
            ShapeChild{alongZ, {off, y, 0}, {}}, ShapeChild{alongZ, {-off, y, 0}, {}}};
}

ShapeDesc BoardColliders::CatchShape(const BoardDesc& d) {
    std::vector<ShapeChild> parts;
    float floorHalf = d.holeRadius + kWallThickness;
    parts.push_back({ShapeDesc::Box({floorHalf, 0.5f * kCatchFloorThickness, floorHalf}),
                     {0, d.catchFloorY - 0.5f * kCatchFloorThickness, 0}, {}});
    AddRing(parts, {}, d.holeRadius, -d.rimDepth, d.catchFloorY);
    return ShapeDesc::Compound(std::move(parts));
}

BoardBodies BoardColliders::Build(PhysicsWorld& world, const BoardDesc& d) {
    BoardBodies bodies;
    bodies.error = Check(d);
    if (!bodies.error.empty()) return bodies;

    BodyDesc surface;
    surface.shape = SurfaceShape(d);
    surface.material = d.surfaceMaterial;
    surface.tag = d.surfaceTag;
    bodies.surface = world.CreateBody(surface);

    std::array<ShapeChild, 4> cushions = CushionShapes(d);
    for (std::size_t i = 0; i < cushions.size(); ++i) {
        BodyDesc cushion;
        cushion.shape = cushions[i].shape;
        cushion.position = cushions[i].position;
        cushion.material = d.cushionMaterial;
        cushion.tag = d.cushionTag;
        bodies.cushions[i] = world.CreateBody(cushion);
    }

    ShapeDesc rimShape = RimShape(d), catchShape = CatchShape(d);
    std::array<Vec3, 4> centres = HoleCentres(d);
    for (std::size_t i = 0; i < centres.size(); ++i) {
        BodyDesc rim = surface;
        rim.shape = rimShape;
        rim.position = centres[i];
        bodies.rims[i] = world.CreateBody(rim);

        BodyDesc holder;
        holder.shape = catchShape;
        holder.position = centres[i];
        holder.material = d.catchMaterial;
        holder.tag = d.holeTag;
        bodies.catches[i] = world.CreateBody(holder);
    }
    return bodies;
}
