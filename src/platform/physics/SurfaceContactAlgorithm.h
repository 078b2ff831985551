#pragma once
// Contacts between a box or cylinder and a HoledPlaneShape, computed from the shape's outline
// instead of GJK.
//
// Sample points on the outline (a cylinder's two rim circles, with each circle's exact lowest
// point; a box's corners) that lie within the contact band above the solid region become
// candidates, and so do the points where an outline edge crosses into a hole or off the plane's
// edge: those are where a piece half over a hole really rests on the hole's lip. Of the candidates,
// four are kept that span the widest area (the deepest, the farthest from it, the one making the
// largest triangle, the one farthest outside that triangle), so a flat piece always stands on a
// support polygon around its centre of mass and never rocks. The manifold is rebuilt in every
// sub-step; nothing depends on Bullet's point cache.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btTransform.h>

class btCylinderShape;
class btPersistentManifold;
class HoledPlaneShape;

class SurfaceContactAlgorithm : public btActivatingCollisionAlgorithm {
public:
    SurfaceContactAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                            const btCollisionObjectWrapper* body1, bool swapped);
    ~SurfaceContactAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Registered for (box or cylinder, plane); `m_swapped` for (plane, box or cylinder).
    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    // Handles an upright cylinder against a vertical plane; false when that is not the case.
    bool SideOn(const btCylinderShape& cylinder, const btTransform& t, const HoledPlaneShape& plane,
                const btTransform& frame, btManifoldResult* result);

    // A cylinder lying (nearly) flat wholly on solid ground: its four support points straight from
    // its lower rim, without sampling the outline. False when it is tilted too far for that.
    bool FlatOnSolid(const btCylinderShape& cylinder, const btTransform& t, const btTransform& frame,
                     btManifoldResult* result);

    btPersistentManifold* manifold_ = nullptr;
    bool swapped_;
};
