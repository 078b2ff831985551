#include "shot/HandRotation.h"

#include "platform/core/Transform.h"
#include "shot/AnimationController.h"
#include "shot/DiskMove.h"
#include "shot/DiskState.h"

void HandRotation::Start() {
    spawnRotation = transform().localEulerAngles();
    StartTurning();
}

void HandRotation::RotateHand() {
    DiskState* control = joysticState.Get();
    TurnStep(app(), control && control->joystickState, intoHit.Get(), transform().position(), Seat());
}

void HandRotation::OnEnable() {
    onHit_ = DiskMove::S(app()).OnHit.Subscribe([this] {
        LockAim();
        Invoke([this] { WithdrawHand(); }, kWithdrawAfter, "WithdrawHand");
    });
}
