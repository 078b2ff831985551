#include "platform/render/Frustum.h"

#include <cmath>

namespace {

Vec4 Row(const Mat4& m, int r) { return {m.m[0][r], m.m[1][r], m.m[2][r], m.m[3][r]}; }

Plane Normalized(Vec4 p) {
    // Gribb-Hartmann planes come unnormalised; a degenerate matrix leaves an all-pass plane.
    Plane plane;
    Vec3 n{p.x, p.y, p.z};
    float len = n.Length();
    if (len < 1e-12f) {
        plane.normal = {0, 1, 0};
        plane.distance = 1e30f;
        return plane;
    }
    plane.normal = n / len;
    plane.distance = p.w / len;
    return plane;
}

Vec4 Add(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vec4 Sub(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }

}  // namespace

Frustum Frustum::FromViewProjection(const Mat4& vp) {
    // A clip-space point is inside when -w <= x, y, z <= w; each inequality is one plane in world space.
    Vec4 r0 = Row(vp, 0), r1 = Row(vp, 1), r2 = Row(vp, 2), r3 = Row(vp, 3);
    Frustum f;
    f.planes_[kLeft] = Normalized(Add(r3, r0));
    f.planes_[kRight] = Normalized(Sub(r3, r0));
    f.planes_[kBottom] = Normalized(Add(r3, r1));
    f.planes_[kTop] = Normalized(Sub(r3, r1));
    f.planes_[kNear] = Normalized(Add(r3, r2));
    f.planes_[kFar] = Normalized(Sub(r3, r2));
    return f;
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const Plane& p : planes_) {
        // The corner furthest along the plane normal: if even it is outside, the whole box is.
        Vec3 far{p.normal.x >= 0 ? b.max.x : b.min.x, p.normal.y >= 0 ? b.max.y : b.min.y,
                 p.normal.z >= 0 ? b.max.z : b.min.z};
        if (Dot(p.normal, far) + p.distance < 0) return false;
    }
    return true;
}

bool Frustum::Contains(Vec3 point) const {
    for (const Plane& p : planes_)
        if (Dot(p.normal, point) + p.distance < 0) return false;
    return true;
}
