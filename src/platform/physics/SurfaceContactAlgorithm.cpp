#include "platform/physics/SurfaceContactAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/physics/HoledPlaneShape.h"

namespace {

// Points on each rim circle of a cylinder. Twelve keep the support polygon of a flat piece within
// 3.5% of its radius; the circle's exact lowest point is added for a tilted one.
constexpr int kRimSamples = 12;
// Halvings when locating where an outline edge leaves the solid region: 1/32 of the edge.
constexpr int kCrossingSteps = 5;
// A cylinder whose axis is within 2 degrees of the plane touches it along a line: side-on.
constexpr btScalar kSideOn = btScalar(0.035);

struct Candidate {
    btVector3 world;  // the point of the convex shape
    btScalar depth;   // signed distance above the plane
    btScalar u, v;    // plane-local x, z
};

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

// Collects candidate contacts against one plane.
class CandidateSet {
public:
    // `reach` bounds the shape around `centre`: when that disc lies wholly on the solid region,
    // no point needs the hole test and no edge can cross a border.
    CandidateSet(const HoledPlaneShape& plane, const btTransform& planeTransform, btScalar threshold,
                 const btVector3& centre, btScalar reach)
        : plane_(plane), frame_(planeTransform), threshold_(threshold) {
        btVector3 local = frame_.invXform(centre);
        allSolid_ = plane_.IsSolid(local.x(), local.z(), reach + HoledPlaneShape::kDepth);
    }

    void Point(const btVector3& p) {
        btVector3 local = frame_.invXform(p);
        if (!InBand(local.y())) return;
        if (allSolid_ || plane_.IsSolid(local.x(), local.z(), std::max(btScalar(0), -local.y()))) Keep(p, local);
    }

    // Adds the point where edge a-b crosses the border of the solid region, if it does.
    void Edge(const btVector3& a, const btVector3& b) {
        if (allSolid_) return;
        btVector3 la = frame_.invXform(a), lb = frame_.invXform(b);
        if (!InBand(la.y()) && !InBand(lb.y())) return;
        bool solidA = plane_.IsSolid(la.x(), la.z());
        if (solidA == plane_.IsSolid(lb.x(), lb.z())) return;
        btVector3 solid = solidA ? la : lb, open = solidA ? lb : la;
        for (int i = 0; i < kCrossingSteps; ++i) {
            btVector3 mid = (solid + open) * btScalar(0.5);
            (plane_.IsSolid(mid.x(), mid.z()) ? solid : open) = mid;
        }
        if (InBand(solid.y())) Keep(frame_(solid), solid);
    }

    int Count() const { return count_; }
    const Candidate& operator[](int i) const { return items_[i]; }

private:
    bool InBand(btScalar depth) const { return depth <= threshold_ && depth >= -HoledPlaneShape::kDepth; }
    void Keep(const btVector3& world, const btVector3& local) {
        if (count_ == static_cast<int>(items_.size())) return;
        items_[count_++] = {world, local.y(), local.x(), local.z()};
    }

    const HoledPlaneShape& plane_;
    const btTransform& frame_;
    btScalar threshold_;
    bool allSolid_ = false;
    std::array<Candidate, 64> items_{};
    int count_ = 0;
};

void CylinderOutline(const btCylinderShape& cylinder, const btTransform& t, const btVector3& planeNormal,
                     CandidateSet& set) {
    btVector3 half = cylinder.getHalfExtentsWithMargin();
    btScalar radius = half.x();
    const btMatrix3x3& basis = t.getBasis();
    btVector3 axis = basis.getColumn(1);
    btVector3 u = basis.getColumn(0) * radius, w = basis.getColumn(2) * radius;
    // The rim point farthest down along the plane's normal, on each circle.
    btVector3 down = -planeNormal - axis * (-planeNormal).dot(axis);
    bool tilted = down.length2() > btScalar(1e-10);
    if (tilted) down.normalize();
    for (btScalar side : {-half.y(), half.y()}) {
        btVector3 centre = t.getOrigin() + axis * side;
        btVector3 first = centre + u, previous = first;
        set.Point(first);
        for (int k = 1; k <= kRimSamples; ++k) {
            btVector3 p = k < kRimSamples ? centre + u * UnitCircle()[k][0] + w * UnitCircle()[k][1] : first;
            if (k < kRimSamples) set.Point(p);
            set.Edge(previous, p);
            previous = p;
        }
        if (tilted) set.Point(centre + down * radius);
    }
}

void BoxOutline(const btBoxShape& box, const btTransform& t, CandidateSet& set) {
    btVector3 h = box.getHalfExtentsWithMargin();
    std::array<btVector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        corners[i] = t(btVector3((i & 1) ? h.x() : -h.x(), (i & 2) ? h.y() : -h.y(), (i & 4) ? h.z() : -h.z()));
        set.Point(corners[i]);
    }
    for (int i = 0; i < 8; ++i) {
        for (int bit : {1, 2, 4}) {
            if (!(i & bit)) set.Edge(corners[i], corners[i | bit]);
        }
    }
}

btScalar Cross2(btScalar ax, btScalar az, btScalar bx, btScalar bz) { return ax * bz - az * bx; }

// Indices of up to four candidates spanning the widest support polygon.
int ChooseSupport(const CandidateSet& set, std::array<int, 4>& out) {
    const int n = set.Count();
    if (n == 0) return 0;
    int chosen = 0;
    int i0 = 0;
    for (int i = 1; i < n; ++i) {
        if (set[i].depth < set[i0].depth) i0 = i;
    }
    out[chosen++] = i0;
    const Candidate& c0 = set[i0];
    // Points closer than this (Bullet units, squared for distances) add nothing to the polygon.
    const btScalar tiny = btScalar(1e-6);

    int i1 = -1;
    btScalar far = tiny;
    for (int i = 0; i < n; ++i) {
        btScalar du = set[i].u - c0.u, dv = set[i].v - c0.v;
        if (du * du + dv * dv > far) far = du * du + dv * dv, i1 = i;
    }
    if (i1 < 0) return chosen;
    out[chosen++] = i1;
    const Candidate& c1 = set[i1];

    int i2 = -1;
    btScalar area = tiny;
    for (int i = 0; i < n; ++i) {
        btScalar a = std::fabs(Cross2(c1.u - c0.u, c1.v - c0.v, set[i].u - c0.u, set[i].v - c0.v));
        if (a > area) area = a, i2 = i;
    }
    if (i2 < 0) return chosen;
    out[chosen++] = i2;
    const Candidate& c2 = set[i2];

    // The fourth lies farthest outside the triangle: beyond one of its edges, on the side away
    // from the opposite corner.
    const Candidate* tri[3] = {&c0, &c1, &c2};
    int i3 = -1;
    btScalar outside = tiny;
    for (int i = 0; i < n; ++i) {
        for (int e = 0; e < 3; ++e) {
            const Candidate& a = *tri[e];
            const Candidate& b = *tri[(e + 1) % 3];
            const Candidate& opposite = *tri[(e + 2) % 3];
            btScalar side = Cross2(b.u - a.u, b.v - a.v, opposite.u - a.u, opposite.v - a.v);
            btScalar s = Cross2(b.u - a.u, b.v - a.v, set[i].u - a.u, set[i].v - a.v);
            btScalar beyond = side > 0 ? -s : s;
            if (beyond > outside) outside = beyond, i3 = i;
        }
    }
    if (i3 >= 0) out[chosen++] = i3;
    return chosen;
}

// Drops the manifold's points that none of the chosen candidates replaces. The chosen ones then
// replace their neighbours in the manifold (Bullet keeps a replaced point's impulse), so the
// solver starts each sub-step from the last one's impulses: without that warm start, ten
// iterations leave a piece resting near a hole's lip slowly turning.
void KeepMatching(btPersistentManifold& manifold, const btTransform& convexFrame, const CandidateSet& set,
                  const std::array<int, 4>& support, int count) {
    const btScalar reach = manifold.getContactBreakingThreshold();
    for (int j = manifold.getNumContacts() - 1; j >= 0; --j) {
        const btVector3 old = convexFrame(manifold.getContactPoint(j).m_localPointA);
        bool matched = false;
        for (int i = 0; i < count && !matched; ++i) matched = set[support[i]].world.distance2(old) < reach * reach;
        if (!matched) manifold.removeContactPoint(j);
    }
}

}  // namespace

SurfaceContactAlgorithm::SurfaceContactAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(info, body0, body1), swapped_(swapped) {}

SurfaceContactAlgorithm::~SurfaceContactAlgorithm() {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void SurfaceContactAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_) manifolds.push_back(manifold_);
}

void SurfaceContactAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                               btManifoldResult* result) {
    const btCollisionObjectWrapper* convex = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* planeObject = swapped_ ? body0 : body1;
    // The manifold lists the convex body first, so the reported normal is the plane's.
    if (!manifold_) manifold_ = m_dispatcher->getNewManifold(convex->getCollisionObject(), planeObject->getCollisionObject());
    result->setPersistentManifold(manifold_);

    const auto& plane = *static_cast<const HoledPlaneShape*>(planeObject->getCollisionShape());
    const btTransform& frame = planeObject->getWorldTransform();
    const btVector3 normal = frame.getBasis().getColumn(1);
    const btCollisionShape* shape = convex->getCollisionShape();
    if (shape->getShapeType() == CYLINDER_SHAPE_PROXYTYPE &&
        SideOn(*static_cast<const btCylinderShape*>(shape), convex->getWorldTransform(), plane, frame, result)) {
        return;
    }
    btVector3 centre;
    btScalar reach;
    shape->getBoundingSphere(centre, reach);
    CandidateSet set(plane, frame, manifold_->getContactBreakingThreshold(), convex->getWorldTransform()(centre),
                     reach);
    if (shape->getShapeType() == CYLINDER_SHAPE_PROXYTYPE) {
        CylinderOutline(*static_cast<const btCylinderShape*>(shape), convex->getWorldTransform(), normal, set);
    } else if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        BoxOutline(*static_cast<const btBoxShape*>(shape), convex->getWorldTransform(), set);
    }

    std::array<int, 4> support{};
    int count = ChooseSupport(set, support);
    KeepMatching(*manifold_, convex->getWorldTransform(), set, support, count);
    for (int i = 0; i < count; ++i) {
        const Candidate& c = set[support[i]];
        result->addContactPoint(normal, c.world - normal * c.depth, c.depth);
    }
}

bool SurfaceContactAlgorithm::SideOn(const btCylinderShape& cylinder, const btTransform& t,
                                     const HoledPlaneShape& plane, const btTransform& frame,
                                     btManifoldResult* result) {
    const btVector3 normal = frame.getBasis().getColumn(1);
    if (std::fabs(normal.dot(t.getBasis().getColumn(1))) > kSideOn) return false;
    // An upright piece against a wall: one point, on the axis' mid-height, where the pressure
    // along the touching line has its centre; points on the rims would tip it at every bounce.
    const btScalar radius = cylinder.getHalfExtentsWithMargin().x();
    const btVector3 onCylinder = t.getOrigin() - normal * radius;
    const btVector3 local = frame.invXform(onCylinder);
    const btScalar depth = local.y();
    const btScalar threshold = manifold_->getContactBreakingThreshold();
    const bool touching = depth <= threshold && depth >= -HoledPlaneShape::kDepth &&
                          plane.IsSolid(local.x(), local.z(), std::max(btScalar(0), -depth));
    btScalar impulse = manifold_->getNumContacts() > 0 ? manifold_->getContactPoint(0).m_appliedImpulse : 0;
    manifold_->clearManifold();
    if (!touching) return true;
    result->addContactPoint(normal, onCylinder - normal * depth, depth);
    if (manifold_->getNumContacts() > 0) manifold_->getContactPoint(0).m_appliedImpulse = impulse;
    return true;
}

btCollisionAlgorithm* SurfaceContactAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SurfaceContactAlgorithm));
    return new (memory) SurfaceContactAlgorithm(info, body0, body1, m_swapped);
}
