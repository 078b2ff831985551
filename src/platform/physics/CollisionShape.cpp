#include "platform/physics/CollisionShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/HoledPlaneShape.h"

namespace {

bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Triangles of (almost) no area give Bullet no normal; they are dropped rather than refused,
// since a generated mesh may well contain a few.
bool Degenerate(Vec3 a, Vec3 b, Vec3 c) { return Cross(b - a, c - a).SqrLength() < 1e-14f; }

}  // namespace

ShapeDesc ShapeDesc::Box(Vec3 halfExtents) {
    ShapeDesc d;
    d.kind = ShapeKind::Box;
    d.halfExtents = halfExtents;
    return d;
}

ShapeDesc ShapeDesc::Cylinder(float radius, float halfHeight) {
    ShapeDesc d;
    d.kind = ShapeKind::Cylinder;
    d.radius = radius;
    d.halfHeight = halfHeight;
    return d;
}

ShapeDesc ShapeDesc::Mesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    ShapeDesc d;
    d.kind = ShapeKind::Mesh;
    d.vertices = std::move(vertices);
    d.indices = std::move(indices);
    return d;
}

ShapeDesc ShapeDesc::HoledPlane(Vec2 halfExtents, std::vector<PlaneHole> holes) {
    ShapeDesc d;
    d.kind = ShapeKind::HoledPlane;
    d.planeHalfExtents = halfExtents;
    d.holes = std::move(holes);
    return d;
}

ShapeDesc ShapeDesc::Compound(std::vector<ShapeChild> children) {
    ShapeDesc d;
    d.kind = ShapeKind::Compound;
    d.children = std::move(children);
    return d;
}

CollisionShape::CollisionShape() = default;
CollisionShape::~CollisionShape() = default;

float CollisionShape::MarginFor(float halfSize) { return std::min(0.001f, 0.2f * halfSize); }

Result<std::unique_ptr<CollisionShape>> CollisionShape::Build(const ShapeDesc& desc) {
    auto shape = std::make_unique<CollisionShape>();
    shape->smallestHalfSize_ = std::numeric_limits<float>::max();
    Part root = desc.kind == ShapeKind::Mesh         ? shape->BuildMesh(desc)
                : desc.kind == ShapeKind::Compound   ? shape->BuildCompound(desc)
                : desc.kind == ShapeKind::HoledPlane ? shape->BuildHoledPlane(desc)
                                                     : shape->BuildPart(desc);
    if (!root) return Result<std::unique_ptr<CollisionShape>>::Failure(root.Error());
    shape->root_ = std::move(root).Value();
    if (desc.kind == ShapeKind::HoledPlane)
        shape->planes_.push_back({static_cast<const HoledPlaneShape*>(shape->root_.get()), btTransform::getIdentity()});
    if (shape->plane_ && desc.kind == ShapeKind::Compound) shape->root_->setUserIndex(HoledPlaneShape::kCompoundMarker);
    return shape;
}

CollisionShape::Part CollisionShape::BuildPart(const ShapeDesc& desc) {
    std::unique_ptr<btConvexInternalShape> part;
    float smallest = 0.0f;
    if (desc.kind == ShapeKind::Box) {
        Vec3 h = desc.halfExtents;
        if (!Positive(h.x) || !Positive(h.y) || !Positive(h.z))
            return Part::Failure("box half extents must be positive");
        smallest = std::min({h.x, h.y, h.z});
        part = std::make_unique<btBoxShape>(ToBulletScaled(h));
    } else if (desc.kind == ShapeKind::Cylinder) {
        if (!Positive(desc.radius) || !Positive(desc.halfHeight))
            return Part::Failure("cylinder radius and half height must be positive");
        smallest = std::min(desc.radius, desc.halfHeight);
        part = std::make_unique<btCylinderShape>(
            ToBulletScaled({desc.radius, desc.halfHeight, desc.radius}));
    } else {
        return Part::Failure("only boxes, cylinders and holed planes can be parts of a compound");
    }
    // Both shapes keep their outer size when the margin changes: the margin rounds the edges
    // inwards instead of growing the shape.
    part->setMargin(MarginFor(smallest) * kBulletScale);
    smallestHalfSize_ = std::min(smallestHalfSize_, smallest);
    return part;
}

CollisionShape::Part CollisionShape::BuildMesh(const ShapeDesc& desc) {
    if (desc.indices.empty() || desc.indices.size() % 3 != 0)
        return Part::Failure("mesh needs a non-empty index list, three per triangle");
    for (Vec3 v : desc.vertices) {
        if (!Finite(v)) return Part::Failure("mesh has a non-finite vertex");
    }
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t i = 0; i < desc.indices.size(); i += 3) {
        std::uint32_t ia = desc.indices[i], ib = desc.indices[i + 1], ic = desc.indices[i + 2];
        if (ia >= desc.vertices.size() || ib >= desc.vertices.size() || ic >= desc.vertices.size())
            return Part::Failure("mesh index out of range");
        Vec3 a = desc.vertices[ia], b = desc.vertices[ib], c = desc.vertices[ic];
        if (Degenerate(a, b, c)) continue;
        mesh->addTriangle(ToBulletScaled(a), ToBulletScaled(b), ToBulletScaled(c), false);
    }
    if (mesh->getNumTriangles() == 0) return Part::Failure("mesh has no triangle with an area");
    // Zero margin: a triangle margin would lift the whole surface off its plane, and the convex
    // shape meeting it brings its own.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    shape->setMargin(0.0f);
    mesh_ = std::move(mesh);
    concave_ = true;
    return shape;
}

CollisionShape::Part CollisionShape::BuildHoledPlane(const ShapeDesc& desc) {
    if (!Positive(desc.planeHalfExtents.x) || !Positive(desc.planeHalfExtents.y))
        return Part::Failure("holed plane half extents must be positive");
    std::vector<HoledPlaneShape::Hole> holes;
    for (const PlaneHole& h : desc.holes) {
        if (!std::isfinite(h.centre.x) || !std::isfinite(h.centre.y) || !Positive(h.radius))
            return Part::Failure("plane holes need a finite centre and a positive radius");
        holes.push_back({h.centre.x * kBulletScale, h.centre.y * kBulletScale, h.radius * kBulletScale});
    }
    concave_ = true;
    plane_ = true;
    return std::make_unique<HoledPlaneShape>(desc.planeHalfExtents.x * kBulletScale,
                                             desc.planeHalfExtents.y * kBulletScale, std::move(holes));
}

CollisionShape::Part CollisionShape::BuildCompound(const ShapeDesc& desc) {
    if (desc.children.empty()) return Part::Failure("compound needs at least one child");
    auto compound = std::make_unique<btCompoundShape>(desc.children.size() > 8,
                                                      static_cast<int>(desc.children.size()));
    for (const ShapeChild& child : desc.children) {
        if (!Finite(child.position)) return Part::Failure("compound child has a non-finite position");
        Part built = child.shape.kind == ShapeKind::HoledPlane ? BuildHoledPlane(child.shape) : BuildPart(child.shape);
        if (!built) return built;
        std::unique_ptr<btCollisionShape> part = std::move(built).Value();
        const btTransform local = ToBulletTransform(child.position, child.rotation);
        compound->addChildShape(local, part.get());
        if (child.shape.kind == ShapeKind::HoledPlane) {
            planes_.push_back({static_cast<const HoledPlaneShape*>(part.get()), local});
        } else {
            otherParts_ = true;
        }
        children_.push_back(std::move(part));
    }
    return compound;
}
