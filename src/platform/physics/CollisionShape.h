#pragma once
// Owns the Bullet shapes built from one ShapeDesc: the root shape, the children of a compound and
// the triangle storage of a mesh, which Bullet only points at and which must outlive the body.
#include <memory>
#include <string>
#include <vector>

#include <LinearMath/btTransform.h>

#include "platform/core/Result.h"
#include "platform/physics/PhysicsTypes.h"

class btCollisionShape;
class btTriangleMesh;
class HoledPlaneShape;

class CollisionShape {
public:
    // Fails when the description cannot make a shape (non-positive or non-finite sizes, indices out
    // of range, a mesh inside a compound...).
    static Result<std::unique_ptr<CollisionShape>> Build(const ShapeDesc& desc);

    CollisionShape();
    ~CollisionShape();
    CollisionShape(const CollisionShape&) = delete;
    CollisionShape& operator=(const CollisionShape&) = delete;

    btCollisionShape* Get() const { return root_.get(); }
    // A triangle mesh or a plane, which cannot move under forces.
    bool IsConcave() const { return concave_; }
    bool IsPlane() const { return plane_; }
    // The holed planes of the shape (itself, or children of a compound) and where each lies in it.
    struct PlanePart {
        const HoledPlaneShape* plane;
        btTransform local;
    };
    const std::vector<PlanePart>& Planes() const { return planes_; }
    // A compound of holed planes that also holds other parts.
    bool HasOtherParts() const { return otherParts_; }
    // The smallest half-size of the shape's convex parts, world units (sizes CCD for the body).
    float SmallestHalfSize() const { return smallestHalfSize_; }

    // Collision margin of a convex shape whose smallest half-size is `halfSize` (world units).
    // Bullet rounds every convex shape by its margin; its default of 0.04 m is larger than a whole
    // piece, so the margin follows the shape: a fifth of the thinnest half-size, at most 1 mm.
    static float MarginFor(float halfSize);

private:
    using Part = Result<std::unique_ptr<btCollisionShape>>;
    Part BuildPart(const ShapeDesc& desc);
    Part BuildMesh(const ShapeDesc& desc);
    Part BuildCompound(const ShapeDesc& desc);
    Part BuildHoledPlane(const ShapeDesc& desc);

    std::unique_ptr<btCollisionShape> root_;
    std::vector<std::unique_ptr<btCollisionShape>> children_;
    std::unique_ptr<btTriangleMesh> mesh_;
    std::vector<PlanePart> planes_;
    bool otherParts_ = false;
    bool concave_ = false;
    bool plane_ = false;
    float smallestHalfSize_ = 0.0f;
};
