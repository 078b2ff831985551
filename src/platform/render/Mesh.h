#pragma once
// CPU-side triangle mesh: what MeshBuilder produces and GpuMesh uploads. Also the source of a
// renderer's local bounds, which visibility needs in headless runs where nothing is uploaded.
//
// Winding: a triangle's front side is the one its normal points to, with (b - a) x (c - a)
// along that normal (counter-clockwise seen from the front in right-handed terms).
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

class Mesh {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // one per position, unit length
    std::vector<Vec2> uvs;      // one per position
    std::vector<std::uint32_t> indices;  // triangle list

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    bool Empty() const { return indices.empty(); }

    // Attribute arrays of equal length and every index in range.
    bool Valid() const;

    // Adds a vertex and returns its index.
    std::uint32_t AddVertex(Vec3 position, Vec3 normal, Vec2 uv);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Two triangles a-b-c and a-c-d.
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    // Appends `other` moved by `transform` (normals by its inverse transpose).
    void Append(const Mesh& other, const Mat4& transform = Mat4::Identity());

    // Box around every position; a zero box at the origin for an empty mesh.
    Bounds LocalBounds() const;
};
