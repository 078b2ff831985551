#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsSystem.h"

namespace {
PhysicsWorld& World(App& app) { return PhysicsSystem::Of(app).World(); }
}

void Rigidbody::OnEnable() { PhysicsSystem::Of(app()).Add(this); }
void Rigidbody::OnDisable() { PhysicsSystem::Of(app()).Remove(this); }

void Rigidbody::SetKinematic(bool kinematic) {
    kinematic_ = kinematic;
    if (body) World(app()).SetKinematic(body, kinematic);
}

Vec3 Rigidbody::velocity() const { return body ? World(app()).Velocity(body) : Vec3{}; }
Vec3 Rigidbody::angularVelocity() const { return body ? World(app()).AngularVelocity(body) : Vec3{}; }

void Rigidbody::SetVelocity(Vec3 v) {
    if (!body) PhysicsSystem::Of(app()).Sync();
    if (body) World(app()).SetVelocity(body, v);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!body) PhysicsSystem::Of(app()).Sync();
    if (body) World(app()).SetAngularVelocity(body, w);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!body) PhysicsSystem::Of(app()).Sync();
    if (body) World(app()).AddForce(body, force, mode);
}

bool Rigidbody::IsSleeping() const { return body && World(app()).IsSleeping(body); }
void Rigidbody::WakeUp() {
    if (body) World(app()).WakeUp(body);
}
void Rigidbody::Sleep() {
    if (body) World(app()).Sleep(body);
}
