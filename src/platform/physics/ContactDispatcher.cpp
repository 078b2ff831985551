#include "platform/physics/ContactDispatcher.h"

#include <cmath>
#include <initializer_list>

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/HoledPlaneShape.h"

namespace {

// Bullet marks kinematic bodies static as well (they have no mass); only the kinematic flag
// tells a body that can be moved from one that never will.
bool Fixed(const btCollisionObject* o) { return o->isStaticObject() && !o->isKinematicObject(); }

bool Awake(const btCollisionObject* o) { return o->isKinematicObject() || o->isActive(); }

// A contact whose normal is within 2 degrees of square to a cylinder's axis is side-on.
constexpr btScalar kSideOn = btScalar(0.035);

// Moves `local` (a point in the cylinder's frame) onto its mid-plane if the contact is side-on;
// returns whether it moved.
bool Centre(const btCollisionObject* body, const btVector3& normal, btVector3& local, btVector3& world) {
    if (body->getCollisionShape()->getShapeType() != CYLINDER_SHAPE_PROXYTYPE) return false;
    const btTransform& t = body->getWorldTransform();
    if (std::fabs(normal.dot(t.getBasis().getColumn(1))) > kSideOn) return false;
    local.setY(0);
    world = t(local);
    return true;
}

}  // namespace

ContactDispatcher::ContactDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    setNearCallback(&ContactDispatcher::NearCallback);
    surfaceContactsSwapped_.m_swapped = true;
    for (int convex : {BOX_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE}) {
        registerCollisionCreateFunc(convex, STATIC_PLANE_PROXYTYPE, &surfaceContacts_);
        registerCollisionCreateFunc(STATIC_PLANE_PROXYTYPE, convex, &surfaceContactsSwapped_);
    }
    cylinderPairs_.fallback = configuration->getCollisionAlgorithmCreateFunc(CYLINDER_SHAPE_PROXYTYPE,
                                                                            CYLINDER_SHAPE_PROXYTYPE);
    registerCollisionCreateFunc(CYLINDER_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE, &cylinderPairs_);
}

void ContactDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
    auto* body0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* body1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Contacts with a holed plane choose their own points and keep their impulses.
    auto planar = [](const btCollisionObject* o) {
        const btCollisionShape* s = o->getCollisionShape();
        return s->getShapeType() == STATIC_PLANE_PROXYTYPE || s->getUserIndex() == HoledPlaneShape::kCompoundMarker;
    };
    bool plane = planar(body0) || planar(body1);
    if (pair.m_algorithm && !plane && (Fixed(body0) || Fixed(body1)) && dispatcher.needsCollision(body0, body1)) {
        btManifoldArray manifolds;
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    defaultNearCallback(pair, dispatcher, info);
}

void ContactDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                                  btDispatcher* dispatcher) {
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
    CentreSideContacts();
}

void ContactDispatcher::CentreSideContacts() {
    for (int i = 0; i < getNumManifolds(); ++i) {
        btPersistentManifold* m = getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            btManifoldPoint& p = m->getContactPoint(j);
            Centre(m->getBody0(), p.m_normalWorldOnB, p.m_localPointA, p.m_positionWorldOnA);
            Centre(m->getBody1(), p.m_normalWorldOnB, p.m_localPointB, p.m_positionWorldOnB);
        }
    }
}

bool ContactDispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
    if (Fixed(body0) && Fixed(body1)) return false;
    if (!Awake(body0) && !Awake(body1)) return false;
    return body0->checkCollideWith(body1) && body1->checkCollideWith(body0);
}

bool ContactDispatcher::needsResponse(const btCollisionObject* body0, const btCollisionObject* body1) {
    if (!body0->hasContactResponse() || !body1->hasContactResponse()) return false;
    return !body0->isStaticOrKinematicObject() || !body1->isStaticOrKinematicObject();
}
