#pragma once
// Conversions between world values and Bullet's internal ones.
//
// Bullet runs kBulletScale times larger than the world. A carrom piece is 0.032 m across and
// 0.006 m thick, while several of Bullet's constants are absolute and sized for metre bodies: the
// multi-point contact search tilts a shape by gContactBreakingThreshold / radius (0.02 m / 0.016 m,
// clamped to 22 degrees, which would drive a tilted piece through the board), and GJK/EPA stop at
// fixed tolerances of 1e-4. At this scale a piece is 0.48 across and those constants fall back to
// the proportions Bullet was tuned for. Time and mass are not scaled, so lengths, velocities,
// accelerations, forces and impulses all scale by kBulletScale; angles, angular velocities,
// masses, damping rates and friction coefficients do not.
#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"

inline constexpr float kBulletScale = 15.0f;

// Lengths and everything proportional to them.
inline btVector3 ToBulletScaled(Vec3 v) {
    return {v.x * kBulletScale, v.y * kBulletScale, v.z * kBulletScale};
}
inline Vec3 FromBulletScaled(const btVector3& v) {
    return {v.x() / kBulletScale, v.y() / kBulletScale, v.z() / kBulletScale};
}
// Unit directions and angular velocities.
inline btVector3 ToBulletRaw(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBulletRaw(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

inline btQuaternion ToBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline btTransform ToBulletTransform(Vec3 position, Quat rotation) {
    return btTransform(ToBullet(rotation.Normalized()), ToBulletScaled(position));
}
