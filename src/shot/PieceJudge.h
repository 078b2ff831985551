#pragma once
// How a piece judges itself after a strike, shared by the single-player pieces and the networked
// ones: a height test, then a tilt test, and the first that holds decides. The caller raises its
// own events for the outcome; nothing here touches an object.
#include "platform/core/Math.h"

class Transform;

enum class PieceOutcome {
    Pocketed,   // lies in a hole's catch
    Displaced,  // left the board or was knocked over: it goes back on the board
    InPlay,
};

// Which pose counts as upright. A white or black piece rests at Euler x = 0 and z = 0; the queen's
// object rests at x = 270 and its z is never tested.
enum class TiltRule { Flat, Queen };

namespace PieceJudge {

// Degrees either side of upright that still count as lying flat (bounds included).
inline constexpr float kTiltLimit = 10.0f;
inline constexpr float kQueenUpright = 270.0f;

// `euler` in degrees, each in [0, 360), as Transform::eulerAngles reports them.
bool KnockedOver(Vec3 euler, TiltRule rule);
PieceOutcome Judge(Vec3 position, Vec3 euler, TiltRule rule);
// The piece object's world pose.
PieceOutcome Judge(const Transform& piece, TiltRule rule);

const char* Name(PieceOutcome outcome);

}  // namespace PieceJudge
