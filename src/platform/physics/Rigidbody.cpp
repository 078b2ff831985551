#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsSystem.h"

namespace {
PhysicsWorld& World() { return PhysicsSystem::Get().World(); }
}

void Rigidbody::OnEnable() { PhysicsSystem::Get().Add(this); }
void Rigidbody::OnDisable() { PhysicsSystem::Get().Remove(this); }

void Rigidbody::SetKinematic(bool kinematic) {
    kinematic_ = kinematic;
    if (body) World().SetKinematic(body, kinematic);
}

Vec3 Rigidbody::velocity() const { return body ? World().Velocity(body) : Vec3{}; }
Vec3 Rigidbody::angularVelocity() const { return body ? World().AngularVelocity(body) : Vec3{}; }

void Rigidbody::SetVelocity(Vec3 v) {
    if (!body) PhysicsSystem::Get().Sync();
    if (body) World().SetVelocity(body, v);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!body) PhysicsSystem::Get().Sync();
    if (body) World().SetAngularVelocity(body, w);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!body) PhysicsSystem::Get().Sync();
    if (body) World().AddForce(body, force, mode);
}

bool Rigidbody::IsSleeping() const { return body && World().IsSleeping(body); }
void Rigidbody::WakeUp() {
    if (body) World().WakeUp(body);
}
void Rigidbody::Sleep() {
    if (body) World().Sleep(body);
}
