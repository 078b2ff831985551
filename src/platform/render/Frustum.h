#pragma once
// The view volume of a camera as six inward-facing planes, for visibility without a GPU: the
// cameras widen their field of view until a renderer's bounds touch this volume, in windowed and
// headless runs alike, and the renderer skips items outside it.
#include <array>

#include "platform/core/Math.h"

class Frustum {
public:
    // Planes of an OpenGL view-projection matrix (clip z in -w..w).
    static Frustum FromViewProjection(const Mat4& viewProjection);

    // True when some part of the box may lie inside. The test is conservative: a box near a corner
    // of the volume but wholly outside can pass, never the other way round.
    bool Intersects(const Bounds& bounds) const;
    bool Contains(Vec3 point) const;

    enum Side { kLeft, kRight, kBottom, kTop, kNear, kFar };
    // Plane with unit normal pointing into the volume: Dot(normal, p) + distance >= 0 inside.
    const Plane& GetPlane(Side side) const { return planes_[side]; }

private:
    std::array<Plane, 6> planes_;
};
