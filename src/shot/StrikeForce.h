#pragma once
// The direction of a strike as the hand's yaw gives it. Not a rotation of a unit vector: a
// piecewise-linear map whose two components always add up, in absolute value, to 70 x charge,
// so that the push along the aim grows with the yaw's distance from 70 degrees in a way players
// have learnt to aim by. The aiming line uses the same map at a charge of 1.
#include "platform/core/Math.h"
#include "shot/SeatYaw.h"

namespace StrikeForce {

inline constexpr float kScale = 70.0f;

// Seat-0 vector (X, 0, Z) for a hand yaw in [0, 360) degrees and a charge.
Vec3 SeatZero(float handYawDegrees, float charge);
// The same, turned to the seat of `seatYawDegrees`.
Vec3 ForSeat(float handYawDegrees, float charge, float seatYawDegrees);

// The inverse of SeatZero for a seat-0 push (X, ignored, Z): the hand yaw and the charge that
// strike it. A push further back than the aim's limits reach gets the nearest yaw the hand has.
struct Aim {
    float handYaw = 0;
    float charge = 0;
};
Aim AimFor(Vec3 seatZero);

}  // namespace StrikeForce
