// The pure rules shared by both modes' shot components: the force map, the seat table, the
// charge measure and the countdown's display and layout arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "shot/PowerCharge.h"
#include "shot/SeatYaw.h"
#include "shot/StrikeForce.h"
#include "shot/TurnCountdown.h"

namespace {

::testing::AssertionResult Near(Vec3 got, Vec3 want, float tol = 1e-4f) {
    // The tolerance applies to each axis separately and includes its limit. A NaN component makes
    // its comparison false, so it ends up in the failure below and can't pass as near.
    if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol && std::fabs(got.z - want.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << "), want ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

}  // namespace

// The expected rows share 70 x charge between the axes: Z gets (70 - yaw) x charge and X the rest,
// mirrored for yaws on the left. At yaw 90 and charge 0.5 the total is 35, Z is -20 x 0.5 = -10,
// and X keeps 25.
TEST(StrikeForce, SeatZeroMapOfTheHandYaw) {
    struct Row {
        float yaw, charge;
        Vec3 want;
    };
    const Row rows[] = {
        {0, 0.3f, {0, 0, 21}},      // straight ahead
        {30, 0.5f, {15, 0, 20}},    // to the right
        {330, 0.5f, {-15, 0, 20}},  // mirror image to the left
        {70, 0.5f, {35, 0, 0}},     // straight across
        {90, 0.5f, {25, 0, -10}},   // past across: the push turns backwards
        {120, 0.5f, {10, 0, -25}},  // the last yaw of the right-hand branch
        {240, 0.5f, {-10, 0, -25}},
        {0, 0, {0, 0, 0}},
    };
    for (const Row& r : rows) {
        Vec3 v = StrikeForce::SeatZero(r.yaw, r.charge);
        EXPECT_TRUE(Near(v, r.want)) << "yaw " << r.yaw << " charge " << r.charge;
        // The defining property: |X| + |Z| is always 70 x charge.
        EXPECT_NEAR(std::fabs(v.x) + std::fabs(v.z), 70 * r.charge, 1e-4f) << "yaw " << r.yaw;
    }
}

// Recovers yaw and charge from a force alone. Tripling the push must scale only the charge: yaw 30
// at 0.5 gives (45, 0, 60), whose sum 105 / 70 is 1.5, and 60 / 1.5 = 40 leads back to yaw 70 - 40
// = 30. Yaws are compared as plain numbers, so 359 has to come back as 359, not -1.
TEST(StrikeForce, AimForGivesBackTheYawAndChargeOfEveryPushTheHandMakes) {
    for (float yaw : {0.0f, 12.5f, 30.0f, 70.0f, 90.0f, 120.0f, 240.0f, 300.0f, 330.0f, 359.0f})
        for (float charge : {0.05f, 0.119f, 0.5f}) {
            const StrikeForce::Aim aim = StrikeForce::AimFor(StrikeForce::SeatZero(yaw, charge) * 3.0f);
            EXPECT_NEAR(aim.handYaw, yaw, 1e-3f) << "yaw " << yaw << " charge " << charge;
            EXPECT_NEAR(aim.charge, 3 * charge, 1e-5f) << "yaw " << yaw << " charge " << charge;
        }
    // Further back than the hand reaches: the nearest yaw on the push's side.
    EXPECT_NEAR(StrikeForce::AimFor({0.1f, 0, -1}).handYaw, 120, 1e-3f);
    // By the same map this push would need yaw 226.4, short of the left branch's end at 240, so it
    // stops there.
    EXPECT_NEAR(StrikeForce::AimFor({-0.1f, 0, -1}).handYaw, 240, 1e-3f);
    // A zero push has no direction and a zero sum to divide by; only the charge is pinned here,
    // not the yaw.
    EXPECT_EQ(StrikeForce::AimFor({}).charge, 0);
}

TEST(StrikeForce, SeatTurnByTheNamedSeatYaws) {
    const Vec3 seatZero = StrikeForce::SeatZero(30, 0.5f);  // (15, 0, 20)
    struct Row {
        float seatYaw;
        Vec3 want;
    };
    // Seat 90 takes (x, z) to (z, -x), so (15, 20) becomes (20, -15). Half a degree off already
    // misses a named seat, while noise of about 0.00001 must not, and 359.99998 has to count as
    // seat 0.
    const Row rows[] = {
        {0, {15, 0, 20}},   {180, {-15, 0, -20}}, {90, {20, 0, -15}},
        {270, {-20, 0, 15}}, {90.5f, {-20, 0, 15}},  // not a named seat: the fourth one
        {-90, {-20, 0, 15}},
        // Yaws read back from a rotation carry float noise.
        {89.99999f, {20, 0, -15}}, {180.00002f, {-15, 0, -20}}, {359.99998f, {15, 0, 20}},
    };
    for (const Row& r : rows) {
        EXPECT_TRUE(Near(StrikeForce::ForSeat(30, 0.5f, r.seatYaw), r.want)) << "seat " << r.seatYaw;
        // Turning the ready seat-zero force must agree with computing it for the seat directly.
        EXPECT_TRUE(Near(SeatYaw::TurnToSeat(SeatYaw::Of(r.seatYaw), seatZero), r.want)) << "seat " << r.seatYaw;
    }
}

TEST(SeatYaw, BaselineAxisSlideSignAndLeftHalf) {
    using SeatYaw::Seat;
    struct Row {
        Seat seat;
        Vec3 stepForPlusOne;
        Vec3 leftPoint, rightPoint;
    };
    // In each row the left point lies along the step for +1, so a positive slide leads towards the
    // seat's left half.
    const Row rows[] = {
        {Seat::Yaw0, {-1, 0, 0}, {-0.1f, 0, 0}, {0.1f, 0, 0}},
        {Seat::Yaw180, {1, 0, 0}, {0.1f, 0, 0}, {-0.1f, 0, 0}},
        {Seat::Yaw90, {0, 0, 1}, {0, 0, 0.1f}, {0, 0, -0.1f}},
        {Seat::Yaw270, {0, 0, -1}, {0, 0, -0.1f}, {0, 0, 0.1f}},
    };
    for (const Row& r : rows) {
        int i = static_cast<int>(r.seat);
        EXPECT_TRUE(Near(SeatYaw::SlideStep(r.seat, 1), r.stepForPlusOne)) << "seat " << i;
        EXPECT_TRUE(SeatYaw::OnLeftHalf(r.seat, r.leftPoint)) << "seat " << i;
        EXPECT_FALSE(SeatYaw::OnLeftHalf(r.seat, r.rightPoint)) << "seat " << i;
        EXPECT_FALSE(SeatYaw::OnLeftHalf(r.seat, {0, 0, 0})) << "the centre is not the left half, seat " << i;
        // Unequal x and z make a swapped axis or a lost sign show up in the round trip.
        EXPECT_TRUE(Near(SeatYaw::TurnToSeat(SeatYaw::Inverse(r.seat), SeatYaw::TurnToSeat(r.seat, {0.1f, 0, 0.3f})),
                         {0.1f, 0, 0.3f}))
            << "seat " << i;
    }
}

TEST(PowerCharge, SumOfAxisDistancesCappedAtHalfAUnit) {
    EXPECT_FLOAT_EQ(PowerCharge::Measure({0, 0, 0}, {0, 0, 0.3f}), 0.3f);
    EXPECT_FLOAT_EQ(PowerCharge::Measure({0.1f, 0, 0.1f}, {0, 0, 0}), 0.2f);  // not the straight distance
    EXPECT_FLOAT_EQ(PowerCharge::Measure({0, 0, 0}, {0, 0, -1}), 0.5f);
    EXPECT_FLOAT_EQ(PowerCharge::BarValue(PowerCharge::Measure({0, 0, 0}, {0, 0, -1})), 10.0f);
    // Comparisons with NaN are false, so a cap alone could let it through; a broken point has to
    // count as no charge.
    EXPECT_FLOAT_EQ(PowerCharge::Measure({0, 0, 0}, {NAN, 0, 0}), 0.0f);
}

// Each threshold belongs to the colour above it: 0.15 is already yellow and 0.3 already red.
TEST(PowerCharge, FillColourBoundaries) {
    EXPECT_EQ(PowerCharge::FillColor(0.0f), PowerCharge::kGreen);
    EXPECT_EQ(PowerCharge::FillColor(0.149f), PowerCharge::kGreen);
    EXPECT_EQ(PowerCharge::FillColor(0.15f), PowerCharge::kYellow);
    EXPECT_EQ(PowerCharge::FillColor(0.299f), PowerCharge::kYellow);
    EXPECT_EQ(PowerCharge::FillColor(0.3f), PowerCharge::kRed);
    EXPECT_EQ(PowerCharge::FillColor(0.5f), PowerCharge::kRed);
}

TEST(TurnCountdown, ShownSecondsRoundHalvesToEven) {
    struct Row {
        float t;
        const char* shown;
    };
    // The halves used here are exact in binary, so they are true ties: 10.5 goes down to 10 and
    // 11.5 up to 12. The last row guards the sign, since -0.01 rounds to negative zero, which
    // could print as "-0".
    const Row rows[] = {{25, "25"},  {24.98f, "25"}, {10.5f, "10"}, {11.5f, "12"}, {9.99f, "10"},
                        {9.49f, "9"}, {0.5f, "0"},   {1.5f, "2"},   {0.2f, "0"},   {-0.01f, "0"}};
    for (const Row& r : rows) EXPECT_EQ(TurnCountdown::ShownSeconds(r.t), r.shown) << "t = " << r.t;
}

