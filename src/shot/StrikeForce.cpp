#include "shot/StrikeForce.h"

#include <cmath>

namespace StrikeForce {

Vec3 SeatZero(float a, float charge) {
    if (a <= 120.0f) return {(kScale - std::fabs(a - kScale)) * charge, 0, (kScale - a) * charge};
    float b = 360.0f - a;
    return {-(kScale - std::fabs(b - kScale)) * charge, 0, (kScale - b) * charge};
}

Vec3 ForSeat(float handYawDegrees, float charge, float seatYawDegrees) {
    return SeatYaw::TurnToSeat(SeatYaw::Of(seatYawDegrees), SeatZero(handYawDegrees, charge));
}

}  // namespace StrikeForce
