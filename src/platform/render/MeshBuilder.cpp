#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace {

// Emits a triangle turned so that its front side faces `facing`; slivers of no area are dropped.
void AddTriangleFacing(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 facing) {
    Vec3 g = Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (g.SqrLength() < 1e-24f) return;
    if (Dot(g, facing) < 0) std::swap(b, c);
    m.AddTriangle(a, b, c);
}

void AddQuadFacing(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 facing) {
    AddTriangleFacing(m, a, b, c, facing);
    AddTriangleFacing(m, a, c, d, facing);
}

Vec3 AverageNormal(const Mesh& m, std::initializer_list<std::uint32_t> ids) {
    Vec3 s;
    for (auto i : ids) s += m.normals[i];
    return s;
}

void AddQuadFacingNormals(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddQuadFacing(m, a, b, c, d, AverageNormal(m, {a, b, c, d}));
}

// One point of a profile turned around the y axis; `normal` is (radial, y).
struct ProfilePoint {
    float radius;
    float y;
    Vec2 normal;
    float v;  // texture coordinate along the profile for cylindrical mapping
};

enum class LatheUv { kPlanarTop, kCylindrical };

Mesh Lathe(const std::vector<ProfilePoint>& profile, int segments, LatheUv uvMode, float planarRadius) {
    Mesh m;
    segments = std::max(segments, 3);
    const int ring = segments + 1;  // the seam is doubled so cylindrical UVs can wrap
    for (const ProfilePoint& p : profile)
        for (int j = 0; j <= segments; ++j) {
            float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            float c = std::cos(phi), s = std::sin(phi);
            Vec3 pos{p.radius * c, p.y, p.radius * s};
            Vec3 n = Vec3{p.normal.x * c, p.normal.y, p.normal.x * s}.Normalized();
            Vec2 uv = uvMode == LatheUv::kPlanarTop
                          ? Vec2{0.5f + pos.x / (2.0f * planarRadius), 0.5f + pos.z / (2.0f * planarRadius)}
                          : Vec2{static_cast<float>(j) / static_cast<float>(segments), p.v};
            m.AddVertex(pos, n, uv);
        }
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const ProfilePoint &p0 = profile[i], &p1 = profile[i + 1];
        // Coincident points with different normals make a hard edge: nothing to fill between them.
        if (std::fabs(p0.radius - p1.radius) < 1e-9f && std::fabs(p0.y - p1.y) < 1e-9f) continue;
        for (int j = 0; j < segments; ++j) {
            auto a = static_cast<std::uint32_t>(i * ring + j);
            auto b = static_cast<std::uint32_t>((i + 1) * ring + j);
            // Profile upwards times angle onwards points outwards, so this order faces out.
            if (p0.radius < 1e-9f) m.AddTriangle(a, b, b + 1);
            else if (p1.radius < 1e-9f) m.AddTriangle(a, b, a + 1);
            else m.AddQuad(a, b, b + 1, a + 1);
        }
    }
    return m;
}

// Quarter-circle profile points around (cr, cy), angles in degrees, first point excluded.
void AddArc(std::vector<ProfilePoint>& out, float cr, float cy, float radius, float fromDeg, float toDeg,
            int steps) {
    for (int k = 1; k <= steps; ++k) {
        float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(k) / static_cast<float>(steps)) * kDeg2Rad;
        out.push_back({cr + radius * std::cos(a), cy + radius * std::sin(a), {std::cos(a), std::sin(a)}, 0});
    }
}

void PlanarUvs(Mesh& m, float uvHalfSize) {
    for (std::size_t i = 0; i < m.positions.size(); ++i)
        m.uvs[i] = {(m.positions[i].x + uvHalfSize) / (2.0f * uvHalfSize),
                    (m.positions[i].z + uvHalfSize) / (2.0f * uvHalfSize)};
}

// The four copies of a quadrant built for +x, +z, mirrored into the other three.
Mesh MirrorQuadrants(const Mesh& q) {
    Mesh m;
    m.Append(q);
    m.Append(q, Mat4::Scaling({-1, 1, 1}));
    m.Append(q, Mat4::Scaling({1, 1, -1}));
    m.Append(q, Mat4::Scaling({-1, 1, -1}));
    return m;
}

// Distance from `o` along `dir` to the boundary of the square [0, h]^2 that contains `o`.
float DistanceToSquareEdge(Vec2 o, Vec2 dir, float h) {
    float t = 1e30f;
    if (dir.x > 1e-9f) t = std::min(t, (h - o.x) / dir.x);
    if (dir.x < -1e-9f) t = std::min(t, -o.x / dir.x);
    if (dir.y > 1e-9f) t = std::min(t, (h - o.y) / dir.y);
    if (dir.y < -1e-9f) t = std::min(t, -o.y / dir.y);
    return t;
}

// Axis samples for a rounded box: flat between the rounded bands, denser across them.
std::vector<float> RoundedAxis(float half, float radius, int steps) {
    if (radius <= 0) return {-half, half};
    float inner = half - radius;
    std::vector<float> c;
    for (int k = 0; k <= steps; ++k) c.push_back(-inner - radius * std::cos(0.5f * kPi * k / steps));
    for (int k = 0; k <= steps; ++k) c.push_back(inner + radius * std::sin(0.5f * kPi * k / steps));
    return c;
}

float Component(Vec3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

}  // namespace

namespace MeshBuilder {

Mesh Box(Vec3 size) {
    Mesh m;
    Vec3 h = size * 0.5f;
    struct Face {
        Vec3 n, u, v;
    };
    // u x v = n for every face, so the corner order a, b, c, d below faces outwards.
    const Face faces[] = {{{1, 0, 0}, {0, h.y, 0}, {0, 0, h.z}},  {{-1, 0, 0}, {0, 0, h.z}, {0, h.y, 0}},
                          {{0, 1, 0}, {0, 0, h.z}, {h.x, 0, 0}},  {{0, -1, 0}, {h.x, 0, 0}, {0, 0, h.z}},
                          {{0, 0, 1}, {h.x, 0, 0}, {0, h.y, 0}},  {{0, 0, -1}, {0, h.y, 0}, {h.x, 0, 0}}};
    for (const Face& f : faces) {
        Vec3 c = Scale(f.n, h);
        auto a = m.AddVertex(c - f.u - f.v, f.n, {0, 0});
        auto b = m.AddVertex(c + f.u - f.v, f.n, {1, 0});
        auto cc = m.AddVertex(c + f.u + f.v, f.n, {1, 1});
        auto d = m.AddVertex(c - f.u + f.v, f.n, {0, 1});
        m.AddQuad(a, b, cc, d);
    }
    return m;
}

Mesh BevelledCylinder(float radius, float height, float bevel, int segments, int bevelSteps) {
    float h2 = height * 0.5f;
    float b = std::clamp(bevel, 0.0f, std::min(radius, h2));
    std::vector<ProfilePoint> p;
    p.push_back({0, -h2, {0, -1}, 0});
    if (b > 0 && bevelSteps > 0) {
        p.push_back({radius - b, -h2, {0, -1}, 0});
        AddArc(p, radius - b, -h2 + b, b, -90, 0, bevelSteps);
        p.push_back({radius, h2 - b, {1, 0}, 0});
        AddArc(p, radius - b, h2 - b, b, 0, 90, bevelSteps);
    } else {
        p.push_back({radius, -h2, {0, -1}, 0});
        p.push_back({radius, -h2, {1, 0}, 0});
        p.push_back({radius, h2, {1, 0}, 0});
        p.push_back({radius, h2, {0, 1}, 0});
    }
    p.push_back({0, h2, {0, 1}, 0});
    return Lathe(p, segments, LatheUv::kPlanarTop, radius);
}

Mesh Disc(float radius, int segments) {
    Mesh m;
    segments = std::max(segments, 3);
    auto centre = m.AddVertex({0, 0, 0}, {0, 1, 0}, {0.5f, 0.5f});
    for (int j = 0; j <= segments; ++j) {
        float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        float c = std::cos(phi), s = std::sin(phi);
        m.AddVertex({radius * c, 0, radius * s}, {0, 1, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int j = 0; j < segments; ++j)
        AddTriangleFacing(m, centre, static_cast<std::uint32_t>(j + 1), static_cast<std::uint32_t>(j + 2),
                          {0, 1, 0});
    return m;
}

Mesh CornerHoledSquare(float halfSize, float holeOffset, float holeRadius, float uvHalfSize, int holeSegments) {
    // Each quadrant is a square with one hole; seen from the hole's centre every ray leaves the
    // square exactly once, so the surface is a single band from the hole's rim to the square's edge.
    Vec2 o{holeOffset, holeOffset};
    // The square's corners must be vertices or its straight edges would be cut short; an even step
    // that falls on a corner gives way to it.
    std::vector<float> angles;
    const Vec2 corners[] = {{0, 0}, {halfSize, 0}, {halfSize, halfSize}, {0, halfSize}};
    for (Vec2 c : corners) {
        float a = std::atan2(c.y - o.y, c.x - o.x);
        angles.push_back(a < 0 ? a + 2.0f * kPi : a);
    }
    holeSegments = std::max(holeSegments, 8);
    for (int k = 0; k < holeSegments; ++k) {
        float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(holeSegments);
        bool nearCorner = false;
        for (int c = 0; c < 4; ++c) nearCorner |= std::fabs(a - angles[c]) < 1e-3f;
        if (!nearCorner) angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());

    Mesh q;
    const Vec3 up{0, 1, 0};
    for (float a : angles) {
        Vec2 dir{std::cos(a), std::sin(a)};
        float t = DistanceToSquareEdge(o, dir, halfSize);
        // Exactly on the edge, so the mirrored quadrants meet without a crack.
        auto snap = [&](float v) { return std::fabs(v) < 1e-5f ? 0.0f : (std::fabs(v - halfSize) < 1e-5f ? halfSize : v); };
        q.AddVertex({o.x + dir.x * holeRadius, 0, o.y + dir.y * holeRadius}, up, {});
        q.AddVertex({snap(o.x + dir.x * t), 0, snap(o.y + dir.y * t)}, up, {});
    }
    auto n = static_cast<std::uint32_t>(angles.size());
    for (std::uint32_t k = 0; k < n; ++k) {
        std::uint32_t next = (k + 1) % n;
        AddQuadFacing(q, 2 * k, 2 * k + 1, 2 * next + 1, 2 * next, up);
    }
    Mesh m = MirrorQuadrants(q);
    PlanarUvs(m, uvHalfSize);
    return m;
}

Mesh Frame(float innerHalf, float outerHalf, float bottom, float top, float bevel, int bevelSteps) {
    // The cross-section of the +x side as (distance from the centre, height) with its normals, from
    // the inner foot over the top to the outer foot. Swept along the side between the diagonals,
    // each strip at distance d spans z in [-d, d], which mitres the corners exactly.
    const float a = innerHalf, A = outerHalf;
    const float b = std::clamp(bevel, 0.0f, std::min((A - a) * 0.5f, top - bottom));
    std::vector<ProfilePoint> p;  // radius = distance, normal = (outwards, up)
    p.push_back({a, bottom, {-1, 0}, 0});
    if (b > 0 && bevelSteps > 0) {
        p.push_back({a, top - b, {-1, 0}, 0});
        AddArc(p, a + b, top - b, b, 180, 90, bevelSteps);
        p.push_back({A - b, top, {0, 1}, 0});
        AddArc(p, A - b, top - b, b, 90, 0, bevelSteps);
    } else {
        p.push_back({a, top, {-1, 0}, 0});
        p.push_back({a, top, {0, 1}, 0});
        p.push_back({A, top, {0, 1}, 0});
        p.push_back({A, top, {1, 0}, 0});
    }
    p.push_back({A, bottom, {1, 0}, 0});
    Mesh side;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const ProfilePoint &p0 = p[i], &p1 = p[i + 1];
        if (std::fabs(p0.radius - p1.radius) < 1e-9f && std::fabs(p0.y - p1.y) < 1e-9f) continue;
        Vec3 n0 = Vec3{p0.normal.x, p0.normal.y, 0}.Normalized(), n1 = Vec3{p1.normal.x, p1.normal.y, 0}.Normalized();
        auto v0 = side.AddVertex({p0.radius, p0.y, -p0.radius}, n0, {});
        auto v1 = side.AddVertex({p0.radius, p0.y, p0.radius}, n0, {});
        auto v2 = side.AddVertex({p1.radius, p1.y, p1.radius}, n1, {});
        auto v3 = side.AddVertex({p1.radius, p1.y, -p1.radius}, n1, {});
        AddQuadFacingNormals(side, v0, v1, v2, v3);
    }
    Mesh m;
    for (int k = 0; k < 4; ++k) m.Append(side, Mat4::Rotation(Quat::AngleAxis(90.0f * k, Vec3::Up())));
    PlanarUvs(m, outerHalf);
    return m;
}

Mesh TubeSegment(float radius, float y0, float y1, float angle0Degrees, float angle1Degrees, bool inward,
                 int segments) {
    Mesh m;
    segments = std::max(segments, 1);
    for (int j = 0; j <= segments; ++j) {
        float f = static_cast<float>(j) / static_cast<float>(segments);
        float a = (angle0Degrees + (angle1Degrees - angle0Degrees) * f) * kDeg2Rad;
        Vec3 radial{std::cos(a), 0, std::sin(a)};
        Vec3 n = inward ? -radial : radial;
        m.AddVertex({radius * radial.x, y0, radius * radial.z}, n, {f, 0});
        m.AddVertex({radius * radial.x, y1, radius * radial.z}, n, {f, 1});
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j)
        AddQuadFacingNormals(m, 2 * j, 2 * j + 1, 2 * j + 3, 2 * j + 2);
    return m;
}

Mesh Torus(float majorRadius, float minorRadius, float sweepDegrees, int majorSegments, int minorSegments) {
    Mesh m;
    majorSegments = std::max(majorSegments, 3);
    minorSegments = std::max(minorSegments, 3);
    for (int i = 0; i <= majorSegments; ++i) {
        float fi = static_cast<float>(i) / static_cast<float>(majorSegments);
        float phi = sweepDegrees * kDeg2Rad * fi;
        Vec3 radial{std::cos(phi), 0, std::sin(phi)};
        for (int j = 0; j <= minorSegments; ++j) {
            float fj = static_cast<float>(j) / static_cast<float>(minorSegments);
            float th = 2.0f * kPi * fj;
            Vec3 n = radial * std::cos(th) + Vec3::Up() * std::sin(th);
            m.AddVertex(radial * majorRadius + n * minorRadius, n, {fi, fj});
        }
    }
    const auto ring = static_cast<std::uint32_t>(minorSegments + 1);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(majorSegments); ++i)
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(minorSegments); ++j) {
            std::uint32_t a = i * ring + j;
            AddQuadFacingNormals(m, a, a + ring, a + ring + 1, a + 1);
        }
    return m;
}

Mesh Capsule(float radius, float length, int segments, int capRings) {
    float h2 = std::max(length, 0.0f) * 0.5f;
    capRings = std::max(capRings, 1);
    std::vector<ProfilePoint> p;
    p.push_back({0, -h2 - radius, {0, -1}, 0});
    AddArc(p, 0, -h2, radius, -90, 0, capRings);
    if (h2 > 0) p.push_back({radius, h2, {1, 0}, 0});
    AddArc(p, 0, h2, radius, 0, 90, capRings);
    p.back().radius = 0;  // the pole exactly on the axis, so the cap closes with a fan
    float total = 2.0f * (h2 + radius);
    for (ProfilePoint& q : p) q.v = (q.y + h2 + radius) / total;
    return Lathe(p, segments, LatheUv::kCylindrical, radius);
}

Mesh RoundedBox(Vec3 size, float radius, int roundSteps) {
    Vec3 h = size * 0.5f;
    float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    Vec3 inner = h - Vec3{r, r, r};
    roundSteps = std::max(roundSteps, 1);
    Mesh m;
    // For each face: the axis it faces along, its sign, and the two in-plane axes.
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            std::vector<float> us = RoundedAxis(Component(h, ua), r, roundSteps);
            std::vector<float> vs = RoundedAxis(Component(h, va), r, roundSteps);
            auto base = static_cast<std::uint32_t>(m.VertexCount());
            for (std::size_t i = 0; i < us.size(); ++i)
                for (std::size_t j = 0; j < vs.size(); ++j) {
                    float c[3];
                    c[axis] = sign * Component(h, axis);
                    c[ua] = us[i];
                    c[va] = vs[j];
                    // Pull the point onto the rounded surface: nearest point of the inner box plus r along the way out.
                    Vec3 p{c[0], c[1], c[2]};
                    Vec3 in{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                            std::clamp(p.z, -inner.z, inner.z)};
                    Vec3 d = p - in;
                    float faceN[3] = {0, 0, 0};
                    faceN[axis] = sign;
                    Vec3 n = d.SqrLength() > 1e-18f ? d.Normalized() : Vec3{faceN[0], faceN[1], faceN[2]};
                    m.AddVertex(r > 0 ? in + n * r : p, n,
                                {static_cast<float>(i) / (us.size() - 1), static_cast<float>(j) / (vs.size() - 1)});
                }
            auto nv = static_cast<std::uint32_t>(vs.size());
            for (std::uint32_t i = 0; i + 1 < us.size(); ++i)
                for (std::uint32_t j = 0; j + 1 < nv; ++j) {
                    std::uint32_t a = base + i * nv + j;
                    AddQuadFacingNormals(m, a, a + nv, a + nv + 1, a + 1);
                }
        }
    return m;
}

}  // namespace MeshBuilder
