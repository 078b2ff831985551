#include "shot/SinHandRotation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "shot/SinAnimationController.h"
#include "shot/SinDiskMove.h"
#include "shot/SinDiskState.h"

void SinHandRotation::RotateHand() {
    SinDiskState* control = joysticState.Get();
    TurnStep(app(), control && control->joystickState, intoHit.Get(), transform().position(), SeatYaw::Seat::Yaw0);
}

void SinHandRotation::OnEnable() {
    onHit_ = SinDiskMove::S(app()).OnHit.Subscribe([this] {
        LockAim();
        Invoke([this] { WithdrawHand(); }, kWithdrawAfter, "WithdrawHand");
    });
}

void SinHandRotation::Update() { KeySteps(app(), transform().position(), SeatYaw::Seat::Yaw0); }
