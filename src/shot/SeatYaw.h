#pragma once
// The four seats round the board, named by the yaw of their turn object. A seat's baseline, the
// direction a finger slides the striker along it and the turn of every aim vector all follow
// from that yaw. The yaw is compared exactly with 0, 90 and 180 degrees: spawn rotations are
// configured values, never computed ones, and anything else is the fourth seat (270). The
// single-player turn objects always sit at seat 0, which strikes towards +z.
#include "platform/core/Math.h"

namespace SeatYaw {

enum class Seat { Yaw0, Yaw90, Yaw180, Yaw270 };

inline constexpr float kYawTolerance = 0.01f;  // degrees

Seat Of(float yawDegrees);

// Whether the seat's baseline runs along world x (seats 0 and 180) or world z.
bool BaselineAlongX(Seat seat);
// The world coordinate that the baseline limits apply to.
float BaselineCoordinate(Seat seat, Vec3 worldPosition);
// The world-space slide step for a step of `s` (finger movement x speed x frame time).
Vec3 SlideStep(Seat seat, float s);
// Whether a position lies on the left half of the baseline as seen from the seat.
bool OnLeftHalf(Seat seat, Vec3 worldPosition);
// Turns a seat-0 vector (x, ignored, z) to the seat: 180 reverses it, 90 gives (z, -x), 270
// gives (-z, x). The result's y is 0.
Vec3 TurnToSeat(Seat seat, Vec3 seatZero);
// The seat whose turn undoes `seat`'s: TurnToSeat(Inverse(s), TurnToSeat(s, v)) is v.
Seat Inverse(Seat seat);

}  // namespace SeatYaw
