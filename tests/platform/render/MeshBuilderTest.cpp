#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/MeshBuilder.h"

namespace {

// Signed volume by the divergence theorem: right only for a closed surface whose triangles all face
// outwards, so it catches holes and flipped triangles at once.
double SignedVolume(const Mesh& m) {
    double v = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        v += Dot(a, Cross(b, c)) / 6.0;
    }
    return v;
}

double Area(const Mesh& m) {
    double s = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        s += Cross(b - a, c - a).Length() * 0.5;
    }
    return s;
}

// Every triangle's winding agrees with the normals of its corners, and normals are unit length.
void ExpectConsistent(const Mesh& m, const std::string& name) {
    ASSERT_TRUE(m.Valid()) << name;
    ASSERT_FALSE(m.Empty()) << name;
    int disagreeing = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        auto i = m.indices[t], j = m.indices[t + 1], k = m.indices[t + 2];
        Vec3 g = Cross(m.positions[j] - m.positions[i], m.positions[k] - m.positions[i]);
        if (Dot(g, m.normals[i] + m.normals[j] + m.normals[k]) <= 0) ++disagreeing;
    }
    EXPECT_EQ(disagreeing, 0) << name << ": triangles facing against their normals";
    for (const Vec3& n : m.normals) ASSERT_NEAR(n.Length(), 1.0f, 1e-4f) << name;
}

bool Covers(const Mesh& m, float x, float z) {
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        auto side = [&](Vec3 p, Vec3 q) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
        float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
    }
    return false;
}

}  // namespace

TEST(MeshBuilder, ClosedShapesFaceOutwardsAndEncloseTheirVolume) {
    const float pi = kPi;
    struct Row {
        const char* name;
        Mesh mesh;
        double volume;
        double tolerance;  // relative: the faceted shapes fall a little short of the smooth ones
        Bounds bounds;
    };
    const float r = 0.0159f, h = 0.0075f;
    Row rows[] = {
        {"box", MeshBuilder::Box({0.2f, 0.1f, 0.4f}), 0.2 * 0.1 * 0.4, 1e-5, {{-0.1f, -0.05f, -0.2f}, {0.1f, 0.05f, 0.2f}}},
        {"sharp cylinder", MeshBuilder::BevelledCylinder(r, h, 0, 64), pi * r * r * h, 0.005, {{-r, -h / 2, -r}, {r, h / 2, r}}},
        // Each rounded rim removes a square-minus-quarter-circle of side b, centroid 0.7766 b outside the
        // arc centre, swept around the axis (Pappus).
        {"bevelled piece", MeshBuilder::BevelledCylinder(r, h, 0.002f, 64, 6),
         pi * r * r * h - 2 * 2 * pi * (r - 0.002 + 0.7766 * 0.002) * (1 - pi / 4) * 0.002 * 0.002, 0.005,
         {{-r, -h / 2, -r}, {r, h / 2, r}}},
        {"capsule", MeshBuilder::Capsule(0.01f, 0.05f, 48, 12), pi * 1e-4 * 0.05 + 4.0 / 3 * pi * 1e-6, 0.01,
         {{-0.01f, -0.035f, -0.01f}, {0.01f, 0.035f, 0.01f}}},
        // The inner box grown by a sphere of radius r: faces, quarter-cylinder edges, eighth-sphere corners.
        {"rounded box", MeshBuilder::RoundedBox({0.04f, 0.02f, 0.08f}, 0.005f, 6),
         0.03 * 0.01 * 0.07 + 2 * 0.005 * (0.03 * 0.01 + 0.01 * 0.07 + 0.03 * 0.07) +
             pi * 0.005 * 0.005 * (0.03 + 0.01 + 0.07) + 4.0 / 3 * pi * 1.25e-7,
         0.01, {{-0.02f, -0.01f, -0.04f}, {0.02f, 0.01f, 0.04f}}},
        {"torus", MeshBuilder::Torus(0.05f, 0.01f, 360, 96, 32), 2 * pi * pi * 0.05 * 1e-4, 0.01,
         {{-0.06f, -0.01f, -0.06f}, {0.06f, 0.01f, 0.06f}}},
    };
    for (Row& row : rows) {
        ExpectConsistent(row.mesh, row.name);
        EXPECT_NEAR(SignedVolume(row.mesh), row.volume, row.volume * row.tolerance) << row.name;
        Bounds b = row.mesh.LocalBounds();
        for (auto [got, want] : {std::pair{b.min, row.bounds.min}, std::pair{b.max, row.bounds.max}}) {
            EXPECT_NEAR(got.x, want.x, 1e-4f) << row.name;
            EXPECT_NEAR(got.y, want.y, 1e-4f) << row.name;
            EXPECT_NEAR(got.z, want.z, 1e-4f) << row.name;
        }
    }
}

TEST(MeshBuilder, CornerHoledSquareIsFlatUpFacingAndOpenAtTheFourHoles) {
    const float half = 0.40f, hole = 0.369f, radius = 0.0225f;
    Mesh top = MeshBuilder::CornerHoledSquare(half, hole, radius, 0.37f);
    ExpectConsistent(top, "corner-holed square");
    for (const Vec3& p : top.positions) ASSERT_EQ(p.y, 0.0f);
    for (const Vec3& n : top.normals) ASSERT_EQ(n.y, 1.0f);
    // The faceted holes are a little smaller than the circles, so the area falls a hair over.
    EXPECT_NEAR(Area(top), 4 * half * half - 4 * kPi * radius * radius, 4 * kPi * radius * radius * 0.01);
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            EXPECT_FALSE(Covers(top, sx * hole, sz * hole)) << "hole " << sx << "," << sz;
            EXPECT_FALSE(Covers(top, sx * (hole - radius * 0.95f), sz * hole)) << "inside the rim";
            EXPECT_TRUE(Covers(top, sx * (hole - radius * 1.1f), sz * hole)) << "just outside the rim";
        }
    EXPECT_TRUE(Covers(top, 0, 0));
    // UVs map the playing area [-0.37, 0.37] onto 0..1.
    for (std::size_t i = 0; i < top.VertexCount(); ++i) {
        EXPECT_NEAR(top.uvs[i].x, (top.positions[i].x + 0.37f) / 0.74f, 1e-5f);
        EXPECT_NEAR(top.uvs[i].y, (top.positions[i].z + 0.37f) / 0.74f, 1e-5f);
    }
}

TEST(MeshBuilder, OpenShellsFaceTheWayTheirNamesSay) {
    Mesh frame = MeshBuilder::Frame(0.37f, 0.43f, -0.03f, 0.02f);
    ExpectConsistent(frame, "frame");
    // Top ring plus inner and outer walls.
    double wall = 0.05;
    EXPECT_NEAR(Area(frame), 4 * (0.43 * 0.43 - 0.37 * 0.37) + 8 * 0.37 * wall + 8 * 0.43 * wall, 1e-5);
    Mesh rounded = MeshBuilder::Frame(0.37f, 0.43f, -0.03f, 0.02f, 0.006f);
    ExpectConsistent(rounded, "frame with rounded edges");
    EXPECT_NEAR(rounded.LocalBounds().max.y, 0.02f, 1e-6f);
    EXPECT_NEAR(rounded.LocalBounds().max.x, 0.43f, 1e-6f);
    // Each rounded edge trades 2b of flat section for a quarter circle, all along the side; the
    // inner edge runs about 2 x 0.372 per side, the outer 2 x 0.428.
    double lost = 4 * (2 - kPi / 2) * 0.006 * (2 * 0.372 + 2 * 0.428);
    EXPECT_NEAR(Area(frame) - Area(rounded), lost, lost * 0.05);
    Mesh pocket = MeshBuilder::TubeSegment(0.0225f, -0.05f, 0.0f, 0, 360, true);
    ExpectConsistent(pocket, "pocket");
    for (std::size_t i = 0; i < pocket.VertexCount(); ++i) {
        Vec3 radial{pocket.positions[i].x, 0, pocket.positions[i].z};
        ASSERT_LT(Dot(pocket.normals[i], radial), 0) << "an inward tube faces its axis";
    }
    Mesh arc = MeshBuilder::TubeSegment(0.02f, 0, 0.01f, 0, 90, false, 8);
    ExpectConsistent(arc, "outward arc");
    EXPECT_NEAR(Area(arc), 0.25 * 2 * kPi * 0.02 * 0.01, 1e-6);
    Mesh disc = MeshBuilder::Disc(0.03f);
    ExpectConsistent(disc, "disc");
    for (const Vec3& n : disc.normals) ASSERT_EQ(n.y, 1.0f);
}

TEST(Mesh, AppendKeepsFacesOutwardThroughAMirror) {
    Mesh m;
    m.Append(MeshBuilder::Box({1, 1, 1}), Mat4::Scaling({-2, 1, 1}));
    ExpectConsistent(m, "mirrored box");
    EXPECT_NEAR(SignedVolume(m), 2.0, 1e-5);
    Mesh bad = MeshBuilder::Box({1, 1, 1});
    bad.indices.push_back(999);
    EXPECT_FALSE(bad.Valid());
}
