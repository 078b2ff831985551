#include "platform/physics/SurfaceContactAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <array>
#include <cmath>

#include "platform/physics/HoledPlaneShape.h"
#include "platform/physics/SurfaceCandidates.h"

namespace {

// A cylinder whose axis is within 2 degrees of the plane touches it along a line: side-on.
constexpr btScalar kSideOn = btScalar(0.035);

// Drops the manifold's points that none of the `count` new points replaces. The new ones then
// replace their neighbours in the manifold (Bullet keeps a replaced point's impulse), so the
// solver starts each sub-step from the last one's impulses: without that warm start, ten
// iterations leave a piece resting near a hole's lip slowly turning.
template <class PointAt>
void KeepMatching(btPersistentManifold& manifold, const btTransform& convexFrame, int count, PointAt&& at) {
    const btScalar reach = manifold.getContactBreakingThreshold();
    for (int j = manifold.getNumContacts() - 1; j >= 0; --j) {
        const btVector3 old = convexFrame(manifold.getContactPoint(j).m_localPointA);
        bool matched = false;
        for (int i = 0; i < count && !matched; ++i) matched = at(i).distance2(old) < reach * reach;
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
    const btCollisionShape* shape = convex->getCollisionShape();
    if (shape->getShapeType() == CYLINDER_SHAPE_PROXYTYPE &&
        SideOn(*static_cast<const btCylinderShape*>(shape), convex->getWorldTransform(), plane, frame, result)) {
        return;
    }
    btVector3 centre;
    btScalar reach;
    shape->getBoundingSphere(centre, reach);
    SurfaceCandidates set(plane, frame, manifold_->getContactBreakingThreshold(),
                          convex->getWorldTransform()(centre), reach);
    if (shape->getShapeType() == CYLINDER_SHAPE_PROXYTYPE && set.AllSolid() &&
        FlatOnSolid(*static_cast<const btCylinderShape*>(shape), convex->getWorldTransform(), frame, result)) {
        return;
    }
    if (shape->getShapeType() == CYLINDER_SHAPE_PROXYTYPE) {
        set.AddCylinder(*static_cast<const btCylinderShape*>(shape), convex->getWorldTransform());
    } else if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        set.AddBox(*static_cast<const btBoxShape*>(shape), convex->getWorldTransform());
    }

    std::array<int, 4> support{};
    int count = set.Choose(support);
    KeepMatching(*manifold_, convex->getWorldTransform(), count, [&](int i) { return set[support[i]].world; });
    for (int i = 0; i < count; ++i) {
        const SurfaceCandidates::Candidate& c = set[support[i]];
        result->addContactPoint(c.normal, c.world - c.normal * c.depth, c.depth);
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
    const bool touching = depth <= threshold && plane.Classify(local).kind == HoledPlaneShape::Press::Surface;
    btScalar impulse = manifold_->getNumContacts() > 0 ? manifold_->getContactPoint(0).m_appliedImpulse : 0;
    manifold_->clearManifold();
    if (!touching) return true;
    result->addContactPoint(normal, onCylinder - normal * depth, depth);
    if (manifold_->getNumContacts() > 0) manifold_->getContactPoint(0).m_appliedImpulse = impulse;
    return true;
}

bool SurfaceContactAlgorithm::FlatOnSolid(const btCylinderShape& cylinder, const btTransform& t,
                                          const btTransform& frame, btManifoldResult* result) {
    const btVector3 normal = frame.getBasis().getColumn(1);
    const btMatrix3x3& basis = t.getBasis();
    const btVector3 axis = basis.getColumn(1);
    const btVector3 half = cylinder.getHalfExtentsWithMargin();
    const btScalar radius = half.x();
    // The face nearer the plane, and on its rim the point farthest down, the one opposite and the
    // two halfway between: the support polygon the outline sampling would choose for it.
    const btVector3 face = t.getOrigin() + axis * (axis.dot(normal) > 0 ? -half.y() : half.y());
    btVector3 down = -normal - axis * (-normal).dot(axis);
    btVector3 across;
    if (down.length2() > btScalar(1e-10)) {
        down.normalize();
        across = axis.cross(down);
    } else {
        down = basis.getColumn(0);
        across = basis.getColumn(2);
    }
    const std::array<btVector3, 4> points{face + down * radius, face - down * radius, face + across * radius,
                                          face - across * radius};
    // Tilted so far that a rim point leaves the contact band, it rests on part of its rim only,
    // which the sampling finds.
    std::array<btScalar, 4> depth{};
    const btScalar threshold = manifold_->getContactBreakingThreshold();
    for (int i = 0; i < 4; ++i) {
        depth[i] = frame.invXform(points[i]).y();
        if (depth[i] > threshold || depth[i] < -HoledPlaneShape::kDepth) return false;
    }
    KeepMatching(*manifold_, t, 4, [&](int i) { return points[i]; });
    for (int i = 0; i < 4; ++i) result->addContactPoint(normal, points[i] - normal * depth[i], depth[i]);
    return true;
}

btCollisionAlgorithm* SurfaceContactAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SurfaceContactAlgorithm));
    return new (memory) SurfaceContactAlgorithm(info, body0, body1, m_swapped);
}
