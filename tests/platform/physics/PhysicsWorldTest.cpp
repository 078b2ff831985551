// Bodies, handles, forces and determinism of PhysicsWorld, with the game's bodies.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/PhysicsTestBodies.h"

using namespace physics_test;

namespace {

// A world whose log lines the test can read.
struct LoggedWorld {
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(32);
    PhysicsWorld world{std::make_shared<spdlog::logger>("physics-test", sink)};

    std::string LastLine() const {
        auto lines = sink->last_formatted(1);
        return lines.empty() ? std::string{} : lines.back();
    }
    std::size_t LineCount() const { return sink->last_raw().size(); }
};

BodyDesc FreeBox(float mass) {
    BodyDesc d;
    d.shape = ShapeDesc::Box({0.02f, 0.02f, 0.02f});
    d.mass = mass;
    d.linearDamping = 0.0f;
    d.position = {0, 1, 0};
    return d;
}

}  // namespace

TEST(PhysicsForce, ForceModeChangesVelocityOverExactlyOneStep) {
    // The striker's strike: 21 * 12 = 252 N along z, spread over the next fixed step.
    for (float mass : {0.005f, kPieceMass, kStrikerMass, 2.0f}) {
        SCOPED_TRACE("mass " + std::to_string(mass));
        PhysicsWorld world;
        world.SetGravity({0, 0, 0});
        BodyHandle body = world.CreateBody(FreeBox(mass));
        world.AddForce(body, {0, 0, 252});
        EXPECT_FLOAT_EQ(world.Velocity(body).z, 0.0f) << "a force acts at the step, not before";
        world.Step();
        const float expected = 252.0f * PhysicsWorld::kFixedStep / mass;
        EXPECT_NEAR(world.Velocity(body).z, expected, expected * 1e-4f);
        world.Step();
        EXPECT_NEAR(world.Velocity(body).z, expected, expected * 1e-4f) << "the force lasts one step";
    }
}

TEST(PhysicsForce, OtherModes) {
    struct Row {
        ForceMode mode;
        Vec3 amount;
        bool immediate;
        float expectedDv;  // along x, for a body of 0.5 kg
    };
    const Row rows[] = {
        {ForceMode::Acceleration, {5, 0, 0}, false, 5.0f * PhysicsWorld::kFixedStep},
        {ForceMode::Impulse, {0.01f, 0, 0}, true, 0.01f / 0.5f},
        {ForceMode::VelocityChange, {0.3f, 0, 0}, true, 0.3f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(static_cast<int>(row.mode)));
        PhysicsWorld world;
        world.SetGravity({0, 0, 0});
        BodyHandle body = world.CreateBody(FreeBox(0.5f));
        world.AddForce(body, row.amount, row.mode);
        EXPECT_NEAR(world.Velocity(body).x, row.immediate ? row.expectedDv : 0.0f, 1e-6f);
        world.Step();
        EXPECT_NEAR(world.Velocity(body).x, row.expectedDv, 1e-5f);
    }
}

TEST(PhysicsForce, StrikeOnTheBoardLosesOnlyFrictionToTheBoard) {
    BoardWorld b;
    BodyDesc d = StrikerDesc({0, 0, -0.25f});
    d.linearDamping = 0.0f;
    BodyHandle striker = b.world.CreateBody(d);
    StepFor(b.world, 0.2f);  // settle on the board
    b.world.AddForce(striker, {0, 0, 252});
    b.world.Step();
    const float pushed = 252.0f * PhysicsWorld::kFixedStep / kStrikerMass;
    // Kinetic friction of striker on board (their coefficients multiply) takes at most mu * g * dt.
    const float mu = d.material.friction * b.desc.surfaceMaterial.friction;
    const float friction = mu * 9.81f * PhysicsWorld::kFixedStep;
    EXPECT_LE(b.world.Velocity(striker).z, pushed + 1e-4f);
    EXPECT_GE(b.world.Velocity(striker).z, pushed - friction - 1e-4f);
    EXPECT_NEAR(b.world.Velocity(striker).x, 0.0f, 1e-4f);
}

TEST(PhysicsForce, KinematicAndStaticBodiesIgnoreForces) {
    BoardWorld b;
    BodyHandle frozen = b.world.CreateBody(StrikerDesc({0, 0, 0}, true));
    b.world.AddForce(frozen, {0, 0, 252});
    b.world.AddForce(b.board.surface, {0, 252, 0});
    StepFor(b.world, 0.1f);
    EXPECT_EQ(b.world.Position(frozen), (Vec3{0, kStrikerHalfHeight, 0}));
    EXPECT_EQ(b.world.Position(b.board.surface), Vec3{});
}

TEST(PhysicsHandles, StaleHandleIsCaughtAfterItsSlotIsReused) {
    LoggedWorld w;
    BodyHandle first = w.world.CreateBody(FreeBox(1.0f));
    w.world.DestroyBody(first);
    BodyDesc d = FreeBox(1.0f);
    d.position = {0.5f, 1, 0};
    d.tag = "second";
    BodyHandle second = w.world.CreateBody(d);
    ASSERT_EQ(second.index, first.index) << "the freed slot is reused";
    EXPECT_NE(second.generation, first.generation);

    EXPECT_FALSE(w.world.IsAlive(first));
    EXPECT_TRUE(w.world.IsAlive(second));
    EXPECT_EQ(w.world.Position(first), Vec3{});
    EXPECT_EQ(w.world.Tag(first), "");
    w.world.SetPosition(first, {9, 9, 9});
    EXPECT_NE(w.LastLine().find("stale"), std::string::npos) << w.LastLine();
    EXPECT_EQ(w.world.Position(second), (Vec3{0.5f, 1, 0})) << "the stale handle must not reach the new body";
    w.world.DestroyBody(first);
    EXPECT_TRUE(w.world.IsAlive(second));
    EXPECT_EQ(w.world.BodyCount(), 1u);
    EXPECT_FALSE(w.world.IsAlive(BodyHandle{}));
}

TEST(PhysicsHandles, UnusableDescriptionsAreRefusedWithALogLine) {
    const float nan = std::nanf("");
    struct Row {
        const char* what;
        BodyDesc desc;
    };
    std::vector<Row> rows;
    auto row = [&](const char* what, auto change) {
        BodyDesc d = FreeBox(1.0f);
        change(d);
        rows.push_back({what, d});
    };
    row("nan position", [&](BodyDesc& d) { d.position.x = nan; });
    row("negative mass", [](BodyDesc& d) { d.mass = -1; });
    row("zero rotation", [](BodyDesc& d) { d.rotation = {0, 0, 0, 0}; });
    row("damping above one", [](BodyDesc& d) { d.linearDamping = 2; });
    row("negative friction", [](BodyDesc& d) { d.material.friction = -0.1f; });
    row("flat box", [](BodyDesc& d) { d.shape = ShapeDesc::Box({0.1f, 0, 0.1f}); });
    row("cylinder without radius", [](BodyDesc& d) { d.shape = ShapeDesc::Cylinder(0, 0.01f); });
    row("dynamic mesh", [](BodyDesc& d) { d.shape = ShapeDesc::Mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}); });
    row("mesh index out of range", [](BodyDesc& d) {
        d.mass = 0;
        d.shape = ShapeDesc::Mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3});
    });
    row("mesh of one degenerate triangle", [](BodyDesc& d) {
        d.mass = 0;
        d.shape = ShapeDesc::Mesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2});
    });
    row("empty compound", [](BodyDesc& d) { d.shape = ShapeDesc::Compound({}); });
    row("mesh in a compound", [](BodyDesc& d) {
        d.shape = ShapeDesc::Compound({{ShapeDesc::Mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}), {}, {}}});
    });
    row("kinematic plane", [](BodyDesc& d) {
        d.mass = 0;
        d.kinematic = true;
        d.shape = ShapeDesc::HoledPlane({1, 1}, {});
    });
    row("plane hole without radius", [](BodyDesc& d) {
        d.mass = 0;
        d.shape = ShapeDesc::HoledPlane({1, 1}, {{{0, 0}, 0}});
    });
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        LoggedWorld w;
        BodyHandle h = w.world.CreateBody(r.desc);
        EXPECT_TRUE(h.IsNull());
        EXPECT_EQ(w.world.BodyCount(), 0u);
        EXPECT_NE(w.LastLine().find("refused"), std::string::npos) << w.LastLine();
        w.world.Step();  // the world goes on
    }
}

TEST(PhysicsBodies, KinematicSwitchFreezesAndReleases) {
    PhysicsWorld world;
    BodyDesc d = FreeBox(1.0f);
    d.kinematic = true;
    BodyHandle body = world.CreateBody(d);
    StepFor(world, 0.2f);
    EXPECT_EQ(world.Position(body), (Vec3{0, 1, 0})) << "kinematic bodies ignore gravity";

    world.SetKinematic(body, false);
    StepFor(world, 0.2f);
    EXPECT_LT(world.Position(body).y, 0.9f);
    EXPECT_LT(world.Velocity(body).y, -1.0f);

    world.SetKinematic(body, true);
    EXPECT_EQ(world.Velocity(body), Vec3{}) << "frozen at once";
    Vec3 held = world.Position(body);
    StepFor(world, 0.2f);
    EXPECT_EQ(world.Position(body), held);
    world.SetKinematic(body, false);
    EXPECT_EQ(world.Velocity(body), Vec3{}) << "released from rest";
}

TEST(PhysicsBodies, TeleportedKinematicStrikerDoesNotShoveAPiece) {
    // Placing the striker jumps it across the baseline; a piece it lands beside must not be
    // struck by the jump's apparent speed.
    BoardWorld b;
    BodyHandle piece = b.world.CreateBody(PieceDesc({0, 0, 0}));
    BodyHandle striker = b.world.CreateBody(StrikerDesc({-0.2f, 0, 0}, true));
    StepFor(b.world, 0.2f);
    b.world.SetPosition(striker, {-(kPieceRadius + kStrikerRadius) - 0.0005f, kStrikerHalfHeight, 0});
    StepFor(b.world, 0.2f);
    EXPECT_LT(b.world.Velocity(piece).Length(), 1e-3f);
    EXPECT_LT(Distance(b.world.Position(piece), {0, kPieceHalfHeight, 0}), 1e-4f);
}

TEST(PhysicsBodies, ShapeSwapKeepsTheBodyAndItsMotion) {
    BoardWorld b;
    BodyHandle striker = b.world.CreateBody(StrikerDesc({0, 0, -0.2f}));
    StepFor(b.world, 0.1f);
    b.world.SetVelocity(striker, {0, 0, 1});
    ASSERT_TRUE(b.world.SetShape(striker, ShapeDesc::Cylinder(0.018f, kStrikerHalfHeight)));
    EXPECT_NEAR(b.world.Velocity(striker).z, 1.0f, 1e-5f);
    EXPECT_FALSE(b.world.SetShape(striker, ShapeDesc::HoledPlane({1, 1}, {})));
    StepFor(b.world, 0.3f);
    EXPECT_NEAR(b.world.Position(striker).y, kStrikerHalfHeight, 1e-4f) << "rests on the board with its new shape";
    EXPECT_GT(b.world.Position(striker).z, -0.2f);
}

TEST(PhysicsBodies, ShapeSwapKeepsAPushWaitingForTheNextStep) {
    // The striker is pushed and grows to its striking size in the same frame.
    BoardWorld b;
    BodyHandle striker = b.world.CreateBody(StrikerDesc({0, 0, -0.2f}));
    StepFor(b.world, 0.1f);
    const float push = b.world.Mass(striker) * 2.0f / 0.02f;  // 2 units/s after one step
    b.world.AddForce(striker, {0, 0, push}, ForceMode::Force);
    ASSERT_TRUE(b.world.SetShape(striker, ShapeDesc::Cylinder(0.018f, kStrikerHalfHeight)));
    b.world.Step(0.02f);
    EXPECT_NEAR(b.world.Velocity(striker).z, 2.0f, 0.05f);
}

TEST(PhysicsBodies, FrozenRotationKeepsABodyUpright) {
    BoardWorld b;
    BodyDesc d = PieceDesc({0, 0.05f, 0});
    d.freeze = FreezeRotationX | FreezeRotationZ;
    d.rotation = Quat::AngleAxis(30, Vec3::Right());
    BodyHandle piece = b.world.CreateBody(d);
    b.world.SetAngularVelocity(piece, {5, 2, 5});
    EXPECT_NEAR(b.world.AngularVelocity(piece).x, 0.0f, 1e-6f);
    EXPECT_NEAR(b.world.AngularVelocity(piece).y, 2.0f, 1e-6f);
    StepFor(b.world, 0.5f);
    EXPECT_NEAR(TiltDegrees(b.world, piece), 30.0f, 0.01f) << "the frozen axes never turn";
}

TEST(PhysicsDeterminism, TwoWorldsFedTheSameCallsStayIdentical) {
    BoardWorld one, two;
    auto setUp = [](BoardWorld& b) {
        std::vector<BodyHandle> bodies;
        for (Vec3 at : OpeningLayout()) bodies.push_back(b.world.CreateBody(PieceDesc(at)));
        BodyHandle striker = b.world.CreateBody(StrikerDesc({0.01f, 0, -0.25f}));
        b.world.AddForce(striker, {0, 0, kStrikerMass * 8.0f / PhysicsWorld::kFixedStep});
        bodies.push_back(striker);
        return bodies;
    };
    std::vector<BodyHandle> a = setUp(one), c = setUp(two);
    for (int step = 0; step < 150; ++step) {
        one.world.Step();
        two.world.Step();
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(one.world.Position(a[i]), two.world.Position(c[i])) << "body " << i << " differs at step " << step;
        }
        ASSERT_EQ(one.world.Contacts().size(), two.world.Contacts().size()) << "at step " << step;
    }
}
