// The aiming line: where it points for a hand yaw and a seat, how it pulses, and how it follows
// the striker when the turn object slides.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ShotTestRig.h"
#include "platform/render/LineRenderer.h"
#include "shot/ShowTrajectory.h"
#include "shot/StrikeForce.h"

using namespace shot_test;

namespace {

struct LineRig {
    GameObject* turn;
    GameObject* striker;
    GameObject* pivot;
    LineRenderer* line;
    ShowTrajectory* trajectory;

    // Built in one batch, as a template is, so the line is wired before it wakes.
    LineRig(TestApp& t, float seatYaw, float pivotYaw, Vec3 at = {0, 0, -0.245f}) {
        t->BeginBuild();
        turn = t->CreateObject("Turn");
        turn->transform().SetPosition(at);
        turn->transform().SetEulerAngles({0, seatYaw, 0});
        striker = t->CreateObject("Disk");
        striker->transform().SetParent(&turn->transform(), false);
        striker->transform().SetLocalPosition({0, 0.004f, 0});
        pivot = t->CreateObject("HandPivot");
        pivot->transform().SetParent(&turn->transform(), false);
        pivot->transform().SetLocalEulerAngles({0, pivotYaw, 0});
        GameObject* lineObject = t->CreateObject("AimLine");
        line = lineObject->AddComponent<LineRenderer>();
        trajectory = turn->AddComponent<ShowTrajectory>();
        trajectory->lineRenderer = line;
        trajectory->handPivot = pivot;
        trajectory->disk = striker;
        t->EndBuild();
    }
    Vec3 Start() const { return line->GetPosition(0); }
    Vec3 Direction() const { return (line->GetPosition(1) - line->GetPosition(0)).Normalized(); }
    float Length() const { return Distance(line->GetPosition(0), line->GetPosition(1)); }
};

float DegreesBetween(Vec3 a, Vec3 b) {
    float c = Dot(a.Normalized(), b.Normalized());
    return std::acos(std::fmin(1.0f, std::fmax(-1.0f, c))) * kRad2Deg;
}

}  // namespace

TEST(ShowTrajectory, StraightAheadFromTheStrikerOnSeatZero) {
    TestApp t;
    LineRig rig(t, 0, 0);
    t.Step(5);
    ASSERT_EQ(rig.line->positionCount(), 2);
    EXPECT_NEAR(Distance(rig.Start(), rig.striker->transform().position()), 0.0f, 1e-6f);
    EXPECT_LT(DegreesBetween(rig.Direction(), {0, 0, 1}), 0.01f);
}

TEST(ShowTrajectory, PointsAlongTheStrikeForceWithinHalfADegree) {
    for (float yaw : {90.0f, 30.0f, 330.0f, 120.0f, 250.0f}) {
        TestApp t;
        LineRig rig(t, 0, yaw);
        t.Step(5);
        if (yaw == 90.0f) {
            EXPECT_NEAR(rig.trajectory->pointTwo.x, 50.0f, 1e-3f);
            EXPECT_NEAR(rig.trajectory->pointTwo.y, 0.004f, 1e-6f);
            EXPECT_NEAR(rig.trajectory->pointTwo.z, -20.0f, 1e-3f);
        }
        Vec3 force = StrikeForce::SeatZero(yaw, 0.5f);
        EXPECT_LT(DegreesBetween(rig.Direction(), force), 0.5f) << "yaw " << yaw;
    }
}

TEST(ShowTrajectory, OppositeSeatPointsTheOtherWay) {
    TestApp a;
    LineRig near(a, 0, 30);
    a.Step(3);
    Vec3 seatZero = near.Direction();
    TestApp b;
    LineRig far(b, 180, 30, {0, 0, 0.245f});
    b.Step(3);
    EXPECT_FLOAT_EQ(far.trajectory->initialAngle, 180.0f);
    EXPECT_LT(DegreesBetween(far.Direction(), -seatZero), 0.5f);
}

TEST(ShowTrajectory, PulsesBetweenAboutTwoAndEightCentimetres) {
    TestApp t;
    LineRig rig(t, 0, 0);
    std::vector<float> lengths;
    for (int i = 0; i < 60; ++i) {
        t.Step();
        lengths.push_back(rig.Length());
    }
    EXPECT_NEAR(lengths[0], 0.0f, 1e-6f) << "the first drawn line after enabling";
    EXPECT_NEAR(lengths[1], 0.004f, 1e-5f);
    std::size_t peak = 0;
    while (peak + 1 < lengths.size() && lengths[peak + 1] > lengths[peak]) ++peak;
    EXPECT_GT(lengths[peak], 0.08f);
    EXPECT_LT(lengths[peak], 0.0845f);
    std::size_t trough = peak;
    while (trough + 1 < lengths.size() && lengths[trough + 1] < lengths[trough]) ++trough;
    ASSERT_LT(trough + 1, lengths.size()) << "it grows again";
    EXPECT_LT(lengths[trough], 0.02f);
    EXPECT_GT(lengths[trough], 0.0155f);
    for (std::size_t i = 1; i < lengths.size(); ++i) EXPECT_NEAR(std::fabs(lengths[i] - lengths[i - 1]), 0.004f, 1e-5f);
}

TEST(ShowTrajectory, FollowsTheSlidingStrikerOnTheNextFrame) {
    TestApp t;
    LineRig rig(t, 0, 20);
    t.Step(3);
    Vec3 before = rig.Start();
    rig.turn->transform().SetPosition(rig.turn->transform().position() + Vec3{0.05f, 0, 0});
    t.Step();  // this frame's physics step still draws from the old place
    EXPECT_NEAR(Distance(rig.Start(), before), 0.0f, 1e-6f);
    t.Step();
    EXPECT_NEAR(Distance(rig.Start(), rig.striker->transform().position()), 0.0f, 1e-6f);
}

TEST(ShowTrajectory, DisabledDrawsNothingMore) {
    TestApp t;
    LineRig rig(t, 0, 0);
    t.Step(4);
    rig.trajectory->SetEnabled(false);
    float length = rig.Length();
    t.Step(5);
    EXPECT_FLOAT_EQ(rig.Length(), length);
}
