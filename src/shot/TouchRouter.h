#pragma once
// Routes the single finger of the local player's turn to the mode its control selected. The left
// and right controls' press callbacks only flag a mode; every frame the router reads the one
// touch, finds its point on the board plane and hands it on until the touch ends:
//
//   idle --left pressed--> rotating --touch ended--> idle     (hand turned every other phase)
//   idle --right pressed-> charging --touch ended--> idle     (drag start / drag / drag end)
//   both flagged (the other control pressed mid-mode) --next single-touch frame--> idle
//
// Zero or several touches, or a ray that misses the plane, skip the frame without touching the
// modes, so a second finger pauses a drag until it is lifted. A cancelled touch ends no mode.
//
// The power drag is not measured on the board plane, whose scale on screen follows the window's
// shape: the power targets get the finger's screen point scaled to kPowerPerHeight world units
// per window height, so the same share of the height charges the same at any shape (as the slide
// and the turn do). The reference is the feel of a 1280x720 window, where about 200 px gave full
// power.
//
// Shared by the router of either mode; each says what its targets are.
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/input/Touch.h"

class App;
class Camera;
class DragTarget;

class TouchRouter {
public:
    // The board plane (y = 0), set at start.
    Plane plane;
    // The cameras enabled at start; the touch camera is the last of them.
    std::vector<Handle<Camera>> camArray;
    Handle<Camera> cam;
    Touch touch;
    float distanceToplane = 0;
    // Charge units (world units of the power meter) per window height of finger travel.
    static constexpr float kPowerPerHeight = 1.82f;

    // The touch's point on the board plane this frame (refreshed every frame despite its name).
    Vec3 firstClick{};
    // The touch's point as the power targets get it (see kPowerPerHeight).
    Vec3 powerPoint{};
    int i = 0;
    bool lState = false;
    bool rState = false;

    virtual ~TouchRouter() = default;

    // A screen point as the power targets get it.
    static Vec3 PowerPoint(Vec2 screen, int screenHeight);

    void leftPressed() { lState = true; }
    void rightPressed() { rState = true; }

protected:
    // At start: the plane and the touch camera, among the owner's App's cameras.
    void FindTouchCamera(App& app);
    // Every frame, with the owner's App's touches.
    void RouteTouch(App& app);

    // Rotation mode, any phase but ended: the hand turns.
    virtual void TurnHand() = 0;
    // Rotation mode, the touch ended: the hand goes back to its resting motion.
    virtual void RestHand() = 0;
    // Power mode: the power meter first, then the power control. Either may be missing.
    virtual DragTarget* PowerTarget() = 0;
    virtual DragTarget* ControlTarget() = 0;

private:
    void ManageRotaion();
    void ManagePower();
};
