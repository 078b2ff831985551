// The networked hand assembly from each of the four seats: the same finger slides the striker,
// rolls the hand and pushes the striker in the seat's own directions, turned with the seat.
#include <gtest/gtest.h>

#include <vector>

#include "ShotTestRig.h"
#include "platform/net/NetRig.h"
#include "shot/AnimationController.h"
#include "shot/DiskHandMove.h"
#include "shot/DiskState.h"
#include "shot/HandRotation.h"
#include "shot/Power.h"

using namespace shot_test;

namespace {

struct SeatRow {
    float yaw;
    // Where the seat's baseline centre lies, and a point on the left half of it as seen from
    // the seat, and one on the right half.
    Vec3 centre, left, right;
    // World displacement of a 12-pixel upward finger movement on a 720-pixel window (0.02 units).
    Vec3 slideUp;
    // The force of a release charged to 0.5 with the hand at yaw 30 (seat-0 vector (15, 0, 20)).
    Vec3 force30;
};

const std::vector<SeatRow>& Seats() {
    static const std::vector<SeatRow> rows = {
        {0, {0, 0, -0.245f}, {-0.1f, 0, -0.245f}, {0.1f, 0, -0.245f}, {-0.02f, 0, 0}, {15, 0, 20}},
        {90, {-0.245f, 0, 0}, {-0.245f, 0, 0.1f}, {-0.245f, 0, -0.1f}, {0, 0, 0.02f}, {20, 0, -15}},
        {180, {0, 0, 0.245f}, {0.1f, 0, 0.245f}, {-0.1f, 0, 0.245f}, {0.02f, 0, 0}, {-15, 0, -20}},
        {270, {0.245f, 0, 0}, {0.245f, 0, -0.1f}, {0.245f, 0, 0.1f}, {0, 0, -0.02f}, {-20, 0, 15}},
    };
    return rows;
}

void ExpectNear(Vec3 got, Vec3 want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// A turn object at a seat with the networked mover, hand rotation and striker control.
struct SeatHand {
    GameObject* turn;
    DiskHandMove* mover;
    HandRotation* rotation;
    GameObject* pivot;

    SeatHand(TestApp& t, const SeatRow& seat, Vec3 at) {
        Input::Of(App::Current()).SetScreenSize(1280, 720);
        turn = t->CreateObject("Hand");
        turn->transform().SetPosition(at);
        turn->transform().SetEulerAngles({0, seat.yaw, 0});
        mover = turn->AddComponent<DiskHandMove>();
        rotation = turn->AddComponent<HandRotation>();
        pivot = t->CreateObject("HandPivot");
        pivot->transform().SetParent(&turn->transform(), false);
        GameObject* model = t->CreateObject("HandModel");
        model->transform().SetParent(&pivot->transform(), false);
        rotation->handPivot = pivot;
        rotation->handObj = model;
        rotation->joysticState = turn->AddComponent<DiskState>();
        rotation->intoHit = model->AddComponent<AnimationController>();
        t.Step();
    }
    Vec3 At() const { return turn->transform().position(); }
};

}  // namespace

TEST(SeatTwins, TheFingerAndTheKeysSlideAlongEachSeatsBaseline) {
    for (const SeatRow& seat : Seats()) {
        TestApp t;
        SeatHand hand(t, seat, seat.centre);
        Finger f(t);
        f.Down({300, 360});
        f.MoveBy({0, 12});
        hand.mover->DiskHand();
        ExpectNear(hand.At(), seat.centre + seat.slideUp, 1e-5f, "finger up, seat " + std::to_string(seat.yaw));
        f.Up();

        // The right arrow slides as a finger moving down does: back past the centre.
        const Vec3 before = hand.At();
        Input::Of(App::Current()).PressArrow(ArrowKey::Right);
        t.Step();
        const Vec3 moved = hand.At() - before;
        const float along = seat.slideUp.x + seat.slideUp.z;
        EXPECT_NEAR(moved.x + moved.z, -along / 0.02f * BaselineSlide::kKeyStep, 1e-5f) << "seat " << seat.yaw;
        EXPECT_NEAR(moved.x * seat.slideUp.z - moved.z * seat.slideUp.x, 0, 1e-7f) << "off the baseline, seat " << seat.yaw;
    }
}

TEST(SeatTwins, AStepPastEitherEndOfAnyBaselineIsDroppedWhole) {
    for (const SeatRow& seat : Seats()) {
        TestApp t;
        // 0.2 units along the finger-up direction from the centre: one more 0.02 step would pass 0.209.
        const Vec3 nearEnd = seat.centre + seat.slideUp * 10.0f;
        SeatHand hand(t, seat, nearEnd);
        Finger f(t);
        f.Down({300, 360});
        f.MoveBy({0, 12});
        hand.mover->DiskHand();
        ExpectNear(hand.At(), nearEnd, 1e-6f, "seat " + std::to_string(seat.yaw));
    }
}

TEST(SeatTwins, TheHandRollsOnTheLeftHalfAsSeenFromItsSeat) {
    for (const SeatRow& seat : Seats()) {
        for (bool onLeft : {true, false}) {
            TestApp t;
            SeatHand hand(t, seat, onLeft ? seat.left : seat.right);
            // Aimed to the right (pivot yaw about 350): only the left half rolls the hand.
            Finger f(t, 7);
            f.Down({900, 360});
            for (int i = 0; i < 3; ++i) {
                f.MoveBy({0, -10});
                hand.rotation->RotateHand();
            }
            const Vec3 pose = hand.pivot->transform().localEulerAngles();
            EXPECT_GT(pose.y, 240.0f) << "seat " << seat.yaw;
            EXPECT_NEAR(DeltaAngle(0, pose.z), onLeft ? -30.0f : 0.0f, 1e-3f)
                << "seat " << seat.yaw << (onLeft ? " left" : " right");
        }
    }
}

TEST(SeatTwins, TheReleaseForceIsTurnedWithTheSeatAndNeedsTheNetwork) {
    nettest::Rig rig;
    nettest::Peer& host = rig.Host();
    App& app = host.app();
    std::vector<Vec3> sent;
    Subscription s = Power::S(app).EventLocalHit.Subscribe([&](Vec3 f) { sent.push_back(f); });
    for (const SeatRow& seat : Seats()) {
        GameObject* turn = app.CreateObject("Hand");
        turn->transform().SetPosition(seat.centre);
        turn->transform().SetEulerAngles({0, seat.yaw, 0});
        GameObject* pivot = app.CreateObject("HandPivot");
        pivot->transform().SetParent(&turn->transform(), false);
        pivot->transform().SetLocalEulerAngles({0, 30, 0});
        auto* power = turn->AddComponent<Power>();
        power->hand = pivot;
        rig.Step();
        sent.clear();
        power->DragStart({0, 0, 0});
        power->DragEnd({0, 0, 0.7f});
        ASSERT_EQ(sent.size(), 1u) << "seat " << seat.yaw;
        ExpectNear(sent[0], seat.force30, 1e-3f, "seat " + std::to_string(seat.yaw));
    }

    // With the host stopped there is no match: the release is ignored.
    GameObject* turn = app.CreateObject("Hand");
    auto* power = turn->AddComponent<Power>();
    rig.Step();
    host.manager->StopHost();
    rig.Step();
    sent.clear();
    power->DragStart({0, 0, 0});
    power->DragEnd({0, 0, 0.3f});
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(power->powerBarValue, 0.0f) << "an ignored release does not even charge the bar";
}
