#pragma once
// What the world keeps for one body besides Bullet's own object. Plain data owned by BodyTable.
#include <cstdint>
#include <memory>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/CollisionShape.h"
#include "platform/physics/PhysicsTypes.h"

struct PhysicsBody {
    std::unique_ptr<CollisionShape> shape;
    std::unique_ptr<btRigidBody> rigid;
    BodyHandle handle;
    std::string tag;
    std::uint64_t userValue = 0;
    float mass = 0.0f;  // the mass it moves with when dynamic, kept while kinematic
    bool kinematic = false;
    bool trigger = false;
    // Force for the coming Step, Bullet units; re-applied in every sub-step because Bullet
    // clears forces after each of them.
    btVector3 pendingForce{0, 0, 0};
    // Linear velocity at the start of the current sub-step, Bullet units: the approach speed a
    // contact report carries.
    btVector3 velocityBefore{0, 0, 0};
    float boundingRadius = 0.0f;  // world units, for the sub-step choice

    bool IsStatic() const { return mass <= 0.0f && !kinematic; }
    bool IsDynamic() const { return mass > 0.0f && !kinematic; }
};
