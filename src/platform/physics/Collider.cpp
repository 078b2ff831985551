#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Mesh.h"

void Collider::OnEnable() { PhysicsSystem::Of(app()).Add(this); }
void Collider::OnDisable() { PhysicsSystem::Of(app()).Remove(this); }

ShapeDesc BoxCollider::Shape(Vec3 scale) const {
    return ShapeDesc::Box({std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                           std::fabs(size.z * scale.z) * 0.5f});
}

ShapeDesc CylinderCollider::Shape(Vec3 scale) const {
    // A cylinder stays round: the larger horizontal scale sets its radius.
    float s = std::fmax(std::fabs(scale.x), std::fabs(scale.z));
    return ShapeDesc::Cylinder(radius * s, height * std::fabs(scale.y) * 0.5f);
}

ShapeDesc MeshCollider::Shape(Vec3 scale) const {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    if (mesh) {
        vertices.reserve(mesh->positions.size());
        for (Vec3 p : mesh->positions) vertices.push_back(Scale(p, scale));
        indices = mesh->indices;
    }
    return ShapeDesc::Mesh(std::move(vertices), std::move(indices));
}

namespace {

ShapeDesc Scaled(const ShapeDesc& in, Vec3 scale) {
    ShapeDesc out = in;
    switch (in.kind) {
        case ShapeKind::Box:
            out.halfExtents = {std::fabs(in.halfExtents.x * scale.x), std::fabs(in.halfExtents.y * scale.y),
                               std::fabs(in.halfExtents.z * scale.z)};
            break;
        case ShapeKind::Cylinder:
            out.radius = in.radius * std::fmax(std::fabs(scale.x), std::fabs(scale.z));
            out.halfHeight = in.halfHeight * std::fabs(scale.y);
            break;
        case ShapeKind::Mesh:
            for (Vec3& v : out.vertices) v = Scale(v, scale);
            break;
        case ShapeKind::HoledPlane:
            // Stretched in the plane only; a round hole stays round under the larger scale.
            out.planeHalfExtents = {in.planeHalfExtents.x * std::fabs(scale.x), in.planeHalfExtents.y * std::fabs(scale.z)};
            for (PlaneHole& h : out.holes) {
                h.centre = {h.centre.x * scale.x, h.centre.y * scale.z};
                h.radius *= std::fmax(std::fabs(scale.x), std::fabs(scale.z));
            }
            break;
        case ShapeKind::Compound:
            for (ShapeChild& c : out.children) {
                c.shape = Scaled(c.shape, scale);
                c.position = Scale(c.position, scale);
            }
            break;
    }
    return out;
}

}  // namespace

ShapeDesc ShapeCollider::Shape(Vec3 scale) const {
    if (scale == Vec3{1, 1, 1}) return shape;
    return Scaled(shape, scale);
}
