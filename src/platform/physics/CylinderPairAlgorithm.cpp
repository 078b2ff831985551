#include "platform/physics/CylinderPairAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <cmath>

namespace {

// Axes within half a degree of each other count as parallel.
constexpr btScalar kParallel = btScalar(0.99996);
// The shared height must be at least this fraction of the thinner cylinder for the contact to
// be a side contact; less, and one rim is about to ride onto the other.
constexpr btScalar kSharedHeight = btScalar(0.25);

}  // namespace

CylinderPairAlgorithm::CylinderPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                             const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1,
                                             btCollisionAlgorithmCreateFunc& fallback)
    : btActivatingCollisionAlgorithm(info, body0, body1) {
    manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    btCollisionAlgorithmConstructionInfo shared = info;
    shared.m_manifold = manifold_;
    fallback_ = fallback.CreateCollisionAlgorithm(shared, body0, body1);
}

CylinderPairAlgorithm::~CylinderPairAlgorithm() {
    if (fallback_) {
        fallback_->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(fallback_);
    }
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CylinderPairAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_) manifolds.push_back(manifold_);
}

void CylinderPairAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                             btManifoldResult* result) {
    result->setPersistentManifold(manifold_);
    if (SideBySide(body0, body1, result)) return;
    fallback_->processCollision(body0, body1, info, result);
    // A shared manifold is not refreshed by the algorithm writing into it.
    if (manifold_->getNumContacts() > 0) result->refreshContactPoints();
}

bool CylinderPairAlgorithm::SideBySide(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                       btManifoldResult* result) {
    const auto& a = *static_cast<const btCylinderShape*>(body0->getCollisionShape());
    const auto& b = *static_cast<const btCylinderShape*>(body1->getCollisionShape());
    const btTransform& ta = body0->getWorldTransform();
    const btTransform& tb = body1->getWorldTransform();
    const btVector3 axis = ta.getBasis().getColumn(1);
    if (std::fabs(axis.dot(tb.getBasis().getColumn(1))) < kParallel) return false;

    const btVector3 ha = a.getHalfExtentsWithMargin(), hb = b.getHalfExtentsWithMargin();
    const btVector3 offset = tb.getOrigin() - ta.getOrigin();
    const btScalar along = offset.dot(axis);
    const btVector3 across = offset - axis * along;
    const btScalar distance = across.length();
    const btScalar low = std::max(-ha.y(), along - hb.y());
    const btScalar high = std::min(ha.y(), along + hb.y());
    if (high - low < kSharedHeight * std::min(ha.y(), hb.y()) || distance < SIMD_EPSILON) return false;

    // Rebuilt each sub-step from the exact geometry; the impulses of the point it replaces are
    // kept so the solver starts warm.
    btScalar normalImpulse = 0, lateral1 = 0, lateral2 = 0;
    if (manifold_->getNumContacts() > 0) {
        const btManifoldPoint& old = manifold_->getContactPoint(0);
        normalImpulse = old.m_appliedImpulse;
        lateral1 = old.m_appliedImpulseLateral1;
        lateral2 = old.m_appliedImpulseLateral2;
    }
    manifold_->clearManifold();
    const btScalar gap = distance - ha.x() - hb.x();
    if (gap > manifold_->getContactBreakingThreshold()) return true;
    const btVector3 outward = across / distance;  // from a's axis towards b's
    const btVector3 onB = ta.getOrigin() + axis * (0.5f * (low + high)) + outward * (distance - hb.x());
    result->addContactPoint(-outward, onB, gap);
    if (manifold_->getNumContacts() > 0) {
        btManifoldPoint& fresh = manifold_->getContactPoint(0);
        fresh.m_appliedImpulse = normalImpulse;
        fresh.m_appliedImpulseLateral1 = lateral1;
        fresh.m_appliedImpulseLateral2 = lateral2;
    }
    return true;
}

btCollisionAlgorithm* CylinderPairAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CylinderPairAlgorithm));
    return new (memory) CylinderPairAlgorithm(info, body0, body1, *fallback);
}
