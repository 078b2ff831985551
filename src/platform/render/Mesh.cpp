#include "platform/render/Mesh.h"

#include <cmath>

#include "platform/render/CameraMath.h"

bool Mesh::Valid() const {
    if (normals.size() != positions.size() || uvs.size() != positions.size()) return false;
    if (indices.size() % 3 != 0) return false;
    for (std::uint32_t i : indices)
        if (i >= positions.size()) return false;
    return true;
}

std::uint32_t Mesh::AddVertex(Vec3 position, Vec3 normal, Vec2 uv) {
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

void Mesh::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    indices.insert(indices.end(), {a, b, c, a, c, d});
}

void Mesh::Append(const Mesh& other, const Mat4& transform) {
    // Normals go through the inverse transpose so that non-uniform scale keeps them perpendicular.
    Mat4 inv = transform.InverseAffine();
    auto base = static_cast<std::uint32_t>(positions.size());
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        Vec3 n = other.normals[i];
        Vec3 tn{inv.m[0][0] * n.x + inv.m[0][1] * n.y + inv.m[0][2] * n.z,
                inv.m[1][0] * n.x + inv.m[1][1] * n.y + inv.m[1][2] * n.z,
                inv.m[2][0] * n.x + inv.m[2][1] * n.y + inv.m[2][2] * n.z};
        AddVertex(transform.TransformPoint(other.positions[i]), tn.Normalized(), other.uvs[i]);
    }
    // A mirroring transform turns triangles inside out; swapping two corners keeps the front side.
    float det = inv.m[0][0] * (inv.m[1][1] * inv.m[2][2] - inv.m[2][1] * inv.m[1][2]) -
                inv.m[1][0] * (inv.m[0][1] * inv.m[2][2] - inv.m[2][1] * inv.m[0][2]) +
                inv.m[2][0] * (inv.m[0][1] * inv.m[1][2] - inv.m[1][1] * inv.m[0][2]);
    bool mirrored = det < 0;
    for (std::size_t t = 0; t + 2 < other.indices.size(); t += 3) {
        std::uint32_t a = base + other.indices[t], b = base + other.indices[t + 1], c = base + other.indices[t + 2];
        if (mirrored) AddTriangle(a, c, b);
        else AddTriangle(a, b, c);
    }
}

Bounds Mesh::LocalBounds() const {
    if (positions.empty()) return {};
    Bounds b{positions[0], positions[0]};
    for (const Vec3& p : positions) b = CameraMath::Encapsulate(b, Bounds{p, p});
    return b;
}
