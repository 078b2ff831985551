#include "platform/physics/BulletWorld.h"

bool BulletWorld::IsPredictive(const btPersistentManifold* manifold) const {
    // A handful at most per sub-step: a linear scan is the cheapest lookup.
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        if (m_predictiveManifolds[i] == manifold) return true;
    }
    return false;
}
