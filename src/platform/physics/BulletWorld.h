#pragma once
// Bullet's discrete world with one question answered that it keeps to itself: whether a manifold
// is one of the predictive (speculative CCD) manifolds it made for the sub-step just run. Those
// hold an expected future contact, not a real one, and are left out of contact reports.
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

class BulletWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    bool IsPredictive(const btPersistentManifold* manifold) const;
};
