#pragma once
// The charge of a power drag: how far the finger's point on the board plane has gone from where
// the drag began, measured as |dx| + |dy| + |dz| (not the straight distance: a diagonal drag
// charges faster, as players expect) and capped at half a world unit. Both power bars show it
// on a 0 to 10 scale.
#include "platform/core/Math.h"

namespace PowerCharge {

inline constexpr float kMax = 0.5f;
inline constexpr float kBarScale = 20.0f;
// The fill turns yellow from this charge and red from the next.
inline constexpr float kYellowFrom = 0.15f;
inline constexpr float kRedFrom = 0.3f;

inline constexpr Color kGreen{0, 1, 0, 1};
inline constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Color kRed{1, 0, 0, 1};

float Measure(Vec3 start, Vec3 current);
inline float BarValue(float charge) { return charge * kBarScale; }
Color FillColor(float charge);

}  // namespace PowerCharge
