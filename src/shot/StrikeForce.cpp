#include "shot/StrikeForce.h"

#include <algorithm>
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

Aim AimFor(Vec3 v) {
    const float sum = std::fabs(v.x) + std::fabs(v.z);
    if (sum < 1e-9f) return {};
    // |X| + |Z| is kScale x charge at every yaw; the share of Z says how far the yaw is from 0
    // (ahead) or past kScale (behind), on the side X points to.
    const float charge = sum / kScale;
    const float fromAhead = v.z >= 0 ? kScale * std::fabs(v.x) / sum : std::min(kScale + kScale * -v.z / sum, 120.0f);
    return {v.x >= 0 ? fromAhead : (fromAhead <= 0 ? 0.0f : 360.0f - fromAhead), charge};
}

}  // namespace StrikeForce
