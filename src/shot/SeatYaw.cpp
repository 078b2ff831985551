#include "shot/SeatYaw.h"

#include <cmath>

namespace SeatYaw {

Seat Of(float yawDegrees) {
    auto is = [yawDegrees](float seat) { return std::fabs(DeltaAngle(seat, yawDegrees)) <= kYawTolerance; };
    if (is(0)) return Seat::Yaw0;
    if (is(90)) return Seat::Yaw90;
    if (is(180)) return Seat::Yaw180;
    return Seat::Yaw270;
}

bool BaselineAlongX(Seat seat) { return seat == Seat::Yaw0 || seat == Seat::Yaw180; }

float BaselineCoordinate(Seat seat, Vec3 p) { return BaselineAlongX(seat) ? p.x : p.z; }

Vec3 SlideStep(Seat seat, float s) {
    switch (seat) {
        case Seat::Yaw0: return {-s, 0, 0};
        case Seat::Yaw180: return {s, 0, 0};
        case Seat::Yaw90: return {0, 0, s};
        case Seat::Yaw270: return {0, 0, -s};
    }
    return {};
}

bool OnLeftHalf(Seat seat, Vec3 p) {
    switch (seat) {
        case Seat::Yaw0: return p.x < 0;
        case Seat::Yaw180: return p.x > 0;
        case Seat::Yaw90: return p.z > 0;
        case Seat::Yaw270: return p.z < 0;
    }
    return false;
}

Vec3 TurnToSeat(Seat seat, Vec3 v) {
    switch (seat) {
        case Seat::Yaw0: return {v.x, 0, v.z};
        case Seat::Yaw180: return {-v.x, 0, -v.z};
        case Seat::Yaw90: return {v.z, 0, -v.x};
        case Seat::Yaw270: return {-v.z, 0, v.x};
    }
    return {};
}

Seat Inverse(Seat seat) {
    switch (seat) {
        case Seat::Yaw90: return Seat::Yaw270;
        case Seat::Yaw270: return Seat::Yaw90;
        default: return seat;
    }
}

}  // namespace SeatYaw
