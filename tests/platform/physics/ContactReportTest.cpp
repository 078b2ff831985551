// Contact begin/stay/end reports between the game's bodies on the game's board.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsTestBodies.h"

using namespace physics_test;

namespace {

// Checks the begin, stay and end reports that the world gives for pairs of bodies. Contacts lists
// the events of the last step only, so the tests step, look up a pair with Find and compare its
// phase, or gather many steps in a History. Either body of a pair may be side a, so Find accepts
// both orders and hands back a copy that outlives the next step, or nothing if the pair was not
// reported. OtherTag and the tests' own checks then pick the side they need.
std::optional<ContactEvent> Find(const PhysicsWorld& world, BodyHandle x, BodyHandle y) {
    for (const ContactEvent& e : world.Contacts()) {
        if ((e.a == x && e.b == y) || (e.a == y && e.b == x)) return e;
    }
    return std::nullopt;
}

// The other side's tag, as a component on `self` would see it.
std::string OtherTag(const ContactEvent& e, BodyHandle self) { return e.a == self ? e.tagB : e.tagA; }

// Records every event of a run per pair, in order.
struct History {
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::vector<ContactPhase>> phases;
    void Add(const PhysicsWorld& world) {
        // Stored under the order in which the event names its bodies. Count looks pairs up with
        // the lower key first, so the two agree only as long as events put the body with the lower
        // key on side a.
        for (const ContactEvent& e : world.Contacts()) phases[{e.a.Key(), e.b.Key()}].push_back(e.phase);
    }
    int Count(BodyHandle x, BodyHandle y, ContactPhase phase) const {
        auto key = x.Key() < y.Key() ? std::pair{x.Key(), y.Key()} : std::pair{y.Key(), x.Key()};
        auto it = phases.find(key);
        // A pair that was not reported at all counts as 0 for any phase, so asking for a pair that
        // stayed apart is fine.
        if (it == phases.end()) return 0;
        int n = 0;
        for (ContactPhase p : it->second) n += p == phase;
        return n;
    }
};

}  // namespace

TEST(ContactReports, FrozenStrikerOverFrozenPieceBeginsStaysAndEnds) {
    BoardWorld b;
    // The second argument makes the body kinematic, so the overlap below stays as placed and the
    // phases depend only on where the test puts the striker.
    BodyHandle piece = b.world.CreateBody(PieceDesc({0, 0, 0}, true));
    BodyHandle striker = b.world.CreateBody(StrikerDesc({0.02f, 0, 0}, true));  // overlapping

    b.world.Step();
    auto begin = Find(b.world, striker, piece);
    ASSERT_TRUE(begin);
    EXPECT_EQ(begin->phase, ContactPhase::Begin);
    EXPECT_EQ(OtherTag(*begin, striker), "Pieces");
    EXPECT_EQ(OtherTag(*begin, piece), "Disk");
    auto onBoard = Find(b.world, striker, b.board.surface);
    ASSERT_TRUE(onBoard) << "kinematic on static is reported too";
    EXPECT_EQ(onBoard->phase, ContactPhase::Begin);

    b.world.Step();
    ASSERT_TRUE(Find(b.world, striker, piece));
    EXPECT_EQ(Find(b.world, striker, piece)->phase, ContactPhase::Stay);

    // SetPosition takes the centre, so half the striker's height keeps it standing on the board.
    // Only the contact with the piece is broken, and the one with the surface must go on.
    b.world.SetPosition(striker, {0.2f, kStrikerHalfHeight, 0});
    b.world.Step();
    auto end = Find(b.world, striker, piece);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->phase, ContactPhase::End);
    EXPECT_EQ(Find(b.world, striker, b.board.surface)->phase, ContactPhase::Stay) << "still on the board";

    b.world.Step();
    EXPECT_FALSE(Find(b.world, striker, piece)) << "an ended pair is not reported again";
    EXPECT_EQ(b.world.Position(piece), (Vec3{0, kPieceHalfHeight, 0})) << "kinematic pairs do not push";
}

TEST(ContactReports, StrikeCarriesTagsUserValuesAndApproachSpeed) {
    BoardWorld b;
    BodyDesc pd = PieceDesc({0, 0, 0});
    pd.userValue = 11;
    BodyHandle piece = b.world.CreateBody(pd);
    BodyDesc sd = StrikerDesc({0, 0, -0.15f});
    sd.userValue = 22;
    // Without damping only friction slows the striker, which keeps its speed at impact inside the
    // narrow range of 2.8 to 3.0 checked below.
    sd.linearDamping = 0;
    BodyHandle striker = b.world.CreateBody(sd);
    StepFor(b.world, 0.1f);
    b.world.SetVelocity(striker, {0, 0, 3});

    std::optional<ContactEvent> begin, end;
    // Ends at the End event or after 100 steps, whichever comes first. Begin is kept as a copy,
    // since by then the list it came from has been replaced several times.
    for (int i = 0; i < 100 && !end; ++i) {
        b.world.Step();
        if (auto e = Find(b.world, striker, piece)) {
            if (e->phase == ContactPhase::Begin) begin = e;
            if (e->phase == ContactPhase::End) end = e;
        }
    }
    ASSERT_TRUE(begin);
    ASSERT_TRUE(end) << "the struck piece flies off and the contact ends";
    // Which body is side a is left open, so the user values are picked by this flag and the
    // vectors, which point from one side to the other, are negated when the striker is b.
    bool strikerIsA = begin->a == striker;
    EXPECT_EQ(strikerIsA ? begin->userA : begin->userB, 22u);
    EXPECT_EQ(strikerIsA ? begin->userB : begin->userA, 11u);
    EXPECT_EQ(OtherTag(*begin, piece), "Disk");
    // Approach speed, not rebound: a minus b, with the striker coming along +z (friction has
    // taken a little on the way).
    Vec3 strikerRelative = strikerIsA ? begin->relativeVelocity : -begin->relativeVelocity;
    EXPECT_GT(strikerRelative.z, 2.8f);
    EXPECT_LT(strikerRelative.z, 3.0f);
    EXPECT_NEAR(strikerRelative.x, 0.0f, 0.05f);
    Vec3 strikerNormal = strikerIsA ? begin->normal : -begin->normal;
    EXPECT_NEAR(strikerNormal.z, -1.0f, 0.05f) << "from the piece towards the striker, head-on";
    // Where the two rims meet, give or take how deep the striker got in its last sub-step.
    EXPECT_NEAR(begin->point.z, -kPieceRadius, PhysicsWorld::kMaxTravel) << "where the two rims meet";
}

TEST(ContactReports, RestingContactsDoNotFlicker) {
    // Nineteen pieces in the opening layout, pressed together so that neighbours touch, rest for
    // three seconds: every pair begins once and never ends.
    BoardWorld b;
    std::vector<BodyHandle> pieces;
    const std::vector<Vec3> opening = OpeningLayout();
    // Neighbours in the rings stand a pitch apart; pressed to 0.04 mm of air between them.
    const float press = (2.0f * kPieceRadius + 0.00004f) / opening[1].Length();
    for (Vec3 at : opening) pieces.push_back(b.world.CreateBody(PieceDesc(at * press)));
    History history;
    for (int i = 0; i < 150; ++i) {
        b.world.Step();
        // Gathered after each step, since a flicker of a single step would be gone from the next
        // list.
        history.Add(b.world);
    }
    for (BodyHandle p : pieces) {
        EXPECT_EQ(history.Count(p, b.board.surface, ContactPhase::Begin), 1);
        EXPECT_EQ(history.Count(p, b.board.surface, ContactPhase::End), 0);
    }
    int touchingPairs = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Starts at i + 1 so that each pair is looked at once: 19 * 18 / 2 = 171 pairs.
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            int begins = history.Count(pieces[i], pieces[j], ContactPhase::Begin);
            EXPECT_LE(begins, 1) << "pair " << i << "-" << j;
            EXPECT_EQ(history.Count(pieces[i], pieces[j], ContactPhase::End), 0) << "pair " << i << "-" << j;
            // Begins is 0 or 1 for a pair that passed the check above, so the sum is the number of
            // pairs that touched.
            touchingPairs += begins;
        }
    }
    // Without this the checks above would also pass if no two pieces had ever touched.
    EXPECT_GE(touchingPairs, 30) << "neighbours in the packing do touch";
}

TEST(ContactReports, DestroyedBodyEndsItsContactsAtTheNextStep) {
    BoardWorld b;
    BodyHandle striker = b.world.CreateBody(StrikerDesc({0, 0, 0}, true));
    BodyDesc pd = PieceDesc({0.03f, 0, 0}, true);
    pd.userValue = 7;
    BodyHandle piece = b.world.CreateBody(pd);
    b.world.Step();
    ASSERT_TRUE(Find(b.world, striker, piece));
    // Destroyed between two steps, so no event can be given at once. The pair's End has to come
    // out of the next step, when the body itself is already gone.
    b.world.DestroyBody(piece);
    b.world.Step();
    auto end = Find(b.world, striker, piece);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->phase, ContactPhase::End);
    EXPECT_EQ(OtherTag(*end, striker), "Pieces") << "the report still names what the body was";
    // The user value must survive the body too, so that whoever reads the report can still tell
    // which object it was.
    EXPECT_EQ(end->a == piece ? end->userA : end->userB, 7u);
    // The End is given once, after which the pair is forgotten as for bodies that moved apart.
    b.world.Step();
    EXPECT_FALSE(Find(b.world, striker, piece));
}

TEST(ContactReports, SwitchingKindDuringAContactNeitherEndsNorBeginsIt) {
    BoardWorld b;
    BodyHandle striker = b.world.CreateBody(StrikerDesc({0, 0, 0}, true));
    // Placed exactly two radii apart, so the rims touch without overlapping. When the bodies turn
    // dynamic there is no overlap to push them out of, and the contact can last.
    BodyHandle piece = b.world.CreateBody(PieceDesc({kPieceRadius + kStrikerRadius, 0, 0}, true));
    b.world.Step();
    ASSERT_TRUE(Find(b.world, striker, piece));
    // Covers the switch in both directions, to dynamic and back to kinematic. A world that dropped
    // and remade its contacts on a switch would report End or Begin here instead of Stay.
    for (bool kinematic : {false, true, false}) {
        b.world.SetKinematic(striker, kinematic);
        b.world.SetKinematic(piece, kinematic);
        b.world.Step();
        auto e = Find(b.world, striker, piece);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->phase, ContactPhase::Stay);
        // The contact with the board has to survive the switch as well, not just the one between
        // the two bodies.
        EXPECT_EQ(Find(b.world, piece, b.board.surface)->phase, ContactPhase::Stay);
    }
}

TEST(ContactReports, TriggerReportsWithoutPushing) {
    BoardWorld b;
    BodyDesc gate;
    gate.shape = ShapeDesc::Box({0.05f, 0.02f, 0.005f});
    gate.trigger = true;
    gate.tag = "Gate";
    BodyHandle trigger = b.world.CreateBody(gate);
    BodyDesc pd = PieceDesc({0, 0, -0.1f});
    // Keeps the piece moving: at a speed of 1 the 15 steps below carry it up to 0.3 from z -0.1,
    // past the gate at 0 and beyond the 0.05 asked for.
    pd.linearDamping = 0;
    BodyHandle piece = b.world.CreateBody(pd);
    StepFor(b.world, 0.1f);
    b.world.SetVelocity(piece, {0, 0, 1});
    std::vector<ContactPhase> seen;
    for (int i = 0; i < 15; ++i) {
        b.world.Step();
        // Steps without a report add nothing, so the first and last entries are the pair's first
        // and last phases even though the piece starts and finishes clear of the gate.
        if (auto e = Find(b.world, piece, trigger)) seen.push_back(e->phase);
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), ContactPhase::Begin);
    EXPECT_EQ(seen.back(), ContactPhase::End);
    EXPECT_GT(b.world.Position(piece).z, 0.05f) << "went straight through";
    // A push from the gate could also turn the piece aside, so x must not have changed either.
    EXPECT_NEAR(b.world.Position(piece).x, 0.0f, 1e-4f);
}
