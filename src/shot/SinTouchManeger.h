#pragma once
// The touch router of the human's turn in a single-player match (see TouchRouter): rotation
// goes to SinHandRotation and SinAnimationController, power to SinPower and SinRightClick.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "shot/TouchRouter.h"

class SinAnimationController;
class SinHandRotation;
class SinPower;
class SinRightClick;

class SinTouchManeger : public Component, public TouchRouter {
public:
    // Targets; set in the template.
    Handle<SinHandRotation> rotate;
    Handle<SinAnimationController> idk;
    Handle<SinPower> power;
    Handle<SinRightClick> rightClick;

    void Start() override;
    void Update() override { RouteTouch(app()); }

protected:
    void TurnHand() override;
    void RestHand() override;
    DragTarget* PowerTarget() override;
    DragTarget* ControlTarget() override;
};
