#include "platform/physics/HoledPlaneShape.h"

#include <cmath>
#include <utility>

HoledPlaneShape::HoledPlaneShape(btScalar halfX, btScalar halfZ, std::vector<Hole> holes)
    : btStaticPlaneShape(btVector3(0, 1, 0), 0), halfX_(halfX), halfZ_(halfZ), holes_(std::move(holes)) {}

bool HoledPlaneShape::IsSolid(btScalar x, btScalar z) const {
    if (std::fabs(x) > halfX_ || std::fabs(z) > halfZ_) return false;
    for (const Hole& h : holes_) {
        btScalar dx = x - h.x, dz = z - h.z;
        if (dx * dx + dz * dz < h.radius * h.radius) return false;
    }
    return true;
}
