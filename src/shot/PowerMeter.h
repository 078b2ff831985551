#pragma once
// The power meter of a turn: charges the coloured power bar while the finger drags, turns the
// charge and the hand's yaw into the strike's force vector at the release, hides the aiming line
// and, a second later, empties the bar again. Shared by the power component of either mode; each
// twin decides when a release counts and which event carries the force.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "shot/DragTarget.h"

class GameObject;
class HandMotion;
class ShowTrajectory;
class Slider;
class UiImage;

class PowerMeter : public DragTarget {
public:
    // Game seconds from the release to the bar's reset and the hand's return.
    static constexpr float kResetDelay = 1.0f;

    Vec3 startPoint{};
    // Current charge, 0 to 0.5.
    float powerBarValue = 0;
    // The power bar (range 0 to 10) and its fill, coloured by charge; set in the template.
    Handle<Slider> powerBar;
    Handle<UiImage> fill;
    // The hand's pivot, whose local yaw is the aim; set in the template.
    Handle<GameObject> hand;
    // The aiming line's object and its component; set in the template.
    Handle<GameObject> lineRenderer;
    Handle<ShowTrajectory> showDir;
    // Charge and hand yaw used for the last strike, and the vector sent.
    float force = 0;
    float angle = 0;
    Vec3 forceAdd{};

    void DragStart(Vec3 startPos) override;
    void Draging(Vec3 dragPos) override { PowerBar(dragPos); }
    // Charges the bar for a point of the drag and colours the fill.
    void PowerBar(Vec3 point);

protected:
    // The hand's animation driver of the twin, or null.
    virtual HandMotion* Anime() = 0;
    // Every frame: the bar follows the charge.
    void ShowCharge();
    // The strike's force vector for a release at `endPos` from the seat at `seatYawDegrees`;
    // stores the charge, the yaw and the vector.
    Vec3 ComputeForce(Vec3 endPos, float seatYawDegrees);
    void HideAimingLine();
    // After the release: empty bar, hand back.
    void ResetBar();
};
