#include "platform/physics/SurfaceCandidates.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/HoledPlaneShape.h"

namespace {

// Points on each rim circle of a cylinder. Twelve keep the support polygon of a flat piece within
// 3.5% of its radius; the circle's exact lowest point is added for a tilted one.
constexpr int kRimSamples = 12;
// Halvings when locating where an outline edge leaves the solid region: 1/32 of the edge.
constexpr int kCrossingSteps = 5;
// Points closer than this (Bullet units, squared for distances) add nothing to the polygon.
constexpr btScalar kTiny = btScalar(1e-6);

// The unit circle at kRimSamples points, computed once; read-only afterwards.
const std::array<std::array<btScalar, 2>, kRimSamples>& UnitCircle() {
    static const auto circle = [] {
        std::array<std::array<btScalar, 2>, kRimSamples> c{};
        for (int k = 0; k < kRimSamples; ++k) {
            btScalar a = SIMD_2_PI * static_cast<btScalar>(k) / kRimSamples;
            c[k] = {std::cos(a), std::sin(a)};
        }
        return c;
    }();
    return circle;
}

btScalar Cross2(btScalar ax, btScalar az, btScalar bx, btScalar bz) { return ax * bz - az * bx; }

}  // namespace

SurfaceCandidates::SurfaceCandidates(const HoledPlaneShape& plane, const btTransform& frame, btScalar threshold,
                                     const btVector3& centre, btScalar reach)
    : plane_(plane), frame_(frame), up_(frame.getBasis().getColumn(1)), threshold_(threshold) {
    btVector3 local = frame_.invXform(centre);
    allSolid_ = std::fabs(local.y()) < reach && plane_.IsSolid(local.x(), local.z(), reach + HoledPlaneShape::kDepth);
}

void SurfaceCandidates::Point(const btVector3& p) {
    btVector3 local = frame_.invXform(p);
    if (local.y() > threshold_ || local.y() < -HoledPlaneShape::kDepth) return;
    if (allSolid_) {
        Keep(p, up_, local.y(), local);
        return;
    }
    HoledPlaneShape::Press press = plane_.Classify(local);
    if (press.kind == HoledPlaneShape::Press::Surface) {
        Keep(p, up_, press.depth, local);
    } else if (press.kind == HoledPlaneShape::Press::Wall) {
        Keep(p, frame_.getBasis() * btVector3(press.nx, 0, press.nz), press.depth, local);
    }
}

void SurfaceCandidates::Edge(const btVector3& a, const btVector3& b) {
    if (allSolid_) return;
    btVector3 la = frame_.invXform(a), lb = frame_.invXform(b);
    if (std::min(la.y(), lb.y()) > threshold_ || std::max(la.y(), lb.y()) < -threshold_) return;
    bool solidA = plane_.IsSolid(la.x(), la.z());
    if (solidA == plane_.IsSolid(lb.x(), lb.z())) return;
    btVector3 solid = solidA ? la : lb, open = solidA ? lb : la;
    for (int i = 0; i < kCrossingSteps; ++i) {
        btVector3 mid = (solid + open) * btScalar(0.5);
        (plane_.IsSolid(mid.x(), mid.z()) ? solid : open) = mid;
    }
    // Only where the edge meets the border about the surface's height is it resting on the lip;
    // deeper it is pressing against a hole's wall, which its end points show.
    if (std::fabs(solid.y()) <= threshold_) Keep(frame_(solid), up_, solid.y(), solid);
}

void SurfaceCandidates::Keep(const btVector3& world, const btVector3& normal, btScalar depth,
                             const btVector3& local) {
    if (count_ == static_cast<int>(items_.size())) return;
    items_[count_++] = {world, normal, depth, local.x(), local.z()};
}

void SurfaceCandidates::AddCylinder(const btCylinderShape& cylinder, const btTransform& t) {
    btVector3 half = cylinder.getHalfExtentsWithMargin();
    btScalar radius = half.x();
    const btMatrix3x3& basis = t.getBasis();
    btVector3 axis = basis.getColumn(1);
    btVector3 u = basis.getColumn(0) * radius, w = basis.getColumn(2) * radius;
    // The rim point farthest down along the plane's normal, on each circle.
    btVector3 down = -up_ - axis * (-up_).dot(axis);
    bool tilted = down.length2() > btScalar(1e-10);
    if (tilted) down.normalize();
    for (btScalar side : {-half.y(), half.y()}) {
        btVector3 centre = t.getOrigin() + axis * side;
        btVector3 first = centre + u, previous = first;
        Point(first);
        for (int k = 1; k <= kRimSamples; ++k) {
            btVector3 p = k < kRimSamples ? centre + u * UnitCircle()[k][0] + w * UnitCircle()[k][1] : first;
            if (k < kRimSamples) Point(p);
            Edge(previous, p);
            previous = p;
        }
        if (tilted) Point(centre + down * radius);
    }
}

void SurfaceCandidates::AddBox(const btBoxShape& box, const btTransform& t) {
    btVector3 h = box.getHalfExtentsWithMargin();
    std::array<btVector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        corners[i] = t(btVector3((i & 1) ? h.x() : -h.x(), (i & 2) ? h.y() : -h.y(), (i & 4) ? h.z() : -h.z()));
        Point(corners[i]);
    }
    for (int i = 0; i < 8; ++i) {
        for (int bit : {1, 2, 4}) {
            if (!(i & bit)) Edge(corners[i], corners[i | bit]);
        }
    }
}

int SurfaceCandidates::Choose(std::array<int, 4>& out) const {
    // One wall point is enough: the wall pushes sideways only, and a side-on cylinder's wall
    // contact is moved to its mid-height anyway (ContactDispatcher).
    int wall = -1;
    for (int i = 0; i < count_; ++i) {
        if (items_[i].normal != up_ && (wall < 0 || items_[i].depth < items_[wall].depth)) wall = i;
    }
    int chosen = 0;
    if (wall >= 0) out[chosen++] = wall;
    return ChooseSupport(out, chosen);
}

int SurfaceCandidates::ChooseSupport(std::array<int, 4>& out, int chosen) const {
    auto surface = [&](int i) { return items_[i].normal == up_; };
    const int first = chosen;
    int i0 = -1;
    for (int i = 0; i < count_; ++i) {
        if (surface(i) && (i0 < 0 || items_[i].depth < items_[i0].depth)) i0 = i;
    }
    if (i0 < 0) return chosen;
    out[chosen++] = i0;
    const Candidate& c0 = items_[i0];

    int i1 = -1;
    btScalar far = kTiny;
    for (int i = 0; i < count_; ++i) {
        btScalar du = items_[i].u - c0.u, dv = items_[i].v - c0.v;
        if (surface(i) && du * du + dv * dv > far) far = du * du + dv * dv, i1 = i;
    }
    if (i1 < 0) return chosen;
    out[chosen++] = i1;
    const Candidate& c1 = items_[i1];

    int i2 = -1;
    btScalar area = kTiny;
    for (int i = 0; i < count_; ++i) {
        btScalar a = std::fabs(Cross2(c1.u - c0.u, c1.v - c0.v, items_[i].u - c0.u, items_[i].v - c0.v));
        if (surface(i) && a > area) area = a, i2 = i;
    }
    if (i2 < 0 || chosen == static_cast<int>(out.size())) return chosen;
    out[chosen++] = i2;
    const Candidate& c2 = items_[i2];
    if (chosen == static_cast<int>(out.size()) || chosen - first < 3) return chosen;

    // The fourth lies farthest outside the triangle: beyond one of its edges, on the side away
    // from the opposite corner.
    const Candidate* tri[3] = {&c0, &c1, &c2};
    int i3 = -1;
    btScalar outside = kTiny;
    for (int i = 0; i < count_; ++i) {
        if (!surface(i)) continue;
        for (int e = 0; e < 3; ++e) {
            const Candidate& a = *tri[e];
            const Candidate& b = *tri[(e + 1) % 3];
            const Candidate& opposite = *tri[(e + 2) % 3];
            btScalar side = Cross2(b.u - a.u, b.v - a.v, opposite.u - a.u, opposite.v - a.v);
            btScalar s = Cross2(b.u - a.u, b.v - a.v, items_[i].u - a.u, items_[i].v - a.v);
            btScalar beyond = side > 0 ? -s : s;
            if (beyond > outside) outside = beyond, i3 = i;
        }
    }
    if (i3 >= 0) out[chosen++] = i3;
    return chosen;
}
