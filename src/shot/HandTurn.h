#pragma once
// Turns the hand about its pivot by the vertical movement of the finger and poses it: the aim is
// kept within 120 degrees either side of straight ahead, the hand model moves in a little while
// it points to the right of the striker, and it is rolled when it would otherwise reach across
// the board. Shared by the hand rotation of either mode.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/input/Touch.h"
#include "shot/SeatYaw.h"

class App;
class GameObject;
class HandMotion;

class HandTurn {
public:
    static constexpr float kDeadZone = 0.5f;  // pixels per frame
    static constexpr float kSpeedModifier = 5.0f;
    static constexpr float kMaxAim = 120.0f;  // degrees either side
    // Pivot yaws in (0, kNearYawMax] put the hand model at kNearX, the rest at kFarX (local x,
    // in the pivot's units).
    static constexpr float kNearYawMax = 141.0f;
    static constexpr float kNearX = 0.184f;
    static constexpr float kFarX = 0.19f;
    static constexpr float kRoll = -30.0f;

    Touch touch;
    float speedModifier = 0;
    float touchdelta = 0;
    // Accumulated aim in degrees; the pivot's yaw is its negation.
    float yRotation = 0;
    // The pivot the hand turns about and the hand model under it; set in the template.
    Handle<GameObject> handPivot;
    Handle<GameObject> handObj;

    virtual ~HandTurn() = default;

    void StartTurning() { speedModifier = kSpeedModifier; }

protected:
    // One turning step for touch 0. Nothing happens while the striker control is held; otherwise
    // the hand takes its aiming pose even when the finger did not move. `worldPosition` is the
    // turning component's own, which decides the roll on the left half of the baseline; `app` is
    // that component's App, whose finger and clock drive the turn.
    void TurnStep(App& app, bool strikerControlHeld, HandMotion* motion, Vec3 worldPosition, SeatYaw::Seat seat);

private:
    static bool Near(float pivotYaw) { return pivotYaw > 0 && pivotYaw <= kNearYawMax; }
};
