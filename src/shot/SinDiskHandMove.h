#pragma once
// Slides the human's turn object along its baseline in a single-player match (see
// BaselineSlide); the strike ends sliding.
#include "platform/core/Component.h"
#include "shot/BaselineSlide.h"

class SinDiskHandMove : public Component, public BaselineSlide {
public:
    void OnEnable() override;
    void OnDisable() override { onHit_.Reset(); }
    void Start() override;
    void Update() override { KeySteps(app(), transform(), SeatYaw::Seat::Yaw0); }

    // One slide step; called by the striker control's drag.
    void DiskHand() { SlideStep(app(), transform(), SeatYaw::Seat::Yaw0); }

private:
    Subscription onHit_;
};
