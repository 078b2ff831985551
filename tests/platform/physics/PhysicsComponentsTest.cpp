#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/PhysicsTestBodies.h"
#include "support/TestApp.h"

using namespace physics_test;

namespace {

struct ContactLog : Component {
    std::vector<std::string> events;
    std::vector<float> speeds;
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("enter:" + c.tag);
        speeds.push_back(c.relativeVelocity.Length());
    }
    void OnCollisionExit(const Collision& c) override { events.push_back("exit:" + c.tag); }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

// A disc body with its collider on a child object carrying the tag, as the game's pieces are built.
GameObject* Disc(App& app, const std::string& name, const std::string& colliderTag, Vec3 at, float radius,
                 bool kinematic, float mass = kPieceMass) {
    GameObject* o = app.CreateObject(name);
    o->transform().SetPosition(at);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = mass;
    rb->SetInitialKinematic(kinematic);
    GameObject* shape = app.CreateObject(name + "Collider");
    shape->tag = colliderTag;
    shape->transform().SetParent(&o->transform(), false);
    auto* c = shape->AddComponent<CylinderCollider>();
    c->radius = radius;
    c->height = 2.0f * kPieceHalfHeight;
    o->AddComponent<ContactLog>();
    return o;
}

GameObject* Floor(App& app) {
    GameObject* f = app.CreateObject("Floor");
    f->transform().SetPosition({0, -0.05f, 0});
    f->AddComponent<BoxCollider>()->size = {2, 0.1f, 2};
    return f;
}

}  // namespace

TEST(PhysicsComponents, ForceModeChangesVelocityByForceTimesStepOverMassAtTheNextStep) {
    TestApp t;
    GameObject* striker = Disc(t.app(), "Striker", Tags::Disk, {0, 0.5f, 0}, kStrikerRadius, false, kStrikerMass);
    auto* rb = striker->GetComponent<Rigidbody>();
    rb->AddForce({0, 0, 252}, ForceMode::Force);
    t.Step();
    EXPECT_NEAR(rb->velocity().z, 252 * 0.02f / kStrikerMass, 1e-3f);
    t.Step();
    EXPECT_NEAR(rb->velocity().z, 252 * 0.02f / kStrikerMass, 1e-3f);  // once only
    EXPECT_GT(striker->transform().position().z, 0.0f);           // written back to the transform
}

TEST(PhysicsComponents, FrozenStrikerOverFrozenPieceBeginsAndEndsContactWithTags) {
    TestApp t;
    GameObject* piece = Disc(t.app(), "Piece", Tags::Pieces, {0, kPieceHalfHeight, 0}, kPieceRadius, true);
    GameObject* striker = Disc(t.app(), "Striker", Tags::Disk,
                               {0.02f, kPieceHalfHeight, 0}, kStrikerRadius, true, kStrikerMass);
    t.Step(2);
    auto* slog = striker->GetComponent<ContactLog>();
    auto* plog = piece->GetComponent<ContactLog>();
    EXPECT_EQ(slog->Count("enter:Pieces"), 1);
    EXPECT_EQ(plog->Count("enter:Disk"), 1);
    // Slide the striker away by moving its transform, as the player does with the baseline control.
    striker->transform().SetPosition({0.2f, kPieceHalfHeight, 0});
    t.Step(2);
    EXPECT_EQ(slog->Count("exit:Pieces"), 1);
    EXPECT_EQ(plog->Count("exit:Disk"), 1);
}

TEST(PhysicsComponents, MovingAParentTeleportsAKinematicChildBody) {
    TestApp t;
    GameObject* hand = t->CreateObject("Hand");
    GameObject* striker = Disc(t.app(), "Striker", Tags::Disk,
                               {0, kPieceHalfHeight, 0}, kStrikerRadius, true, kStrikerMass);
    striker->transform().SetParent(&hand->transform());
    GameObject* piece = Disc(t.app(), "Piece", Tags::Pieces, {0.3f, kPieceHalfHeight, 0}, kPieceRadius, true);
    t.Step(2);
    EXPECT_EQ(striker->GetComponent<ContactLog>()->Count("enter:Pieces"), 0);
    hand->transform().SetPosition({0.29f, 0, 0});
    t.Step(2);
    EXPECT_EQ(striker->GetComponent<ContactLog>()->Count("enter:Pieces"), 1);
    (void)piece;
}

TEST(PhysicsComponents, ScalingTheColliderObjectReshapesTheBody) {
    TestApp t;
    // Two frozen discs 0.03 apart: a placing-size collider misses, the full size touches.
    GameObject* piece = Disc(t.app(), "Piece", Tags::Pieces, {0, kPieceHalfHeight, 0}, kPieceRadius, true);
    GameObject* striker = Disc(t.app(), "Striker", Tags::Disk,
                               {0.03f, kPieceHalfHeight, 0}, kStrikerRadius, true, kStrikerMass);
    Transform& shape = *striker->transform().GetChild(0);
    shape.SetLocalScale({0.1f, 1, 0.1f});
    t.Step(2);
    EXPECT_EQ(striker->GetComponent<ContactLog>()->Count("enter:Pieces"), 0);
    shape.SetLocalScale({1, 1, 1});
    t.Step(2);
    EXPECT_EQ(striker->GetComponent<ContactLog>()->Count("enter:Pieces"), 1);
    (void)piece;
}

TEST(PhysicsComponents, TimeScaleZeroHoldsPhysics) {
    TestApp t;
    Floor(t.app());
    GameObject* d = Disc(t.app(), "D", Tags::Pieces, {0, kPieceHalfHeight, 0}, kPieceRadius, false);
    auto* rb = d->GetComponent<Rigidbody>();
    t.Step();
    rb->SetVelocity({0, 0, 1});
    t->time.timeScale = 0;
    t.Step(50);
    EXPECT_NEAR(d->transform().position().z, 0.0f, 1e-4f);
    t->time.timeScale = 1;
    t.Step(5);
    EXPECT_GT(d->transform().position().z, 0.01f);
}

TEST(PhysicsComponents, DestroyedObjectLeavesTheWorldAndEndsItsContacts) {
    TestApp t;
    GameObject* piece = Disc(t.app(), "Piece", Tags::Pieces, {0, kPieceHalfHeight, 0}, kPieceRadius, true);
    GameObject* striker = Disc(t.app(), "Striker", Tags::Disk,
                               {0.02f, kPieceHalfHeight, 0}, kStrikerRadius, true, kStrikerMass);
    t.Step(2);
    std::size_t before = PhysicsSystem::Of(App::Current()).World().BodyCount();
    t->Destroy(piece);
    t.Step(3);
    EXPECT_EQ(PhysicsSystem::Of(App::Current()).World().BodyCount(), before - 1);
    EXPECT_EQ(striker->GetComponent<ContactLog>()->Count("exit:Pieces"), 1);
}
