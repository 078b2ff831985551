#include "platform/physics/HoledPlaneShape.h"

#include <cmath>
#include <utility>

#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/BulletConvert.h"

const btScalar HoledPlaneShape::kDepth = btScalar(0.01) * kBulletScale;

HoledPlaneShape::HoledPlaneShape(btScalar halfX, btScalar halfZ, std::vector<Hole> holes)
    : btStaticPlaneShape(btVector3(0, 1, 0), 0), halfX_(halfX), halfZ_(halfZ), holes_(std::move(holes)) {}

bool HoledPlaneShape::IsSolid(btScalar x, btScalar z, btScalar inset) const {
    if (std::fabs(x) + inset > halfX_ || std::fabs(z) + inset > halfZ_) return false;
    for (const Hole& h : holes_) {
        btScalar dx = x - h.x, dz = z - h.z, reach = h.radius + inset;
        if (dx * dx + dz * dz < reach * reach) return false;
    }
    return true;
}

void HoledPlaneShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
    // A hair above the surface as well: Bullet widens every moving body's bounds by its contact
    // threshold, not the static ones.
    const btScalar above = btScalar(0.001) * kBulletScale;
    btTransformAabb(btVector3(-halfX_, -kDepth, -halfZ_), btVector3(halfX_, above, halfZ_), 0, t, aabbMin, aabbMax);
}
