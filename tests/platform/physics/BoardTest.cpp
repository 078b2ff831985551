// The game's board with the game's pieces: holes, cushions, fast strikes, resting and separating.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/PhysicsTestBodies.h"

using namespace physics_test;

namespace {

// Drops, pushes and strikes pieces and strikers on the game's board and checks where they end up.
// Bodies are made from descriptors, set moving by a velocity or by a force lasting one step, and
// stepped while position, tilt and contacts are read. Height sorts the outcome: at or above the
// first constant a body is on the board, between the two it lies in a hole, and below the second
// it has left the board. The contact list covers the last step only, so tests that count or watch
// contacts read it after each step.
constexpr float kOnBoardBelow = kOnBoardMinY;  // lower than this: in a hole
constexpr float kLeftBoardBelow = kInHoleMinY;  // lower than this: off the board

// How many contacts of `body` with colliders tagged `tag` began in the last step.
int Began(const PhysicsWorld& world, BodyHandle body, const std::string& tag) {
    int n = 0;
    for (const ContactEvent& e : world.Contacts()) {
        // The body may be on either side of the event, so both orders are tried and the tag is
        // taken from the opposite side. Each match adds 1.
        n += e.phase == ContactPhase::Begin && ((e.a == body && e.tagB == tag) || (e.b == body && e.tagA == tag));
    }
    return n;
}

}  // namespace

TEST(Board, Measurements) {
    BoardDesc d;
    EXPECT_TRUE(BoardColliders::Check(d)) << BoardColliders::Check(d).Error();
    auto holes = BoardColliders::HoleCentres(d);
    const float c = d.holeCentre;
    EXPECT_EQ(holes[0], (Vec3{-c, 0, c}));
    EXPECT_EQ(holes[1], (Vec3{-c, 0, -c}));
    EXPECT_EQ(holes[2], (Vec3{c, 0, -c}));
    EXPECT_EQ(holes[3], (Vec3{c, 0, c}));
    EXPECT_EQ(holes, kHoleCentres) << "the holes the referees and the computer aim at";
    BoardDesc outside = d;
    outside.holeRadius = 0.03f;
    EXPECT_FALSE(BoardColliders::Check(outside));
    PhysicsWorld world;
    const Result<BoardBodies> refused = BoardColliders::Build(world, outside);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.Error(), BoardColliders::Check(outside).Error());
    EXPECT_EQ(world.BodyCount(), 0u);
}

TEST(Board, PieceOrStrikerPushedIntoEachHoleComesToRestInItsCatch) {
    // The catch reports a fall exactly once: the striker's fall is a foul, counted on the report.
    BoardWorld b;
    for (bool striker : {false, true}) {
        for (Vec3 hole : BoardColliders::HoleCentres(b.desc)) {
            SCOPED_TRACE((striker ? "striker, hole at " : "piece, hole at ") + std::to_string(hole.x) + ", " +
                         std::to_string(hole.z));
            // Unit vector from the hole towards the middle of the board. The body starts 0.08
            // along it and is pushed the opposite way, straight at the hole.
            Vec3 inwards = (Vec3{} - hole).Normalized();
            Vec3 start = hole + inwards * 0.08f;
            BodyHandle body = b.world.CreateBody(striker ? StrikerDesc(start) : PieceDesc(start));
            b.world.SetVelocity(body, -inwards * (striker ? 0.9f : 0.6f));
            int falls = 0;
            for (int i = 0; i < 150; ++i) {
                b.world.Step();
                // Added up after each step, because the next step replaces the events. A body that
                // bounced in the catch and touched it anew would give 2.
                falls += Began(b.world, body, "Holes");
            }
            Vec3 at = b.world.Position(body);
            EXPECT_LT(at.y, kOnBoardBelow);
            // The lower bound catches a body that went through the catch instead of stopping in
            // it.
            EXPECT_GE(at.y, kLeftBoardBelow);
            EXPECT_LT(b.world.Velocity(body).Length(), 0.01f) << "at rest";
            EXPECT_EQ(falls, 1);
            // The same world serves both kinds of body at all four holes, so each body is removed
            // before the next one falls into a catch.
            b.world.DestroyBody(body);
        }
    }
}

TEST(Board, PieceOverAHoleEdgeRestsOnTheLipOrTipsIn) {
    // A flat piece half over a round hole rests on the crescent of board under it for as long as
    // its centre of mass stays on the board's side of the crescent's chord, that is while its
    // centre is more than sqrt(R^2 - r^2) from the hole's centre; nearer, it tips in. Neither way
    // does it stay tilted on the rim.
    BoardWorld b;
    Vec3 hole = BoardColliders::HoleCentres(b.desc)[2];
    Vec3 inwards = (Vec3{} - hole).Normalized();
    const float R = b.desc.holeRadius;
    // At the tipping point the line through the two crossings of the rims passes through the
    // piece's centre. The distance d, the piece's radius r and the hole's radius R then form a
    // right triangle, d^2 + r^2 = R^2. With radii of 5 and 3 the distance would be 4.
    const float tipping = std::sqrt(R * R - kPieceRadius * kPieceRadius);
    struct Row {
        float fromHoleCentre;
        bool falls;
    };
    // The last two rows stand 0.003 either side of the tipping distance, so an error of more than
    // that in the simulated support shows in one of them.
    for (Row row : {Row{R + 0.004f, false}, Row{tipping + 0.003f, false}, Row{tipping - 0.003f, true}}) {
        SCOPED_TRACE(row.fromHoleCentre);
        BodyHandle piece = b.world.CreateBody(PieceDesc(hole + inwards * row.fromHoleCentre));
        int falls = 0;
        for (int i = 0; i < 150; ++i) {
            b.world.Step();
            falls += Began(b.world, piece, "Holes");
        }
        EXPECT_EQ(falls, row.falls ? 1 : 0) << "only a piece that drops in touches the catch";
        Vec3 at = b.world.Position(piece);
        if (row.falls) {
            EXPECT_LT(at.y, kOnBoardBelow);
        } else {
            EXPECT_NEAR(at.y, kPieceHalfHeight, 1e-4f);
            EXPECT_LT(TiltDegrees(b.world, piece), 0.2f);
            // Asleep means that the piece has really settled. One that was still tipping very
            // slowly could pass the height and tilt checks.
            EXPECT_TRUE(b.world.IsSleeping(piece));
        }
        b.world.DestroyBody(piece);
    }
}

TEST(Board, PiecePushedOverACushionFallsOffTheBoard) {
    BoardWorld b;
    float onTop = b.desc.cushionHeight;
    // The cushion begins at halfSize, so half its thickness further out is the middle of its top.
    float over = b.desc.halfSize + 0.5f * b.desc.cushionThickness;
    struct Row {
        Vec3 at;
        Vec3 push;
    };
    for (Row row : {Row{{over, onTop, 0.1f}, {0.5f, 0, 0}}, Row{{-0.2f, onTop, -over}, {0, 0, -0.5f}}}) {
        // PieceDesc takes the height of the underside: a piece made at y 0 has its centre at
        // kPieceHalfHeight. Passing the cushion's height therefore sets the piece down flat on top
        // of it.
        BodyHandle piece = b.world.CreateBody(PieceDesc(row.at));
        StepFor(b.world, 0.2f);
        EXPECT_NEAR(b.world.Position(piece).y, onTop + kPieceHalfHeight, 1e-3f) << "rests on the cushion first";
        b.world.SetVelocity(piece, row.push);
        StepFor(b.world, 1.5f);
        EXPECT_LT(b.world.Position(piece).y, kLeftBoardBelow);
    }
}

TEST(Board, FastStrikerNeverPassesThroughAPiece) {
    // Watched until the step after they first touch: later the piece bounces off the cushion and
    // comes back, which is another story.
    struct Row {
        float speed;
        float offset;  // sideways, of the piece from the striker's line
    };
    // Speeds spread so that the step they meet in ends at every depth of a sub-step's travel.
    for (Row row : {Row{2.5f, 0}, Row{3, 0}, Row{7, 0}, Row{9, 0}, Row{9, 0.02f}, Row{12, 0}, Row{9, 0.035f}}) {
        SCOPED_TRACE("speed " + std::to_string(row.speed) + " offset " + std::to_string(row.offset));
        BoardWorld b;
        BodyHandle piece = b.world.CreateBody(PieceDesc({row.offset, 0, 0}));
        BodyHandle striker = b.world.CreateBody(StrikerDesc({0, 0, -0.3f}));
        // Applied for a single step, this force gives force * step / mass = row.speed, so the mass
        // cancels out and the row's speed is what the striker starts with, friction and damping
        // aside.
        b.world.AddForce(striker, {0, 0, kStrikerMass * row.speed / PhysicsWorld::kFixedStep});
        // Distance between the two centres at which the rims just touch.
        const float reach = kPieceRadius + kStrikerRadius;
        // Counts from -1, meaning no contact yet. The step of the first touch makes it 0 and the
        // step after makes it 1, which ends the loop.
        int sinceContact = -1;
        for (int i = 0; i < 20 && sinceContact < 1; ++i) {
            b.world.Step();
            // The distance is measured in x and z only, since the two bodies differ in height and
            // their rims meet in the plane of the board.
            Vec3 s = b.world.Position(striker), p = b.world.Position(piece);
            // Contacts are found before each sub-step moves the bodies, so a step can end with the
            // striker as far into the piece as one sub-step carries it, never farther.
            ASSERT_GT(std::hypot(p.x - s.x, p.z - s.z), reach - PhysicsWorld::kMaxTravel) << "overlap at step " << i;
            // With a sideways offset the striker may rightly slide past the piece, so the order
            // along z is checked for head-on rows only.
            if (row.offset == 0) {
                ASSERT_LT(s.z, p.z) << "striker passed the piece at step " << i;
            }
            bool touching = false;
            for (const ContactEvent& e : b.world.Contacts()) {
                touching = touching || (e.a == piece && e.b == striker) || (e.a == striker && e.b == piece);
            }
            // Once the first touch is seen, the count goes up whether or not the two still touch,
            // so the step after is watched even if they have already parted.
            if (sinceContact >= 0 || touching) ++sinceContact;
        }
        // Also keeps the rows honest: without it a striker that missed would satisfy the distance
        // checks and nothing would have been tested.
        ASSERT_GE(sinceContact, 1) << "they never met";
        EXPECT_GT(b.world.Velocity(piece).Length(), 0.3f * row.speed) << "the piece was struck";
    }
}

// A fast striker crossing open board needs no finer sub-steps than slow motion does; they grow to
// a sub-step's travel of the closing speed for the steps in which it can reach the piece.
TEST(Board, SubStepsFollowBodiesThatCanMeet) {
    BoardWorld b;
    const float speed = 6.0f;
    BodyHandle piece = b.world.CreateBody(PieceDesc({0, 0, 0.15f}));
    BodyHandle striker = b.world.CreateBody(StrikerDesc({0, 0, -0.2f}));
    StepFor(b.world, 0.1f);
    b.world.SetVelocity(striker, {0, 0, speed});
    const int closing = static_cast<int>(std::ceil(speed * PhysicsWorld::kFixedStep / PhysicsWorld::kMaxTravel));
    const int slowest = static_cast<int>(std::ceil(PhysicsWorld::kFixedStep / PhysicsWorld::kLongestSubStep));
    int openSteps = 0;
    bool met = false;
    for (int i = 0; i < 10 && !met; ++i) {
        const float gap = b.world.Position(piece).z - b.world.Position(striker).z - kPieceRadius - kStrikerRadius;
        const float before = b.world.Velocity(striker).z;
        b.world.Step();
        if (gap > 1.5f * speed * PhysicsWorld::kFixedStep) {
            EXPECT_EQ(b.world.LastSubSteps(), slowest) << "step " << i << ", " << gap << " m apart";
            ++openSteps;
        } else if (gap < before * PhysicsWorld::kFixedStep) {
            EXPECT_GE(b.world.LastSubSteps(), closing - 1) << "step " << i << ", " << gap << " m apart";
            met = true;
        }
    }
    EXPECT_GE(openSteps, 2);
    EXPECT_TRUE(met);
    EXPECT_GT(b.world.Velocity(piece).z, 0.5f * speed) << "the piece was struck";
}

TEST(Board, FastBodiesStayInsideTheCushions) {
    BoardWorld b;
    const float inner = b.desc.halfSize;
    struct Row {
        Vec3 direction;
        bool striker;
    };
    for (Row row : {Row{{1, 0, 0}, true}, Row{{-1, 0, 0.3f}, true}, Row{{0, 0, 1}, false}, Row{{0.3f, 0, -1}, false}}) {
        BodyHandle body = b.world.CreateBody(row.striker ? StrikerDesc({0, 0, 0}) : PieceDesc({0, 0, 0}));
        float radius = row.striker ? kStrikerRadius : kPieceRadius;
        // The slanted directions are brought to unit length so that each body starts at 9,
        // whatever its angle.
        Vec3 dir = row.direction.Normalized();
        b.world.SetVelocity(body, dir * 9.0f);
        bool bounced = false;
        for (int i = 0; i < 25; ++i) {
            b.world.Step();
            Vec3 p = b.world.Position(body);
            // At most one sub-step's travel into the cushion before it pushes back.
            ASSERT_LE(std::fabs(p.x), inner - radius + PhysicsWorld::kMaxTravel) << "step " << i;
            ASSERT_LE(std::fabs(p.z), inner - radius + PhysicsWorld::kMaxTravel) << "step " << i;
            // Speed along the original direction, negative once the body comes back. For the
            // slanted rows only one component turns round: a perfect bounce from (-1, 0, 0.3)
            // gives about -0.83 of the speed, or -7.5 at 9, so -1 leaves ample room for losses.
            bounced = bounced || Dot(b.world.Velocity(body), dir) < -1.0f;
        }
        EXPECT_TRUE(bounced);
        EXPECT_GT(b.world.Position(body).y, 0.0f) << "still on the board";
        b.world.DestroyBody(body);
    }
}

TEST(Board, PiecesRestFlatAndStill) {
    BoardWorld b;
    std::vector<BodyHandle> pieces;
    // Created 0.001 above the board so that each piece has to land and come to rest by itself.
    for (Vec3 at : OpeningLayout()) pieces.push_back(b.world.CreateBody(PieceDesc(at + Vec3{0, 0.001f, 0})));
    StepFor(b.world, 1.0f);
    std::vector<Vec3> settled;
    // Reference positions after one second. Later steps are compared with these and not with the
    // step before, so a slow creep adds up until it is caught.
    for (BodyHandle p : pieces) settled.push_back(b.world.Position(p));
    for (int i = 0; i < 100; ++i) {
        b.world.Step();
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            Vec3 at = b.world.Position(pieces[k]);
            ASSERT_NEAR(at.y, kPieceHalfHeight, 2e-5f) << "piece " << k << " sinks or hovers";
            ASSERT_LT(Distance(at, settled[k]), 2e-5f) << "piece " << k << " creeps";
            ASSERT_LT(TiltDegrees(b.world, pieces[k]), 0.05f) << "piece " << k << " rocks";
        }
    }
    for (BodyHandle p : pieces) EXPECT_TRUE(b.world.IsSleeping(p));
    // Sub-steps are spent on fast movement, so with each piece asleep one has to be enough.
    EXPECT_EQ(b.world.LastSubSteps(), 1) << "a sleeping board costs one sub-step";
}

TEST(Board, TouchingPiecesSeparateCleanly) {
    BoardWorld b;
    BodyHandle still = b.world.CreateBody(PieceDesc({0, 0, 0}));
    BodyHandle moving = b.world.CreateBody(PieceDesc({0, 0, -0.1f}));
    // Both pieces settle first, so that the height and tilt checks below measure the collision and
    // not the landing.
    StepFor(b.world, 0.1f);
    b.world.SetVelocity(moving, {0, 0, 1.5f});
    bool touched = false, parted = false;
    for (int i = 0; i < 75; ++i) {
        b.world.Step();
        Vec3 a = b.world.Position(still), c = b.world.Position(moving);
        // The rims may overlap by at most 0.0003 at the end of a step.
        ASSERT_GT(std::hypot(a.x - c.x, a.z - c.z), 2 * kPieceRadius - 3e-4f) << "overlap at step " << i;
        // A flat hit must not lift or tilt either piece, so both are checked in each step, before,
        // during and after the impact.
        for (BodyHandle p : {still, moving}) {
            ASSERT_NEAR(b.world.Position(p).y, kPieceHalfHeight, 1e-4f) << "step " << i;
            ASSERT_LT(TiltDegrees(b.world, p), 0.5f) << "step " << i;
        }
        for (const ContactEvent& e : b.world.Contacts()) {
            bool pair = (e.a == still && e.b == moving) || (e.a == moving && e.b == still);
            // Begin and End come in different steps, so both are remembered across the loop.
            touched = touched || (pair && e.phase == ContactPhase::Begin);
            parted = parted || (pair && e.phase == ContactPhase::End);
        }
    }
    EXPECT_TRUE(touched);
    EXPECT_TRUE(parted);
    EXPECT_GT(b.world.Position(still).z, 0.05f) << "momentum passed on";
    // It started at 1.5, so at least two thirds of its speed must be gone.
    EXPECT_LT(b.world.Velocity(moving).z, 0.5f);
}

TEST(Board, BreakShotLeavesNoPieceStandingOnItsRim) {
    BoardWorld b;
    std::vector<BodyHandle> pieces;
    for (Vec3 at : OpeningLayout()) pieces.push_back(b.world.CreateBody(PieceDesc(at)));
    // Set 0.005 off the middle line, so the hit is not mirror-symmetrical and pieces scatter
    // unevenly.
    BodyHandle striker = b.world.CreateBody(StrikerDesc({0.005f, 0, -0.25f}));
    b.world.AddForce(striker, {0, 0, kStrikerMass * 8.0f / PhysicsWorld::kFixedStep});
    StepFor(b.world, 6.0f);
    int onBoard = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        Vec3 at = b.world.Position(pieces[k]);
        EXPECT_GE(at.y, kLeftBoardBelow) << "piece " << k << " left through a cushion";
        // A piece in a hole may lie at any tilt and height there, so the checks for lying flat
        // apply only to those still on the board.
        if (at.y < kOnBoardBelow) continue;  // pocketed
        ++onBoard;
        EXPECT_NEAR(at.y, kPieceHalfHeight, 1e-4f) << "piece " << k;
        EXPECT_LT(TiltDegrees(b.world, pieces[k]), 1.0f) << "piece " << k;
        EXPECT_LE(std::max(std::fabs(at.x), std::fabs(at.z)), b.desc.halfSize) << "piece " << k;
    }
    // Guards the loop above: if most pieces had been pocketed, few would have been checked for
    // standing on their rims.
    EXPECT_GT(onBoard, 10);
}

TEST(Board, PieceRestsOnAMeshFloor) {
    PhysicsWorld world;
    BodyDesc floor;
    // A flat square of two triangles that share the diagonal from corner 0 to corner 2. Both are
    // wound so that their normals point up: the edges (0, 0, 0.4) and (0.4, 0, 0.4) of the first
    // have a cross product along +y.
    floor.shape = ShapeDesc::Mesh({{-0.2f, 0, -0.2f}, {-0.2f, 0, 0.2f}, {0.2f, 0, 0.2f}, {0.2f, 0, -0.2f}}, {0, 1, 2, 0, 2, 3});
    world.CreateBody(floor);
    // Falls from a height of 0.05 with its centre over the second triangle, away from the shared
    // diagonal.
    BodyHandle piece = world.CreateBody(PieceDesc({0.05f, 0.05f, -0.07f}));
    StepFor(world, 1.0f);
    EXPECT_NEAR(world.Position(piece).y, kPieceHalfHeight, 2e-4f);
    EXPECT_LT(TiltDegrees(world, piece), 2.0f);
}
