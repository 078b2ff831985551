#pragma once
// A simulated body on a game object. The physics system keeps the body and the object's transform
// in step: the simulation writes dynamic bodies' poses back after each step, and a transform moved
// by game code (a kinematic striker slid along the baseline, a piece put back) teleports its body.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;          // fraction of velocity lost per second
    float angularDrag = 0.05f;  // the same for spin
    std::uint8_t constraints = FreezeNone;

    void OnEnable() override;
    void OnDisable() override;

    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    // Force mode changes the velocity by F x step / mass at the next physics step.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // The body in the physics world, once the system has made it (null before the first step).
    BodyHandle body;
    // Kinematic state to start with; set by templates before the object wakes.
    void SetInitialKinematic(bool k) { kinematic_ = k; }

private:
    bool kinematic_ = false;
};
