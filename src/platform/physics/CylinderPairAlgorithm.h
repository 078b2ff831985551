#pragma once
// Contacts between two cylinders whose axes are parallel: two upright pieces, or a piece and the
// striker, side by side on the board, which is nearly every contact of a carrom game.
//
// Side by side, the gap and the normal follow from the axes alone: the gap is the distance
// between the axes less both radii, the normal lies along the line between them. That is exact
// where GJK, converging slowly on round sides, misjudges the gap by up to 0.2 mm and the normal
// by a fraction of a degree (which the aim of every shot inherits), and it costs a few dozen
// operations instead of four GJK runs. One contact point is made, at the middle of the heights
// the two share. Anything else (tilted pieces, one lying on another) goes to Bullet's own
// convex-convex algorithm, which shares the manifold.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

class CylinderPairAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CylinderPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, btCollisionAlgorithmCreateFunc& fallback);
    ~CylinderPairAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        // Bullet's convex-convex create function, for the cases this algorithm hands on.
        btCollisionAlgorithmCreateFunc* fallback = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    // False when the pair is not side by side and the fallback must decide.
    bool SideBySide(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                    btManifoldResult* result);

    btPersistentManifold* manifold_ = nullptr;
    btCollisionAlgorithm* fallback_ = nullptr;
};
