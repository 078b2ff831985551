#include "shot/SinHandRotation.h"

#include "platform/core/GameObject.h"
#include "shot/SinAnimationController.h"
#include "shot/SinDiskState.h"

void SinHandRotation::RotateHand() {
    SinDiskState* control = joysticState.Get();
    TurnStep(app(), control && control->joystickState, intoHit.Get(), transform().position(), SeatYaw::Seat::Yaw0);
}
