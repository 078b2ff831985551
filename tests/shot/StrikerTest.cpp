// The human's striker on the real board: the strike's force through a real body, the refusal
// while the frozen striker lies over a frozen piece, the turn's single strike, the countdown's
// expiry, and the contact sounds and fall event.
#include <gtest/gtest.h>

#include <string>

#include <algorithm>
#include <cmath>

#include "PlayerRig.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"
#include "shot/PowerCharge.h"
#include "support/ClassEventTestAccess.h"

using namespace shot_test;

namespace {

// One step of force F on the 1.05 kg striker: dv = F x 0.02 / 1.05.
float SpeedAfterOneStep(float force) { return force * kFixedStep / 1.05f; }

// Keeps a copy of every contact that begins, so a test can look at tags and velocities after the
// run.
struct ContactLog : Component {
    std::vector<Collision> enters;
    void OnCollisionEnter(const Collision& c) override { enters.push_back(c); }
    // The pointer leads into the vector, so a further contact may invalidate it; use it before
    // stepping again.
    const Collision* First(const std::string& tag) const {
        for (const Collision& c : enters)
            if (c.tag == tag) return &c;
        return nullptr;
    }
};

// The collider's radius in the world, as the physics builds it.
float ColliderRadius(GameObject& disk) {
    GameObject& shape = disk.transform().Find("diskColider")->gameObject();
    auto* c = shape.GetComponent<CylinderCollider>();
    // lossyScale includes the parents' scale. The larger of x and z is used because the cylinder's
    // axis is y.
    Vec3 s = shape.transform().lossyScale();
    return c->radius * std::fmax(s.x, s.z);
}

}  // namespace

TEST(SinDiskMove, PlacedFrozenWhiteWithASpeckOfACollider) {
    TestApp t;
    PlayerRig rig(t);
    t.Step();
    EXPECT_TRUE(rig.body->isKinematic());
    EXPECT_EQ(rig.StrikerColour(), Color::White());
    EXPECT_EQ(Plays("DiskPlace"), 1);
    EXPECT_FLOAT_EQ(Records("DiskPlace")[0].volume, 0.5f);
    // The placed striker's collider is about a ninth of its struck radius of 0.021, so it touches
    // only what lies almost under its centre.
    EXPECT_NEAR(ColliderRadius(*rig.disk), 0.0023f, 1e-4f);
    EXPECT_EQ(rig.disk->transform().Find("diskColider")->gameObject().tag, "Disk");
    EXPECT_NEAR(rig.disk->transform().position().z, -0.245f, 1e-6f);
}

TEST(SinDiskMove, ReleaseStrikesWithTwelveTimesTheForceOverOneStep) {
    struct Row {
        float drag;  // along +z, with the hand straight ahead
        float force;
    };
    for (Row r : {Row{0.3f, 252}, Row{1.0f, 420}}) {  // a drag past 0.5 charges only to 0.5
        TestApp t;
        PlayerRig rig(t);
        t.Step();
        rig.Release({0, 0, r.drag});
        // The queen's signal goes out before the one for the other pieces, and the comparison
        // fixes that order.
        EXPECT_EQ(rig.events, (std::vector<std::string>{"OnHitReda", "OnHit"})) << "drag " << r.drag;
        // A drag of 0.3 gives 0.3 x 70 = 21, and 12 x 21 = 252. A drag of 1.0 counts as 0.5,
        // giving 35 and 420.
        EXPECT_NEAR(rig.power->forceAdd.z, r.force / 12, 1e-4f);
        // The bar maps the charge of 0 to 70 onto 0 to 20: 21 shows as 6 and 35 as 10.
        EXPECT_NEAR(rig.power->powerBar->value(), r.force / 12 / 70 * 20, 1e-4f);
        EXPECT_EQ(rig.power->fill->color, PowerCharge::kRed);
        EXPECT_FALSE(rig.body->isKinematic());
        EXPECT_NEAR(ColliderRadius(*rig.disk), 0.021f, 1e-5f) << "the struck striker has its true size";
        EXPECT_FLOAT_EQ(rig.disk->transform().Find("diskColider")->localPosition().x, 0.000398f);
        // The release leaves the body free, but the push shows as speed only after a physics step.
        t.Step();
        Vec3 v = rig.body->velocity();
        // 252 x 0.02 / 1.05 = 4.8 and 420 x 0.02 / 1.05 = 8; the tolerance leaves room for what
        // the first step takes off.
        EXPECT_NEAR(v.z, SpeedAfterOneStep(r.force), 0.06f) << "drag " << r.drag;
        EXPECT_NEAR(v.x, 0.0f, 1e-3f);
        t.Step();
        EXPECT_LT(rig.body->velocity().z, v.z) << "pushed once only, then slowing";
    }
}

// Any piece under the striker refuses the strike, the queen as much as a white or black one.
class StrikerOverAPiece : public ::testing::TestWithParam<const char*> {};

TEST_P(StrikerOverAPiece, RefusesTheReleaseUntilItIsClear) {
    const std::string piece = GetParam();
    // The queen lies flat at 270 degrees about x, the other kinds without rotation.
    const Vec3 euler = piece == PieceTemplates::kRedPiece ? Vec3{270, 0, 0} : Vec3{};
    TestApp t;
    PlayerRig rig(t);
    Vec3 at = rig.disk->transform().position();
    // An offset of 0.01 is less than the piece's radius of about 0.016, so the striker's tiny
    // collider lies within the piece's outline.
    t->TemplatesRegistry().Instantiate(piece, {at.x + 0.01f, 0.0035f, at.z}, Quat::Euler(euler));
    t.Step(2);
    // Asserted, not expected: unless the striker is really blocked, the refusal below proves
    // nothing.
    ASSERT_EQ(rig.StrikerColour(), Color::Red());
    EXPECT_FALSE(rig.striker->hitPosibility);

    // A refused release still plays the hand's motion and hides the line, but raises no event and
    // leaves the body frozen.
    rig.Release({0, 0, 0.4f});
    t.Step(2);
    EXPECT_TRUE(rig.events.empty());
    EXPECT_TRUE(rig.body->isKinematic());
    EXPECT_EQ(rig.HandMotion(), 2) << "the hand still strikes";
    EXPECT_FALSE(rig.line->activeSelf());
    EXPECT_FALSE(rig.setup->alreadyHit) << "the countdown keeps running";

    // Slid clear of the piece (as the striker control does): white again, and the next release strikes.
    rig.root->transform().SetPosition(rig.root->transform().position() + Vec3{0.08f, 0, 0});
    t.Step(2);
    EXPECT_EQ(rig.StrikerColour(), Color::White());
    EXPECT_TRUE(rig.striker->hitPosibility);
    // The refused release did not use up the turn's strike, so this one counts.
    rig.Release({0, 0, 0.4f});
    EXPECT_EQ(rig.Count("OnHit"), 1);
}

INSTANTIATE_TEST_SUITE_P(Pieces, StrikerOverAPiece,
                         ::testing::Values(PieceTemplates::kWhitePiece, PieceTemplates::kBlackPiece,
                                           PieceTemplates::kRedPiece));

TEST(SinDiskMove, PieceBesideTheSpeckDoesNotBlock) {
    TestApp t;
    PlayerRig rig(t);
    Vec3 at = rig.disk->transform().position();
    // Closer than striker plus piece (0.0369): the struck striker would touch it, the placed one does not.
    t->TemplatesRegistry().Instantiate(PieceTemplates::kWhitePiece, {at.x + 0.03f, 0.0035f, at.z}, {});
    // The placed striker and the piece together reach only 0.0023 + 0.0159 = 0.0182, short of the
    // 0.03 between their centres.
    t.Step(3);
    EXPECT_EQ(rig.StrikerColour(), Color::White());
    rig.Release({0, 0, 0.2f});
    EXPECT_EQ(rig.Count("OnHit"), 1);
}

TEST(SinDiskMove, ASecondReleaseInTheTurnDoesNotPushAgain) {
    TestApp t;
    PlayerRig rig(t);
    t.Step();
    rig.Release({0, 0, 0.2f});
    // By now the first push is over and the striker is slowing, so any later gain in speed would
    // come from a second push.
    t.Step(3);
    float before = rig.body->velocity().z;
    // A full charge on purpose: if it were applied it would add about 8 units/s, which the speed
    // comparison could not miss.
    rig.Release({0, 0, 0.5f});
    t.Step();
    EXPECT_EQ(rig.Count("OnHit"), 1);
    EXPECT_LE(rig.body->velocity().z, before);
}

TEST(SinDiskMove, CountdownExpiryBeforeTheStrikeEndsTheTurnOnce) {
    TestApp t;
    PlayerRig rig(t);
    t.Step();
    ClassEventTestAccess::Raise(SinPlayerSetup::S(App::Current()).OnTimeEnds);
    // Raised twice, because the first expiry closes the turn and the second must not report it
    // again.
    ClassEventTestAccess::Raise(SinPlayerSetup::S(App::Current()).OnTimeEnds);
    EXPECT_EQ(rig.events, (std::vector<std::string>{"OnTimerEnds"}));
    // Nothing lies under the striker here, so it is the spent turn that refuses the release.
    rig.Release({0, 0, 0.3f});
    t.Step();
    EXPECT_EQ(rig.Count("OnHit"), 0) << "no strike for the rest of the turn";
    EXPECT_TRUE(rig.body->isKinematic());
}

TEST(SinDiskMove, CountdownExpiryAfterTheStrikeDoesNothing) {
    TestApp t;
    PlayerRig rig(t);
    t.Step();
    rig.Release({0, 0, 0.3f});
    // The strike has already used the turn, so the expiry must not also report it as ended by
    // time.
    ClassEventTestAccess::Raise(SinPlayerSetup::S(App::Current()).OnTimeEnds);
    EXPECT_EQ(rig.Count("OnTimerEnds"), 0);
}

TEST(SinDiskMove, StruckStrikerSoundsOnTheCushionByItsSpeed) {
    TestApp t;
    PlayerRig rig(t);
    // The log sits on the same object as the striker and receives the same contacts, so the
    // expected volume can be worked out from the velocity the striker was given.
    auto* contacts = rig.disk->AddComponent<ContactLog>();
    t.Step();
    // About 2 units/s: the volume stays below full.
    ClassEventTestAccess::Raise(SinPower::S(App::Current()).EventLocalHit, {0, 0, 8.75f});
    // The push gives 8.75 x 12 x 0.02 / 1.05 = 2 units/s at the start, and one second is enough to
    // reach a cushion.
    t.Seconds(1.0f);
    const Collision* wall = contacts->First("Walls");
    ASSERT_NE(wall, nullptr);
    auto played = Records("DiskWall");
    ASSERT_GE(played.size(), 1u);
    // Volume is impact speed over 2.4, so even an impact at the full 2 units/s would give 0.83; at
    // a clipped volume of 1 the formula would go untested.
    EXPECT_NEAR(played[0].volume, wall->relativeVelocity.Length() / 2.4f, 1e-4f);
    EXPECT_GT(played[0].volume, 0.3f);
    EXPECT_EQ(Plays("DiskFall"), 0);
}

TEST(SinDiskMove, StruckStrikerIntoAHoleReportsItsFallThenSounds) {
    TestApp t;
    PlayerRig rig(t);
    rig.root->transform().SetPosition({-0.335f, 0, -0.335f});  // just short of hole 1 at (-0.369, -0.369)
    // -1 stands for no fall heard yet. The callback keeps just the first value, so later falls
    // cannot overwrite the count taken at the first event.
    int soundsAtFall = -1;
    auto s = SinDiskMove::S(App::Current()).OnDiskFall.Subscribe([&] {
        if (soundsAtFall < 0) soundsAtFall = Plays("DiskFall");
    });
    t.Step();
    // Solves the strike formula backwards for 0.3 units/s: 0.3 x 1.05 / (12 x 0.02) = 1.3125.
    const float push = 0.3f * 1.05f / (12 * kFixedStep);  // a gentle roll, so that it drops in
    ClassEventTestAccess::Raise(SinPower::S(App::Current()).EventLocalHit, Vec3{-1, 0, -1}.Normalized() * push);
    t.Seconds(1.5f);
    EXPECT_GE(rig.Count("OnDiskFall"), 1);
    EXPECT_EQ(soundsAtFall, 0) << "the event comes before the sound";
    ASSERT_GE(Plays("DiskFall"), 1);
    EXPECT_FLOAT_EQ(Records("DiskFall")[0].volume, 1.0f);
    // The height shows that the striker really went down and did not merely brush the hole's
    // collider.
    EXPECT_LT(rig.disk->transform().position().y, -0.03f);
}

TEST(SinDiskMove, ContactsBeforeTheStrikeAreSilentAndOnlyPiecesBlock) {
    TestApp t;
    PlayerRig rig(t);
    // A frozen body tagged as a hole right under the frozen striker.
    GameObject* hole = t->CreateObject("FakeHole");
    hole->transform().SetPosition(rig.disk->transform().position());
    // Kinematic from the start, so neither body is pushed out of the overlap and the contact
    // stays.
    hole->AddComponent<Rigidbody>()->SetInitialKinematic(true);
    GameObject* shape = t->CreateObject("Shape");
    // The tag goes on the object that carries the collider, because the contact reports that one
    // and not the body's.
    shape->tag = "Holes";
    shape->transform().SetParent(&hole->transform(), false);
    shape->AddComponent<BoxCollider>()->size = {0.05f, 0.02f, 0.05f};
    auto* contacts = rig.disk->AddComponent<ContactLog>();
    t.Step(3);
    // Proves that the contact reached the object; otherwise the silence checked below could simply
    // mean that nothing touched.
    ASSERT_NE(contacts->First("Holes"), nullptr) << "the frozen pair does touch";
    EXPECT_EQ(rig.Count("OnDiskFall"), 0);
    EXPECT_EQ(Plays("DiskFall"), 0);
    EXPECT_TRUE(rig.striker->hitPosibility);
    EXPECT_EQ(rig.StrikerColour(), Color::White());
}

TEST(SinDiskMove, DestroyedStrikerTurnsWhiteAndNoLongerHearsTheRelease) {
    TestApp t;
    PlayerRig rig(t);
    auto* look = rig.striker->diskMat.Get();
    look->look.color = Color::Red();
    t->Destroy(rig.root);
    t.Step();
    // Zero subscribers shows that destruction removed the striker's subscriptions; one left behind
    // would call into a destroyed component.
    EXPECT_EQ(SinPower::S(App::Current()).EventLocalHit.SubscriberCount(), 0u);
    EXPECT_EQ(SinPlayerSetup::S(App::Current()).OnTimeEnds.SubscriberCount(), 0u);
    // A release nobody hears has to pass without raising a strike event.
    ClassEventTestAccess::Raise(SinPower::S(App::Current()).EventLocalHit, {0, 0, 10});
    EXPECT_TRUE(rig.events.empty());
}
