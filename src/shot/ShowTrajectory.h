#pragma once
// The aiming line of easy mode: a short pulsing pointer from the striker's centre in the
// direction the striker will be pushed. Two points only; no reflections, no charge. It is
// recalculated when the aim or the turn object moves and drawn (and pulsed) every physics step.
// Serves both modes: the seat yaw is the turn object's world yaw when enabled.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class GameObject;
class LineRenderer;

class ShowTrajectory : public Component {
public:
    // World units per physics step, and the lengths at which the pulse turns.
    static constexpr float kRate = 0.004f;
    static constexpr float kLongest = 0.08f;
    static constexpr float kShortest = 0.02f;

    // Set in the template.
    Handle<LineRenderer> lineRenderer;
    Vec3 previousPos{};
    // The line's start (the striker's centre) and the aiming point.
    Vec3 pointOne{};
    Vec3 pointTwo{};
    // The line's current end.
    Vec3 calPoint{};
    float rate = kRate;
    float scaler = 0;
    float multiplier = 1;
    // The y of the pivot's local rotation quaternion at the last recalculation: a cheap change test.
    float previousAngle = 0;
    float angle = 0;
    float initialAngle = 0;
    // Set in the template.
    Handle<GameObject> handPivot;
    Handle<GameObject> disk;

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override { ShowDir(); }

    void CalDir();
    void ShowDir();
};
