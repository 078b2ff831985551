#pragma once
// The plane y = 0 of its body with a solid region: a rectangle minus round holes, solid from the
// surface down to kDepth below it. Bullet sees a static plane shape, dispatched to
// SurfaceContactAlgorithm, which reads the solid region when it makes contacts. Unlike Bullet's
// infinite plane its bounds are the solid slab, so it pairs only with bodies near it and can be a
// part of a compound (a cushion is two of them, a catch six). Bullet units, local x/z.
#include <vector>

#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>

class HoledPlaneShape : public btStaticPlaneShape {
public:
    struct Hole {
        btScalar x, z, radius;
    };

    // How far below the surface a point still counts as pressing into it rather than having
    // fallen past it: more than a body travels in one sub-step, a centimetre.
    static const btScalar kDepth;
    // User index of a compound shape holding holed planes (their contacts keep their own points).
    static constexpr int kCompoundMarker = 0x504c;

    HoledPlaneShape(btScalar halfX, btScalar halfZ, std::vector<Hole> holes);

    // Whether (x, z) is solid at least `inset` away from any border. A point below the surface
    // counts as pressing into it only if it is farther in from the border than it is deep: a
    // piece in a hole, pushed against the wall under the hole's lip, is not lifted by the plane.
    bool IsSolid(btScalar x, btScalar z, btScalar inset = 0) const;

    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;

private:
    btScalar halfX_, halfZ_;
    std::vector<Hole> holes_;
};
