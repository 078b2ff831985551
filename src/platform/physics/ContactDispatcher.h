#pragma once
// Decides which pairs Bullet examines and which it pushes apart.
//
// Every pair but two fixed bodies is examined, whatever their activity: a frozen (kinematic)
// striker resting over frozen pieces must still learn that it touches them, which Bullet's own
// rule (skip a pair when neither body is active) and its default filter groups (kinematic bodies
// never meet kinematic or static ones) would both hide. Only a pair of sleeping dynamic bodies,
// or one asleep on a fixed body, is skipped: their manifold is kept as it was, so their contact
// goes on being reported without being recomputed.
//
// Boxes and cylinders meet a holed plane through SurfaceContactAlgorithm rather than Bullet's
// own convex-plane test, which knows nothing of holes; cylinders side by side meet through
// CylinderPairAlgorithm.
//
// A cylinder meeting a wall or another cylinder side-on touches it along a line, which GJK and
// the multi-point search report as points on the top or bottom rim in no particular balance; the
// solver's impulses there would tip an upright piece at every collision. Such side contacts are
// moved to the cylinder's mid-height, where the pressure along the line has its centre.
//
// Response (forces) needs a dynamic body on at least one side and no trigger on either.
//
// Other contacts with fixed bodies (boxes, meshes) are rebuilt from scratch in every sub-step.
// A piece lying on a static box touches it over a whole face, which GJK reports as one wandering
// point; the persistent manifold keeps four of those by an area heuristic that, over a few
// hundred sub-steps, ends up holding four points on one side of the piece, which then rocks.
// Rebuilt each time, the manifold holds GJK's point plus the three rim points of the multi-point
// search (set to three, so all four fit without the heuristic choosing), whose triangle always
// surrounds the centre of mass. Fixed bodies gain nothing from warm-started impulses.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include "platform/physics/CylinderPairAlgorithm.h"
#include "platform/physics/SurfaceContactAlgorithm.h"

class ContactDispatcher : public btCollisionDispatcher {
public:
    explicit ContactDispatcher(btCollisionConfiguration* configuration);

    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
    bool needsResponse(const btCollisionObject* body0, const btCollisionObject* body1) override;
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

private:
    SurfaceContactAlgorithm::CreateFunc surfaceContacts_;
    SurfaceContactAlgorithm::CreateFunc surfaceContactsSwapped_;
    CylinderPairAlgorithm::CreateFunc cylinderPairs_;

    void CentreSideContacts();
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
};
