#pragma once
// The plane y = 0 of its body with a solid region: a rectangle minus round holes, solid from the
// surface down to kDepth below it. Bullet sees a static plane shape, dispatched to
// SurfaceContactAlgorithm, which reads the solid region when it makes contacts. Unlike Bullet's
// infinite plane its bounds are the solid slab, so it pairs only with bodies near it and can be a
// part of a compound (a cushion is two of them, a catch six). Bullet units, local x/z.
#include <cmath>
#include <vector>

#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>

class HoledPlaneShape : public btStaticPlaneShape {
public:
    struct Hole {
        btScalar x, z, radius;
    };

    // How far below the surface a point still counts as pressing into it rather than having
    // fallen past it (kHoledPlaneDepth, a centimetre, in Bullet units).
    static const btScalar kDepth;
    // User index of a compound shape holding holed planes (their contacts keep their own points).
    static constexpr int kCompoundMarker = 0x504c;

    HoledPlaneShape(btScalar halfX, btScalar halfZ, std::vector<Hole> holes);

    // How a point (local x, y, z) presses into the solid: not at all, down into the surface, or
    // sideways into the wall of a hole. Below the surface the solid is a slab kDepth thick with
    // round shafts through it, and a point inside it is pushed out the nearer way: up through
    // the surface, or into the hole (the hole's wall, which stops a piece flying over a hole and
    // holds one that has dropped in against its side). The outer edges of the solid region are
    // not walls: a face ends there, and whatever passes its edge is free.
    struct Press {
        enum Kind { None, Surface, Wall } kind = None;
        btScalar depth = 0;  // signed distance out of the solid, negative when inside
        btScalar nx = 0, nz = 0;  // for Wall: the unit direction out of the wall, local x/z
    };
    Press Classify(const btVector3& local) const;

    // Whether (x, z) is solid at least `inset` away from any border.
    bool IsSolid(btScalar x, btScalar z, btScalar inset = 0) const;

    // Whether the disc of radius `margin` around (x, z) lies wholly beyond the plane's outer edges.
    bool Beyond(btScalar x, btScalar z, btScalar margin) const {
        return std::fabs(x) - margin > halfX_ || std::fabs(z) - margin > halfZ_;
    }

    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;

private:
    btScalar halfX_, halfZ_;
    std::vector<Hole> holes_;
};
