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

std::unique_ptr<CollisionShape> CollisionShape::Build(const ShapeDesc& desc, std::string& error) {
    auto shape = std::make_unique<CollisionShape>();
    shape->smallestHalfSize_ = std::numeric_limits<float>::max();
    if (desc.kind == ShapeKind::Mesh) {
        shape->root_ = shape->BuildMesh(desc, error);
    } else if (desc.kind == ShapeKind::Compound) {
        shape->root_ = shape->BuildCompound(desc, error);
    } else if (desc.kind == ShapeKind::HoledPlane) {
        shape->root_ = shape->BuildHoledPlane(desc, error);
        if (shape->root_) {
            shape->planes_.push_back({static_cast<const HoledPlaneShape*>(shape->root_.get()), btTransform::getIdentity()});
        }
    } else {
        shape->root_ = shape->BuildPart(desc, error);
    }
    if (!shape->root_) return nullptr;
    if (shape->plane_ && desc.kind == ShapeKind::Compound) shape->root_->setUserIndex(HoledPlaneShape::kCompoundMarker);
    return shape;
}

std::unique_ptr<btCollisionShape> CollisionShape::BuildPart(const ShapeDesc& desc, std::string& error) {
    std::unique_ptr<btConvexInternalShape> part;
    float smallest = 0.0f;
    if (desc.kind == ShapeKind::Box) {
        Vec3 h = desc.halfExtents;
        if (!Positive(h.x) || !Positive(h.y) || !Positive(h.z)) {
            error = "box half extents must be positive";
            return nullptr;
        }
        smallest = std::min({h.x, h.y, h.z});
        part = std::make_unique<btBoxShape>(ToBulletScaled(h));
    } else if (desc.kind == ShapeKind::Cylinder) {
        if (!Positive(desc.radius) || !Positive(desc.halfHeight)) {
            error = "cylinder radius and half height must be positive";
            return nullptr;
        }
        smallest = std::min(desc.radius, desc.halfHeight);
        part = std::make_unique<btCylinderShape>(
            ToBulletScaled({desc.radius, desc.halfHeight, desc.radius}));
    } else {
        error = "only boxes, cylinders and holed planes can be parts of a compound";
        return nullptr;
    }
    // Both shapes keep their outer size when the margin changes: the margin rounds the edges
    // inwards instead of growing the shape.
    part->setMargin(MarginFor(smallest) * kBulletScale);
    smallestHalfSize_ = std::min(smallestHalfSize_, smallest);
    return part;
}

std::unique_ptr<btCollisionShape> CollisionShape::BuildMesh(const ShapeDesc& desc, std::string& error) {
    if (desc.indices.empty() || desc.indices.size() % 3 != 0) {
        error = "mesh needs a non-empty index list, three per triangle";
        return nullptr;
    }
    for (Vec3 v : desc.vertices) {
        if (!Finite(v)) {
            error = "mesh has a non-finite vertex";
            return nullptr;
        }
    }
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t i = 0; i < desc.indices.size(); i += 3) {
        std::uint32_t ia = desc.indices[i], ib = desc.indices[i + 1], ic = desc.indices[i + 2];
        if (ia >= desc.vertices.size() || ib >= desc.vertices.size() || ic >= desc.vertices.size()) {
            error = "mesh index out of range";
            return nullptr;
        }
        Vec3 a = desc.vertices[ia], b = desc.vertices[ib], c = desc.vertices[ic];
        if (Degenerate(a, b, c)) continue;
        mesh->addTriangle(ToBulletScaled(a), ToBulletScaled(b), ToBulletScaled(c), false);
    }
    if (mesh->getNumTriangles() == 0) {
        error = "mesh has no triangle with an area";
        return nullptr;
    }
    // Zero margin: a triangle margin would lift the whole surface off its plane, and the convex
    // shape meeting it brings its own.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    shape->setMargin(0.0f);
    mesh_ = std::move(mesh);
    concave_ = true;
    return shape;
}

std::unique_ptr<btCollisionShape> CollisionShape::BuildHoledPlane(const ShapeDesc& desc, std::string& error) {
    if (!Positive(desc.planeHalfExtents.x) || !Positive(desc.planeHalfExtents.y)) {
        error = "holed plane half extents must be positive";
        return nullptr;
    }
    std::vector<HoledPlaneShape::Hole> holes;
    for (const PlaneHole& h : desc.holes) {
        if (!std::isfinite(h.centre.x) || !std::isfinite(h.centre.y) || !Positive(h.radius)) {
            error = "plane holes need a finite centre and a positive radius";
            return nullptr;
        }
        holes.push_back({h.centre.x * kBulletScale, h.centre.y * kBulletScale, h.radius * kBulletScale});
    }
    concave_ = true;
    plane_ = true;
    return std::make_unique<HoledPlaneShape>(desc.planeHalfExtents.x * kBulletScale,
                                             desc.planeHalfExtents.y * kBulletScale, std::move(holes));
}

std::unique_ptr<btCollisionShape> CollisionShape::BuildCompound(const ShapeDesc& desc, std::string& error) {
    if (desc.children.empty()) {
        error = "compound needs at least one child";
        return nullptr;
    }
    auto compound = std::make_unique<btCompoundShape>(desc.children.size() > 8,
                                                      static_cast<int>(desc.children.size()));
    for (const ShapeChild& child : desc.children) {
        if (!Finite(child.position)) {
            error = "compound child has a non-finite position";
            return nullptr;
        }
        auto part = child.shape.kind == ShapeKind::HoledPlane ? BuildHoledPlane(child.shape, error)
                                                              : BuildPart(child.shape, error);
        if (!part) return nullptr;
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
