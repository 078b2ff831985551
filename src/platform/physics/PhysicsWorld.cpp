#include "platform/physics/PhysicsWorld.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>
#include <cmath>
#include <span>

#include "platform/physics/BodyTable.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/ContactDispatcher.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/HoledPlaneShape.h"

namespace {

// Below these speeds for kTimeToSleep a body falls asleep. Bullet's defaults (0.8 m/s, 1 rad/s)
// would put a sliding piece to sleep in mid-board.
constexpr float kSleepLinear = 0.005f;  // m/s
constexpr float kSleepAngular = 0.15f;  // rad/s
// Bullet waits 2 s (its process-wide gDeactivationTime, left alone here) before a calm body
// sleeps; a carrom piece below 5 mm/s has stopped for good, and every awake body costs sub-steps.
constexpr float kTimeToSleep = 0.5f;  // s
// A pair whose closest points come this close (or overlap) begins to touch, metres; it stops
// when Bullet drops its last contact point (see ContactTracker).
constexpr float kTouchDistance = 1e-4f;
// Collisions slower than this get no bounce: a body resting under gravity gains about
// g * sub-step (5 cm/s at 200 Hz) each sub-step and must not hop on it.
constexpr float kRestitutionThreshold = 0.06f;  // m/s
// How far a CCD sweep may end inside another body before it counts as a hit, metres.
constexpr float kAllowedCcdPenetration = 2e-4f;
// A dynamic body moving farther than this in one sub-step is swept (continuous collision). The
// sub-step choice keeps motion towards anything a body may meet within kMaxTravel, so CCD is only
// the safety net for bodies closing faster than kMaxSubSteps allows, speeding up inside a Step or
// crossing open board, not the rule: its speculative contacts carry no bounce.
constexpr float kCcdMotion = 1.5f * PhysicsWorld::kMaxTravel;  // m

// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms, megabytes for a
// board of 21 bodies; a full board meets in a few hundred pairs at most, and a pool that runs out
// only falls back to the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vec3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(Quat q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }
bool UsableRotation(Quat q) { return Finite(q) && q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-8f; }

bool ValidMaterial(const PhysicsMaterial& m) {
    for (float v : {m.friction, m.restitution, m.rollingFriction, m.spinningFriction}) {
        if (!Finite(v) || v < 0.0f) return false;
    }
    return true;
}

btVector3 FreeAxes(std::uint8_t freeze, std::uint8_t x, std::uint8_t y, std::uint8_t z) {
    return {(freeze & x) ? 0.0f : 1.0f, (freeze & y) ? 0.0f : 1.0f, (freeze & z) ? 0.0f : 1.0f};
}

const std::string& EmptyTag() {
    static const std::string empty;
    return empty;
}

}  // namespace

PhysicsWorld::PhysicsWorld(std::shared_ptr<spdlog::logger> log)
    : log_(log ? std::move(log) : spdlog::default_logger()),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<ContactDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<BulletWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                           configuration_.get())),
      bodies_(std::make_unique<BodyTable>()),
      tracker_(std::make_unique<ContactTracker>(kTouchDistance)) {
    Tune();
}

PhysicsWorld::~PhysicsWorld() {
    for (std::size_t i = 0; i < bodies_->SlotCount(); ++i) {
        if (PhysicsBody* b = bodies_->AtSlot(static_cast<int>(i))) RemoveFromWorld(*b);
    }
}

void PhysicsWorld::Tune() {
    // A flat cylinder meets a flat surface in a single GJK point; the perturbed search adds the
    // others at once, so a piece lands and rests on its face instead of rocking on one point.
    configuration_->setConvexConvexMultipointIterations(3, 3);
    world_->setGravity(ToBulletScaled({0.0f, -9.81f, 0.0f}));
    // Static bodies only move when teleported, which refreshes their bounds itself.
    world_->setForceUpdateAllAabbs(false);

    btContactSolverInfo& solver = world_->getSolverInfo();
    // Push every overlap apart by position (split impulse), never by added velocity: a piece
    // nudged out of the board must not leave it with a hop.
    solver.m_splitImpulse = 1;
    solver.m_splitImpulsePenetrationThreshold = 0.0f;
    solver.m_restitutionVelocityThreshold = kRestitutionThreshold * kBulletScale;
    solver.m_numIterations = 10;
    // Stop iterating once an iteration changes the impulses by less than this (sum of squares,
    // Bullet units): about 2e-5 m/s on a piece, far below anything a player sees, and a board of
    // resting or sliding pieces gets there in a few iterations.
    solver.m_leastSquaresResidualThreshold = 1e-8f;
    // One friction direction per contact, along the sliding (Bullet's default): a second one
    // costs a fifth of the step and changes nothing for pieces that slide and stop.

    btDispatcherInfo& dispatch = world_->getDispatchInfo();
    dispatch.m_useContinuous = true;
    dispatch.m_allowedCcdPenetration = kAllowedCcdPenetration * kBulletScale;
    // Pairs in a fixed order whatever the order they appeared in: two worlds fed the same calls
    // stay identical.
    dispatch.m_deterministicOverlappingPairs = true;
}

// --- Bodies ------------------------------------------------------------------------------------

Status PhysicsWorld::CheckDesc(const BodyDesc& desc) const {
    if (!Finite(desc.mass) || desc.mass < 0.0f) return Status::Failure("mass must be finite and not negative");
    if (!Finite(desc.position)) return Status::Failure("position must be finite");
    if (!UsableRotation(desc.rotation)) return Status::Failure("rotation must be a finite, non-zero quaternion");
    if (!ValidMaterial(desc.material)) return Status::Failure("material values must be finite and not negative");
    for (float d : {desc.linearDamping, desc.angularDamping}) {
        if (!Finite(d) || d < 0.0f || d > 1.0f) return Status::Failure("damping must lie in [0, 1]");
    }
    if (desc.shape.kind == ShapeKind::Mesh && desc.mass > 0.0f) return Status::Failure("a mesh body must have no mass");
    return Status::Success();
}

BodyHandle PhysicsWorld::CreateBody(const BodyDesc& desc) {
    using Built = Result<std::unique_ptr<CollisionShape>>;
    const Status checked = CheckDesc(desc);
    Built built = checked ? CollisionShape::Build(desc.shape) : Built::Failure(checked.Error());
    if (built && built.Value()->IsPlane() && (desc.mass > 0.0f || desc.kinematic))
        built = Built::Failure("a body with holed planes must be static");
    if (!built) {
        log_->warn("physics: body '{}' refused: {}", desc.tag, built.Error());
        return {};
    }
    std::unique_ptr<CollisionShape> shape = std::move(built).Value();
    auto body = std::make_unique<PhysicsBody>();
    body->mass = desc.mass;
    body->kinematic = desc.kinematic;
    body->trigger = desc.trigger;
    body->tag = desc.tag;
    body->userValue = desc.userValue;

    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape->Get());
    info.m_startWorldTransform = ToBulletTransform(desc.position, desc.rotation);
    info.m_linearDamping = desc.linearDamping;
    info.m_angularDamping = desc.angularDamping;
    info.m_linearSleepingThreshold = kSleepLinear * kBulletScale;
    info.m_angularSleepingThreshold = kSleepAngular;
    body->rigid = std::make_unique<btRigidBody>(info);
    body->shape = std::move(shape);
    if (desc.trigger) {
        body->rigid->setCollisionFlags(body->rigid->getCollisionFlags() |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }

    BodyHandle handle = bodies_->Insert(std::move(body));
    PhysicsBody& b = *bodies_->Find(handle);
    b.rigid->setUserIndex(static_cast<int>(handle.index));
    ShapeChanged(b);
    SetMaterialOf(b, desc.material);
    SetFreezeOf(b, desc.freeze);
    ApplyMassState(b);
    AddToWorld(b);
    return handle;
}

void PhysicsWorld::DestroyBody(BodyHandle handle) {
    PhysicsBody* b = Live(handle, "DestroyBody");
    if (!b) return;
    RemoveFromWorld(*b);
    bodies_->Remove(handle);
}

bool PhysicsWorld::IsAlive(BodyHandle handle) const { return bodies_->Find(handle) != nullptr; }

std::size_t PhysicsWorld::BodyCount() const { return bodies_->Count(); }

PhysicsBody* PhysicsWorld::Live(BodyHandle handle, const char* operation) const {
    PhysicsBody* b = bodies_->Find(handle);
    if (!b) {
        log_->warn("physics: {} on a {} body handle ({}:{})", operation, handle.IsNull() ? "null" : "stale",
                   handle.index, handle.generation);
    }
    return b;
}

void PhysicsWorld::ShapeChanged(PhysicsBody& b) {
    btVector3 centre;
    btScalar radius = 0;
    b.shape->Get()->getBoundingSphere(centre, radius);
    b.boundingRadius = (centre.length() + radius) / kBulletScale;
    if (b.shape->IsConcave()) return;
    b.rigid->setCcdMotionThreshold(kCcdMotion * kBulletScale);
    // The swept sphere must fit inside the body, or a sweep along the board would strike the
    // board itself; its thinnest half-size does.
    b.rigid->setCcdSweptSphereRadius(b.shape->SmallestHalfSize() * kBulletScale);
}

void PhysicsWorld::SetMaterialOf(PhysicsBody& b, const PhysicsMaterial& m) {
    b.rigid->setFriction(m.friction);
    b.rigid->setRestitution(m.restitution);
    b.rigid->setRollingFriction(m.rollingFriction * kBulletScale);
    b.rigid->setSpinningFriction(m.spinningFriction * kBulletScale);
}

void PhysicsWorld::SetFreezeOf(PhysicsBody& b, std::uint8_t freeze) {
    b.rigid->setLinearFactor(FreeAxes(freeze, FreezePositionX, FreezePositionY, FreezePositionZ));
    b.rigid->setAngularFactor(FreeAxes(freeze, FreezeRotationX, FreezeRotationY, FreezeRotationZ));
    // Bullet adds its gyroscopic impulse to the angular velocity without the angular factor, so a
    // tilted body spinning about a free axis would turn about its frozen ones (noticeably once it
    // weighs as much as a carrom piece). A body that may not turn about every axis keeps no
    // precession; the others keep Bullet's default.
    constexpr int kGyroscopic = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    const bool turnsFreely = (freeze & (FreezeRotationX | FreezeRotationY | FreezeRotationZ)) == 0;
    int flags = b.rigid->getFlags() & ~kGyroscopic;
    if (turnsFreely) flags |= BT_ENABLE_GYROPSCOPIC_FORCE;
    b.rigid->setFlags(flags);
}

void PhysicsWorld::ApplyMassState(PhysicsBody& b) {
    // Bullet moves kinematic bodies as massless ones: with a mass the solver would let pieces
    // push the frozen striker.
    btVector3 inertia(0, 0, 0);
    float mass = b.IsDynamic() ? b.mass : 0.0f;
    if (mass > 0.0f) b.shape->Get()->calculateLocalInertia(mass, inertia);
    b.rigid->setMassProps(mass, inertia);
    b.rigid->setLinearFactor(b.rigid->getLinearFactor());  // refreshes the factored inverse mass
    b.rigid->updateInertiaTensor();
    int flags = b.rigid->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.rigid->setCollisionFlags(flags);
    b.rigid->setLinearVelocity({0, 0, 0});
    b.rigid->setAngularVelocity({0, 0, 0});
    b.rigid->clearForces();
    b.pendingForce.setZero();
    b.velocityBefore.setZero();
}

void PhysicsWorld::AddToWorld(PhysicsBody& b) {
    int group = btBroadphaseProxy::DefaultFilter;
    int mask = btBroadphaseProxy::AllFilter;
    if (b.IsStatic()) {
        group = btBroadphaseProxy::StaticFilter;
        mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    } else if (b.kinematic) {
        group = btBroadphaseProxy::KinematicFilter;
    }
    world_->addRigidBody(b.rigid.get(), group, mask);
    if (b.kinematic) {
        // Kept awake for good: a sleeping kinematic body would stop meeting anything.
        b.rigid->forceActivationState(DISABLE_DEACTIVATION);
    } else if (b.IsDynamic()) {
        b.rigid->forceActivationState(ACTIVE_TAG);
        b.rigid->setDeactivationTime(0);
    }
}

void PhysicsWorld::RemoveFromWorld(PhysicsBody& b) { world_->removeRigidBody(b.rigid.get()); }

// --- Stepping ----------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    contacts_.clear();
    if (!Finite(dt) || dt <= 0.0f) {
        log_->warn("physics: Step with a time step of {} ignored", dt);
        return;
    }
    int subSteps = ChooseSubSteps(dt);
    float h = dt / static_cast<float>(subSteps);
    tracker_->BeginStep();
    for (int i = 0; i < subSteps; ++i) {
        RunSubStep(h);
        CollectContacts();
    }
    for (std::size_t i = 0; i < bodies_->SlotCount(); ++i) {
        if (PhysicsBody* b = bodies_->AtSlot(static_cast<int>(i))) b->pendingForce.setZero();
    }
    HastenSleep(dt);
    tracker_->EndStep(contacts_);
    lastSubSteps_ = subSteps;
}

namespace {

// The part of a body's angular velocity that moves its outline: a cylinder spinning about its own
// axis occupies the same space throughout, however fast (pieces spin hard after a glancing hit).
btVector3 Tumbling(const PhysicsBody& b) {
    btVector3 w = b.rigid->getAngularVelocity();
    if (b.shape->Get()->getShapeType() != CYLINDER_SHAPE_PROXYTYPE) return w;
    btVector3 axis = b.rigid->getWorldTransform().getBasis().getColumn(1);
    return w - axis * w.dot(axis);
}

}  // namespace

namespace {

// What the sub-step choice needs of one body, Bullet units.
struct Sweep {
    const PhysicsBody* body;
    btVector3 at;
    btVector3 velocity;  // by the end of this Step
    btScalar spin;       // speed of its outline from tumbling
    btScalar radius;
    btScalar speed;      // the most any point of it moves per second
};

// A body that does not move under forces (static, kinematic, asleep) as the sub-step choice sees
// it: its holed planes placed in the world, Bullet units.
struct Fixed {
    const PhysicsBody* body;
    btVector3 velocity;
    std::size_t firstPlane, planeCount;
};
struct PlaneFrame {
    const HoledPlaneShape* plane;
    btTransform world;
};

// How fast `mover` closes on `other` when it may come near it within `dt`; 0 when it cannot reach
// it. Against a holed plane only the approach along its normal counts while the mover stays wholly
// over solid ground (a piece slides along the board at any speed); near a hole or an edge, and
// against anything else, its whole speed counts.
btScalar ClosingOnFixed(const Sweep& mover, const Fixed& other, std::span<const PlaneFrame> planes, float dt) {
    // The disc around the middle of its path that holds the whole path.
    const btVector3 middle = mover.at + mover.velocity * (dt / 2);
    const btScalar reach = mover.radius + mover.speed * (dt / 2) + PhysicsWorld::kMaxTravel * kBulletScale;
    const btScalar full = (mover.velocity - other.velocity).length() + mover.spin;
    const CollisionShape& shape = *other.body->shape;
    if (other.planeCount > 0) {
        btScalar closing = 0;
        for (const PlaneFrame& part : planes.subspan(other.firstPlane, other.planeCount)) {
            const btVector3 local = part.world.invXform(middle);
            if (local.y() > reach || local.y() < -HoledPlaneShape::kDepth - reach ||
                part.plane->Beyond(local.x(), local.z(), reach)) {
                continue;
            }
            if (!part.plane->IsSolid(local.x(), local.z(), reach)) return full;
            const btVector3 normal = part.world.getBasis().getColumn(1);
            closing = std::max(closing, -mover.velocity.dot(normal) + mover.spin);
        }
        if (!shape.HasOtherParts()) return closing;
    }
    btVector3 low, high;
    other.body->rigid->getCollisionShape()->getAabb(other.body->rigid->getWorldTransform(), low, high);
    btVector3 nearest = middle;
    nearest.setMax(low);
    nearest.setMin(high);
    return nearest.distance(middle) < reach ? full : 0;
}

}  // namespace

// Each body must not move more than kMaxTravel per sub-step relative to whatever it may meet in
// this Step: another body, a cushion, a hole's lip. Bodies far from everything, however fast, need
// no more than the slowest sub-steps, which is most of the board after a break.
int PhysicsWorld::ChooseSubSteps(float dt) const {
    const btScalar travel = kMaxTravel * kBulletScale;
    btScalar needed = 0.0f;  // sub-steps, before rounding up
    std::vector<Sweep> sweeps;
    sweeps.reserve(bodies_->Count());
    for (std::size_t i = 0; i < bodies_->SlotCount(); ++i) {
        const PhysicsBody* b = bodies_->AtSlot(static_cast<int>(i));
        if (!b || !b->IsDynamic() || !b->rigid->isActive()) continue;
        // The velocity this Step's force will have added by its end counts already.
        Sweep s{b, b->rigid->getWorldTransform().getOrigin(),
                b->rigid->getLinearVelocity() + b->pendingForce * (dt * b->rigid->getInvMass()),
                Tumbling(*b).length() * b->boundingRadius * kBulletScale, b->boundingRadius * kBulletScale, 0};
        s.speed = s.velocity.length() + s.spin;
        // Falling or rising, a flat body may travel only its own half-thickness per sub-step, or
        // it could pass through a thin floor (a mesh has no thickness at all).
        const btScalar upDown = std::fabs(s.velocity.y()) + s.spin;
        needed = std::max(needed, upDown * dt / (b->shape->SmallestHalfSize() * kBulletScale));
        sweeps.push_back(s);
    }
    // Nothing dynamic awake: one sub-step refreshes the contacts of kinematic and sleeping bodies.
    if (sweeps.empty()) return 1;

    std::vector<Fixed> fixed;
    std::vector<PlaneFrame> planes;
    fixed.reserve(bodies_->Count());
    for (std::size_t i = 0; i < bodies_->SlotCount(); ++i) {
        const PhysicsBody* o = bodies_->AtSlot(static_cast<int>(i));
        if (!o || (o->IsDynamic() && o->rigid->isActive())) continue;
        const btVector3 v = o->kinematic ? o->rigid->getLinearVelocity() : btVector3(0, 0, 0);
        const btTransform& frame = o->rigid->getWorldTransform();
        fixed.push_back({o, v, planes.size(), o->shape->Planes().size()});
        for (const CollisionShape::PlanePart& part : o->shape->Planes()) planes.push_back({part.plane, frame * part.local});
    }

    for (std::size_t m = 0; m < sweeps.size(); ++m) {
        const Sweep& a = sweeps[m];
        for (std::size_t n = m + 1; n < sweeps.size(); ++n) {
            const Sweep& b = sweeps[n];
            // Their closest approach in this Step, moving as they move now: a pair that stays
            // apart, or that touches only as it draws apart, cannot pass through each other.
            const btVector3 apart = b.at - a.at, w = b.velocity - a.velocity;
            const btScalar w2 = w.length2();
            const btScalar t = w2 > 0 ? std::clamp(-apart.dot(w) / w2, btScalar(0), btScalar(dt)) : 0;
            const btScalar gap = (apart + w * t).length() - a.radius - b.radius;
            if (gap >= travel + (a.spin + b.spin) * dt) continue;
            needed = std::max(needed, (std::sqrt(w2) + a.spin + b.spin) * dt / travel);
        }
        for (const Fixed& o : fixed) needed = std::max(needed, ClosingOnFixed(a, o, planes, dt) * dt / travel);
    }
    int byTime = static_cast<int>(std::ceil(dt / kLongestSubStep - 1e-3f));
    return std::clamp(std::max(byTime, static_cast<int>(std::ceil(needed))), 1, kMaxSubSteps);
}

void PhysicsWorld::HastenSleep(float dt) {
    if (gDeactivationTime <= kTimeToSleep) return;
    // Bullet counts a body's calm time itself (and resets it when the body moves); topping it up
    // makes it reach Bullet's threshold after kTimeToSleep instead.
    const float extra = dt * (gDeactivationTime / kTimeToSleep - 1.0f);
    for (std::size_t i = 0; i < bodies_->SlotCount(); ++i) {
        PhysicsBody* b = bodies_->AtSlot(static_cast<int>(i));
        if (!b || !b->IsDynamic() || !b->rigid->isActive()) continue;
        float calm = b->rigid->getDeactivationTime();
        if (calm > 0.0f) b->rigid->setDeactivationTime(calm + extra);
    }
}

void PhysicsWorld::RunSubStep(float h) {
    for (std::size_t i = 0; i < bodies_->SlotCount(); ++i) {
        PhysicsBody* b = bodies_->AtSlot(static_cast<int>(i));
        if (!b || !b->IsDynamic()) continue;
        b->velocityBefore = b->rigid->getLinearVelocity();
        if (!b->pendingForce.isZero()) b->rigid->applyCentralForce(b->pendingForce);
    }
    // One variable step of exactly h: Bullet's own fixed-step loop would drift from the caller's
    // step by its rounding, and clears forces only after all its sub-steps.
    world_->stepSimulation(h, 0, h);
}

void PhysicsWorld::CollectContacts() {
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0 || world_->IsPredictive(m)) continue;
        int deepest = 0;
        bool pushed = false;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
            pushed = pushed || p.getAppliedImpulse() > 0;
        }
        const btManifoldPoint& p = m->getContactPoint(deepest);
        PhysicsBody* a = bodies_->AtSlot(m->getBody0()->getUserIndex());
        PhysicsBody* b = bodies_->AtSlot(m->getBody1()->getUserIndex());
        if (!a || !b) continue;
        // A fast pair can collide through a point still a fraction of a millimetre apart (the
        // solver stops the approach before the gap closes); an impulse there is a touch too.
        float distance = p.getDistance() / kBulletScale;
        if (pushed) distance = std::min(distance, 0.0f);
        tracker_->Touch({a->handle, &a->tag, a->userValue}, {b->handle, &b->tag, b->userValue}, distance,
                        FromBulletScaled(a->velocityBefore - b->velocityBefore),
                        FromBulletScaled(p.getPositionWorldOnB()), FromBulletRaw(p.m_normalWorldOnB));
    }
}

Vec3 PhysicsWorld::Gravity() const { return FromBulletScaled(world_->getGravity()); }

void PhysicsWorld::SetGravity(Vec3 gravity) {
    if (!Finite(gravity)) {
        log_->warn("physics: non-finite gravity ignored");
        return;
    }
    world_->setGravity(ToBulletScaled(gravity));
    for (std::size_t i = 0; i < bodies_->SlotCount(); ++i) {
        PhysicsBody* b = bodies_->AtSlot(static_cast<int>(i));
        if (b && b->IsDynamic()) {
            b->rigid->setGravity(world_->getGravity());
            b->rigid->activate(true);
        }
    }
}

// --- State of one body -------------------------------------------------------------------------

void PhysicsWorld::Teleport(PhysicsBody& b, const btTransform& transform) {
    b.rigid->setWorldTransform(transform);
    // Bullet derives a kinematic body's velocity from its last two transforms; making them equal
    // keeps a teleport from turning into a shove.
    b.rigid->setInterpolationWorldTransform(transform);
    if (b.IsDynamic()) b.rigid->activate(true);
    world_->updateSingleAabb(b.rigid.get());
}

Vec3 PhysicsWorld::Position(BodyHandle handle) const {
    const PhysicsBody* b = bodies_->Find(handle);
    return b ? FromBulletScaled(b->rigid->getWorldTransform().getOrigin()) : Vec3{};
}

void PhysicsWorld::SetPosition(BodyHandle handle, Vec3 position) {
    PhysicsBody* b = Live(handle, "SetPosition");
    if (!b) return;
    if (!Finite(position)) {
        log_->warn("physics: non-finite position for '{}' ignored", b->tag);
        return;
    }
    btTransform t = b->rigid->getWorldTransform();
    t.setOrigin(ToBulletScaled(position));
    Teleport(*b, t);
}

Quat PhysicsWorld::Rotation(BodyHandle handle) const {
    const PhysicsBody* b = bodies_->Find(handle);
    return b ? FromBullet(b->rigid->getWorldTransform().getRotation()) : Quat{};
}

void PhysicsWorld::SetRotation(BodyHandle handle, Quat rotation) {
    PhysicsBody* b = Live(handle, "SetRotation");
    if (!b) return;
    if (!UsableRotation(rotation)) {
        log_->warn("physics: unusable rotation for '{}' ignored", b->tag);
        return;
    }
    btTransform t = b->rigid->getWorldTransform();
    t.setRotation(ToBullet(rotation.Normalized()));
    Teleport(*b, t);
}

Vec3 PhysicsWorld::Velocity(BodyHandle handle) const {
    const PhysicsBody* b = bodies_->Find(handle);
    return b && b->IsDynamic() ? FromBulletScaled(b->rigid->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::SetVelocity(BodyHandle handle, Vec3 velocity) {
    PhysicsBody* b = Live(handle, "SetVelocity");
    if (!b || !b->IsDynamic() || !Finite(velocity)) return;
    b->rigid->setLinearVelocity(ToBulletScaled(velocity) * b->rigid->getLinearFactor());
    b->rigid->activate(true);
}

Vec3 PhysicsWorld::AngularVelocity(BodyHandle handle) const {
    const PhysicsBody* b = bodies_->Find(handle);
    return b && b->IsDynamic() ? FromBulletRaw(b->rigid->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::SetAngularVelocity(BodyHandle handle, Vec3 angularVelocity) {
    PhysicsBody* b = Live(handle, "SetAngularVelocity");
    if (!b || !b->IsDynamic() || !Finite(angularVelocity)) return;
    b->rigid->setAngularVelocity(ToBulletRaw(angularVelocity) * b->rigid->getAngularFactor());
    b->rigid->activate(true);
}

void PhysicsWorld::AddForce(BodyHandle handle, Vec3 force, ForceMode mode) {
    PhysicsBody* b = Live(handle, "AddForce");
    if (!b || !b->IsDynamic()) return;
    if (!Finite(force)) {
        log_->warn("physics: non-finite force on '{}' ignored", b->tag);
        return;
    }
    btVector3 f = ToBulletScaled(force);
    switch (mode) {
        case ForceMode::Force: b->pendingForce += f; break;
        case ForceMode::Acceleration: b->pendingForce += f * b->mass; break;
        case ForceMode::Impulse: b->rigid->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            b->rigid->setLinearVelocity(b->rigid->getLinearVelocity() + f * b->rigid->getLinearFactor());
            break;
    }
    b->rigid->activate(true);
}

bool PhysicsWorld::IsKinematic(BodyHandle handle) const {
    const PhysicsBody* b = bodies_->Find(handle);
    return b && b->kinematic;
}

void PhysicsWorld::SetKinematic(BodyHandle handle, bool kinematic) {
    PhysicsBody* b = Live(handle, "SetKinematic");
    if (!b || b->kinematic == kinematic) return;
    if (b->mass <= 0.0f) {
        log_->warn("physics: '{}' has no mass and cannot switch between kinematic and dynamic", b->tag);
        return;
    }
    // Bullet files bodies by kind when they enter the world (filter group, activation, the list
    // of moving bodies), so a change of kind is a leave and a re-entry. The pair's contact is
    // found again in the next sub-step, inside the same Step's debounce.
    RemoveFromWorld(*b);
    b->kinematic = kinematic;
    ApplyMassState(*b);
    AddToWorld(*b);
}

void PhysicsWorld::SetFreeze(BodyHandle handle, std::uint8_t freeze) {
    PhysicsBody* b = Live(handle, "SetFreeze");
    if (!b) return;
    SetFreezeOf(*b, freeze);
    btVector3 v = b->rigid->getLinearVelocity() * b->rigid->getLinearFactor();
    btVector3 w = b->rigid->getAngularVelocity() * b->rigid->getAngularFactor();
    b->rigid->setLinearVelocity(v);
    b->rigid->setAngularVelocity(w);
}

void PhysicsWorld::SetMaterial(BodyHandle handle, const PhysicsMaterial& material) {
    PhysicsBody* b = Live(handle, "SetMaterial");
    if (!b) return;
    if (!ValidMaterial(material)) {
        log_->warn("physics: invalid material for '{}' ignored", b->tag);
        return;
    }
    SetMaterialOf(*b, material);
}

bool PhysicsWorld::SetShape(BodyHandle handle, const ShapeDesc& desc) {
    PhysicsBody* b = Live(handle, "SetShape");
    if (!b) return false;
    using Built = Result<std::unique_ptr<CollisionShape>>;
    Built built = CollisionShape::Build(desc);
    // A plane is concave too: its own words come first.
    if (built && built.Value()->IsPlane() && !b->IsStatic())
        built = Built::Failure("a body with holed planes must be static");
    if (built && built.Value()->IsConcave() && b->mass > 0.0f) built = Built::Failure("a mesh body must have no mass");
    if (!built) {
        log_->warn("physics: new shape for '{}' refused: {}", b->tag, built.Error());
        return false;
    }
    std::unique_ptr<CollisionShape> shape = std::move(built).Value();
    // A new shape keeps the body's motion and a push still waiting for the next step: the striker
    // grows to its striking size in the same frame as it is pushed.
    btVector3 v = b->rigid->getLinearVelocity(), w = b->rigid->getAngularVelocity();
    btVector3 pending = b->pendingForce;
    RemoveFromWorld(*b);
    b->rigid->setCollisionShape(shape->Get());
    b->shape = std::move(shape);
    ShapeChanged(*b);
    ApplyMassState(*b);
    AddToWorld(*b);
    if (b->IsDynamic()) {
        b->rigid->setLinearVelocity(v);
        b->rigid->setAngularVelocity(w);
        b->pendingForce = pending;
    }
    return true;
}

bool PhysicsWorld::IsSleeping(BodyHandle handle) const {
    const PhysicsBody* b = bodies_->Find(handle);
    return b && b->IsDynamic() && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyHandle handle) {
    PhysicsBody* b = Live(handle, "WakeUp");
    if (b && b->IsDynamic()) b->rigid->activate(true);
}

void PhysicsWorld::Sleep(BodyHandle handle) {
    PhysicsBody* b = Live(handle, "Sleep");
    if (!b || !b->IsDynamic()) return;
    b->rigid->setLinearVelocity({0, 0, 0});
    b->rigid->setAngularVelocity({0, 0, 0});
    b->rigid->setActivationState(ISLAND_SLEEPING);
}

float PhysicsWorld::Mass(BodyHandle handle) const {
    const PhysicsBody* b = bodies_->Find(handle);
    return b ? b->mass : 0.0f;
}

const std::string& PhysicsWorld::Tag(BodyHandle handle) const {
    const PhysicsBody* b = bodies_->Find(handle);
    return b ? b->tag : EmptyTag();
}

std::uint64_t PhysicsWorld::UserValue(BodyHandle handle) const {
    const PhysicsBody* b = bodies_->Find(handle);
    return b ? b->userValue : 0;
}
