#include "platform/physics/HoledPlaneShape.h"

#include <cmath>
#include <utility>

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

bool HoledPlaneShape::IsSolidDisc(btScalar x, btScalar z, btScalar radius) const {
    return IsSolid(x, z, radius);
}
