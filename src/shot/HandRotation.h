#pragma once
// Turns the hand of a networked hand assembly (see HandTurn) from its seat: the seat yaw, read at
// start, decides which half of the baseline rolls the hand. The striker control held stops it.
// Runs only on the owning phone.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/core/Transform.h"
#include "shot/HandTurn.h"

class AnimationController;
class DiskState;

class HandRotation : public NetworkBehaviour, public HandTurn {
public:
    // Set in the template.
    Handle<DiskState> joysticState;
    Handle<AnimationController> intoHit;
    // This component's local Euler angles at start; y is the seat yaw.
    Vec3 spawnRotation{};

    void Start() override;
    void OnEnable() override;
    void OnDisable() override { onHit_.Reset(); }
    void Update() override { KeySteps(app(), transform().position(), Seat()); }

    // One turning step; called by the router in rotation mode.
    void RotateHand();

    SeatYaw::Seat Seat() const { return SeatYaw::Of(spawnRotation.y); }

    // Turns the aim by `degrees` as the keys do, for a hand whose controls stay off (the
    // computer's): the seat is read from the hand as it stands.
    void TurnWithoutControls(float degrees) {
        TurnBy(degrees, transform().position(), SeatYaw::Of(transform().localEulerAngles().y));
    }

private:
    Subscription onHit_;
};
