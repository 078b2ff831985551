#include "shot/HandTurn.h"

#include <algorithm>
#include <cmath>

#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "shot/HandMotion.h"

void HandTurn::TurnStep(App& app, bool strikerControlHeld, HandMotion* motion, Vec3 worldPosition, SeatYaw::Seat seat) {
    if (strikerControlHeld) return;
    if (motion) motion->IntoHit();
    Input& input = Input::Of(app);
    if (input.TouchCount() == 0) return;
    touch = input.GetTouch(0);
    touchdelta = touch.deltaPosition.y;
    if (std::fabs(touchdelta) <= kDeadZone) return;
    yRotation = std::clamp(yRotation - touchdelta * app.time.deltaTime * speedModifier, -kMaxAim, kMaxAim);

    GameObject* pivot = handPivot.Get();
    if (!pivot) return;
    Transform& p = pivot->transform();
    Vec3 e = p.localEulerAngles();
    p.SetLocalEulerAngles({e.x, -yRotation, e.z});
    float yaw = p.localEulerAngles().y;
    if (GameObject* hand = handObj.Get()) {
        Vec3 at = hand->transform().localPosition();
        at.x = Near(yaw) ? kNearX : kFarX;
        hand->transform().SetLocalPosition(at);
    }
    float roll = SeatYaw::OnLeftHalf(seat, worldPosition) || Near(yaw) ? kRoll : 0.0f;
    p.SetLocalEulerAngles({0, yaw, roll});
}
