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

    bool IsSolid(btScalar x, btScalar z) const;

private:
    btScalar halfX_, halfZ_;
    std::vector<Hole> holes_;
};
