#pragma once
// Slides a networked hand assembly along its seat's baseline (see BaselineSlide). The seat is
// the turn object's yaw, read when the component is switched on for the turn; the strike ends
// sliding. Runs only on the owning phone; the others see the hand move through its relay.
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkBehaviour.h"
#include "shot/BaselineSlide.h"

class DiskHandMove : public NetworkBehaviour, public BaselineSlide {
public:
    // The turn object's local Euler angles when switched on; y is the seat yaw.
    Vec3 spawnRotation{};

    void OnEnable() override;
    void OnDisable() override { onHit_.Reset(); }
    void Start() override;
    void Update() override { KeySteps(app(), transform(), Seat()); }

    // One slide step; called by the striker control's drag.
    void DiskHand() { SlideStep(app(), transform(), Seat()); }

    SeatYaw::Seat Seat() const { return SeatYaw::Of(spawnRotation.y); }

    // A step of `s` along the baseline as the keys make one, for a hand whose controls stay off
    // (the computer's): the seat is read from the hand as it stands.
    void SlideWithoutControls(float s) { SlideBy(transform(), SeatYaw::Of(transform().localEulerAngles().y), s); }

private:
    Subscription onHit_;
};
