// The computer in a networked seat reads the board as single-player's computer does from its own
// baseline: every seat's baseline turns into that baseline (+z, striking towards -z), the seat's
// right-hand end into the computer's, and back again.
#include <gtest/gtest.h>

#include <cmath>

#include "netplay/SeatComputer.h"

TEST(SeatComputerFrame, EverySeatsBaselineIsTheSinglePlayerComputersAndTurnsBack) {
    using SeatYaw::Seat;
    // A spot on seat 0's baseline (at -z), right of its centre as that player sees it.
    const Vec3 seatZero{0.12f, 0.02f, -0.28f};
    for (Seat seat : {Seat::Yaw0, Seat::Yaw90, Seat::Yaw180, Seat::Yaw270}) {
        SCOPED_TRACE(static_cast<int>(seat));
        Vec3 world = SeatYaw::TurnToSeat(seat, seatZero);
        world.y = seatZero.y;
        const Vec3 frame = SeatComputer::ToComputerFrame(seat, world);
        // The computer faces the board from +z: the player's right is its -x.
        EXPECT_NEAR(frame.x, -0.12f, 1e-5f);
        EXPECT_NEAR(frame.z, 0.28f, 1e-5f);
        EXPECT_NEAR(frame.y, 0.02f, 1e-6f) << "heights stay";
        const Vec3 back = SeatComputer::FromComputerFrame(seat, frame);
        EXPECT_NEAR(Distance(back, world), 0, 1e-5f);
    }
}
