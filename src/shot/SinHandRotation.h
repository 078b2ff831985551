#pragma once
// Turns the human's hand in a single-player match (see HandTurn), always from seat 0; the
// striker control held stops it.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shot/HandTurn.h"

class SinAnimationController;
class SinDiskState;

class SinHandRotation : public Component, public HandTurn {
public:
    // Set in the template.
    Handle<SinDiskState> joysticState;
    Handle<SinAnimationController> intoHit;

    void Start() override { StartTurning(); }
    void OnEnable() override;
    void OnDisable() override { onHit_.Reset(); }
    void Update() override;

    // One turning step; called by the router in rotation mode.
    void RotateHand();

private:
    Subscription onHit_;
};
