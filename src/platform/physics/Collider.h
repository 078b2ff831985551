#pragma once
// Collision shapes as components. A collider belongs to the nearest Rigidbody on its object or
// above it; a collider with no Rigidbody above it is static scenery. A collider's size follows its
// object's scale, and changing its transform (a body that shrinks its collider for a while, say)
// reshapes the body at the next physics step.
//
// The tag a contact reports for a body is the tag of the object carrying its first collider, so a
// root tagged for the game's searches can carry a collider child tagged for its contacts.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

class Mesh;

class Collider : public Component {
public:
    Vec3 center{};
    bool isTrigger = false;
    PhysicsMaterial material;

    void OnEnable() override;
    void OnDisable() override;

    // The shape in this collider's own frame, sized by `scale` (its lossy scale relative to the body).
    virtual ShapeDesc Shape(Vec3 scale) const = 0;

    // Call after changing a size field (size, radius, height, mesh, shape) of a live collider, so
    // that the body is reshaped at the next step. Transform changes are noticed without it.
    void SizeChanged() { ++sizeVersion_; }
    unsigned SizeVersion() const { return sizeVersion_; }

private:
    unsigned sizeVersion_ = 0;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    ShapeDesc Shape(Vec3 scale) const override;
};

// Stands along local y, as a carrom piece lies flat.
class CylinderCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 1.0f;
    ShapeDesc Shape(Vec3 scale) const override;
};

// Any shape description in the collider's frame, scaled by the object's scale (the board's parts,
// whose shapes come ready-made).
class ShapeCollider : public Collider {
public:
    ShapeDesc shape;
    ShapeDesc Shape(Vec3 scale) const override;
};

// Static triangle mesh (the board's playing surface with its holes).
class MeshCollider : public Collider {
public:
    std::shared_ptr<const Mesh> mesh;
    ShapeDesc Shape(Vec3 scale) const override;
};
