#pragma once
// The plane y = 0 of its body with a solid region: a rectangle minus round holes. Bullet sees an
// ordinary static plane (infinite bounds, so every body pairs with it); SurfaceContactAlgorithm
// reads the solid region when it makes contacts. All values are Bullet units, local x/z.
#include <vector>

#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>

class HoledPlaneShape : public btStaticPlaneShape {
public:
    struct Hole {
        btScalar x, z, radius;
    };

    HoledPlaneShape(btScalar halfX, btScalar halfZ, std::vector<Hole> holes);

    // Whether (x, z) is solid at least `inset` away from any border. A point below the surface
    // counts as pressing into it only if it is farther in from the border than it is deep: a
    // piece in a hole, pushed against the wall under the hole's lip, is not lifted by the plane.
    bool IsSolid(btScalar x, btScalar z, btScalar inset = 0) const;
    // Whether the whole disc of `radius` around (x, z) is solid.
    bool IsSolidDisc(btScalar x, btScalar z, btScalar radius) const;

private:
    btScalar halfX_, halfZ_;
    std::vector<Hole> holes_;
};
