#include "platform/physics/HoledPlaneShape.h"

#include <cmath>
#include <utility>

#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsTypes.h"

const btScalar HoledPlaneShape::kDepth = kHoledPlaneDepth * kBulletScale;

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

HoledPlaneShape::Press HoledPlaneShape::Classify(const btVector3& local) const {
    const btScalar x = local.x(), y = local.y(), z = local.z();
    Press press;
    if (y < -kDepth) return press;
    const btScalar below = y < 0 ? -y : 0;
    if (std::fabs(x) + below > halfX_ || std::fabs(z) + below > halfZ_) return press;
    // The nearest hole wall, as the gap from the point to it.
    btScalar gap = BT_LARGE_FLOAT, dx = 0, dz = 0, distance = 0;
    for (const Hole& h : holes_) {
        btScalar ex = x - h.x, ez = z - h.z;
        btScalar d = std::sqrt(ex * ex + ez * ez);
        if (d < h.radius) return press;  // in the shaft: open
        if (d - h.radius < gap) gap = d - h.radius, dx = ex, dz = ez, distance = d;
    }
    if (y >= 0 || below <= gap) {
        press.kind = Press::Surface;
        press.depth = y;
        return press;
    }
    press.kind = Press::Wall;
    press.depth = -gap;
    press.nx = -dx / distance;
    press.nz = -dz / distance;
    return press;
}

void HoledPlaneShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
    // A hair above the surface as well: Bullet widens every moving body's bounds by its contact
    // threshold, not the static ones.
    const btScalar above = btScalar(0.001) * kBulletScale;
    btTransformAabb(btVector3(-halfX_, -kDepth, -halfZ_), btVector3(halfX_, above, halfZ_), 0, t, aabbMin, aabbMax);
}
