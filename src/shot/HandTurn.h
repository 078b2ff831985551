#pragma once
// Turns the hand about its pivot by the vertical movement of the finger and poses it: the aim is
// kept within 120 degrees either side of straight ahead, the hand model moves in a little while
// it points to the right of the striker, and it is rolled when it would otherwise reach across
// the board. Shared by the hand rotation of either mode.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "shot/FingerDrag.h"
#include "shot/SeatYaw.h"

class App;
class GameObject;
class HandMotion;

class HandTurn : public FingerDrag {
public:
    // Degrees the hand turns for a drag of the window's whole height: the feel of a 720-pixel
    // window at 60 frames a second, 5 x 1/60 degrees per pixel.
    static constexpr float kTurnPerHeight = 5.0f / 60.0f * 720.0f;
    // Degrees per press of the up or down arrow, and per notch of the mouse wheel.
    static constexpr float kKeyStep = 1.0f;
    static constexpr float kWheelStep = 2.0f;
    static constexpr float kMaxAim = 120.0f;  // degrees either side
    // Pivot yaws in (0, kNearYawMax] put the hand model at kNearX, the rest at kFarX (local x,
    // in the pivot's units).
    static constexpr float kNearYawMax = 141.0f;
    static constexpr float kNearX = 0.184f;
    static constexpr float kFarX = 0.19f;
    static constexpr float kRoll = -30.0f;
    // Game seconds from the strike until the hand is taken off the board: the flick is over by
    // then, and a hand left lying there would reach past the board's edge towards the player.
    static constexpr float kWithdrawAfter = 0.8f;

    // Degrees per pixel of finger travel, from the window's height at the last step; zero until
    // the turn may begin.
    float speedModifier = 0;
    // Accumulated aim in degrees; the pivot's yaw is its negation.
    float yRotation = 0;
    // The pivot the hand turns about and the hand model under it; set in the template.
    Handle<GameObject> handPivot;
    Handle<GameObject> handObj;

    void StartTurning() { turning_ = true; }

protected:
    // One turning step for touch 0. Nothing happens while the striker control is held; otherwise
    // the hand takes its aiming pose even when the finger did not move. `worldPosition` is the
    // turning component's own, which decides the roll on the left half of the baseline.
    // `app` is that component's App, whose finger and clock drive the turn.
    void TurnStep(App& app, bool strikerControlHeld, HandMotion* motion, Vec3 worldPosition, SeatYaw::Seat seat);
    // Turns the aim by `degrees` (towards the left for positive values) and poses the hand: the
    // keys and the wheel turn it this way.
    void TurnBy(float degrees, Vec3 worldPosition, SeatYaw::Seat seat);
    // The up and down arrows and the wheel of this frame turn the aim, until the strike locks it.
    // Nothing while the game is paused.
    void KeySteps(App& app, Vec3 worldPosition, SeatYaw::Seat seat);
    void LockAim() { aimLocked_ = true; }
    void WithdrawHand();

private:
    bool turning_ = false;
    bool aimLocked_ = false;
    static bool Near(float pivotYaw) { return pivotYaw > 0 && pivotYaw <= kNearYawMax; }
};
