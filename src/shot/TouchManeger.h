#pragma once
// The touch router of a networked hand assembly (see TouchRouter): rotation goes to HandRotation
// and AnimationController, power to Power and RightClick. It stays off on every phone but the
// owning one, where PlayerSetup switches it on for the turn.
#include "platform/core/Handle.h"
#include "platform/net/NetworkBehaviour.h"
#include "shot/TouchRouter.h"

class AnimationController;
class HandRotation;
class Power;
class RightClick;

class TouchManeger : public NetworkBehaviour, public TouchRouter {
public:
    // Targets; set in the template.
    Handle<HandRotation> rotate;
    Handle<AnimationController> idk;
    Handle<Power> power;
    Handle<RightClick> rightClick;

    void Start() override;
    void Update() override { RouteTouch(app()); }

protected:
    void TurnHand() override;
    void RestHand() override;
    DragTarget* PowerTarget() override;
    DragTarget* ControlTarget() override;
};
