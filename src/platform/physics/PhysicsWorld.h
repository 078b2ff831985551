#pragma once
// The rigid-body world of one App, over Bullet.
//
// Step(dt) advances by one fixed step (normally 0.02 s), split inside into sub-steps so that no
// body moves more than a few millimetres per sub-step: a striker at 9 m/s crosses a 0.032 m piece
// in 3.5 ms, and a single Bullet step of 20 ms would carry it straight through. The sub-step
// count follows the fastest awake body, so a board at rest costs one sub-step and a strike up to
// kMaxSubSteps.
//
// Contacts found during a Step are collected and handed out after it through Contacts(); nothing
// here calls back into game code from inside Bullet, so a handler may create, move or destroy
// bodies freely.
//
// Bodies are named by BodyHandle. A handle to a destroyed body is stale: getters return neutral
// values (zero, identity, empty) and mutators log a warning and do nothing. IsAlive() tells.
// Bad descriptions (non-finite numbers, a dynamic mesh...) are refused with a log line and a null
// handle; nothing here throws or crashes on them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/physics/PhysicsTypes.h"

namespace spdlog {
class logger;
}
class btDefaultCollisionConfiguration;
class btTransform;
class ContactDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class BulletWorld;
class BodyTable;
class ContactTracker;
struct PhysicsBody;

class PhysicsWorld {
public:
    static constexpr float kFixedStep = 0.02f;
    // Longest path of a body in one sub-step relative to anything it may meet within the Step,
    // metres: under a fifth of a piece's diameter, so a contact is met at most that deep. A body
    // that can meet nothing in the Step moves farther (see ChooseSubSteps). Restitution works
    // from the approach speed whatever the depth, and the overlap is pushed out by position alone
    // (split impulse), so going deeper costs no energy; the side-by-side normals of
    // CylinderPairAlgorithm are exact at any depth.
    // Bodies smaller than this are not kept from tunnelling; no carrom body is.
    static constexpr float kMaxTravel = 0.006f;
    // Longest sub-step while anything dynamic is awake, seconds: contacts are looked at at least
    // 100 times a second however slowly things move.
    static constexpr float kLongestSubStep = 0.01f;
    // Bounds the cost of a hard strike: kMaxSubSteps * kMaxTravel / kFixedStep = 19 m/s of
    // closing speed before the continuous collision check has to help.
    static constexpr int kMaxSubSteps = 64;

    // Logs to `log` (the App's logger), or to spdlog's default logger when null.
    explicit PhysicsWorld(std::shared_ptr<spdlog::logger> log = nullptr);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Bodies -------------------------------------------------------------------------------
    BodyHandle CreateBody(const BodyDesc& desc);
    // The body leaves at once; its contacts end at the next Step (the End events carry the tag
    // and user value it had).
    void DestroyBody(BodyHandle body);
    bool IsAlive(BodyHandle body) const;
    std::size_t BodyCount() const;

    // --- Stepping and contacts ----------------------------------------------------------------
    void Step(float dt = kFixedStep);
    // Events of the last Step, ordered by pair; valid until the next Step.
    const std::vector<ContactEvent>& Contacts() const { return contacts_; }
    int LastSubSteps() const { return lastSubSteps_; }
    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);

    // --- State of one body ----------------------------------------------------------------------
    // Setting a position or rotation teleports: the body does not sweep to it and a kinematic body
    // gains no velocity from it. A sleeping body is woken.
    Vec3 Position(BodyHandle body) const;
    void SetPosition(BodyHandle body, Vec3 position);
    Quat Rotation(BodyHandle body) const;
    void SetRotation(BodyHandle body, Quat rotation);
    // Linear velocity (m/s) and angular velocity (rad/s, world axes). Kinematic and static bodies
    // report zero and ignore setting.
    Vec3 Velocity(BodyHandle body) const;
    void SetVelocity(BodyHandle body, Vec3 velocity);
    Vec3 AngularVelocity(BodyHandle body) const;
    void SetAngularVelocity(BodyHandle body, Vec3 angularVelocity);
    // Acts on dynamic bodies only, through the centre of mass. Force and Acceleration act over
    // the next Step (and only that one); Impulse and VelocityChange act at once.
    void AddForce(BodyHandle body, Vec3 force, ForceMode mode = ForceMode::Force);

    bool IsKinematic(BodyHandle body) const;
    // A body with mass switches between kinematic and dynamic. Either way it starts at rest; its
    // contacts continue without an End/Begin in between.
    void SetKinematic(BodyHandle body, bool kinematic);
    // Freeze flags (world axes); a dynamic body keeps its frozen velocity components at zero.
    void SetFreeze(BodyHandle body, std::uint8_t freeze);
    void SetMaterial(BodyHandle body, const PhysicsMaterial& material);
    // Replaces the collision shape (the striker changes size between placing and striking);
    // false, with the old shape kept, when the new one is refused.
    bool SetShape(BodyHandle body, const ShapeDesc& shape);

    bool IsSleeping(BodyHandle body) const;
    void WakeUp(BodyHandle body);
    void Sleep(BodyHandle body);

    float Mass(BodyHandle body) const;
    const std::string& Tag(BodyHandle body) const;
    std::uint64_t UserValue(BodyHandle body) const;

private:
    void Tune();
    PhysicsBody* Live(BodyHandle body, const char* operation) const;
    Status CheckDesc(const BodyDesc& desc) const;
    void ShapeChanged(PhysicsBody& body);
    void SetMaterialOf(PhysicsBody& body, const PhysicsMaterial& material);
    void SetFreezeOf(PhysicsBody& body, std::uint8_t freeze);
    void ApplyMassState(PhysicsBody& body);
    void AddToWorld(PhysicsBody& body);
    void RemoveFromWorld(PhysicsBody& body);
    void Teleport(PhysicsBody& body, const btTransform& transform);
    int ChooseSubSteps(float dt) const;
    void RunSubStep(float h);
    void HastenSleep(float dt);
    void CollectContacts();

    std::shared_ptr<spdlog::logger> log_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<ContactDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<BulletWorld> world_;
    std::unique_ptr<BodyTable> bodies_;
    std::unique_ptr<ContactTracker> tracker_;
    std::vector<ContactEvent> contacts_;
    int lastSubSteps_ = 0;
};
