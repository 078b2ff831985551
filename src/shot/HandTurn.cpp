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
    if (!Dragged(app)) return;
    const float height = static_cast<float>(Input::Of(app).ScreenHeight());
    speedModifier = turning_ ? kTurnPerHeight / height : 0.0f;
    TurnBy(-touchdelta * speedModifier, worldPosition, seat);
}

void HandTurn::TurnBy(float degrees, Vec3 worldPosition, SeatYaw::Seat seat) {
    yRotation = std::clamp(yRotation + degrees, -kMaxAim, kMaxAim);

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

void HandTurn::KeySteps(App& app, Vec3 worldPosition, SeatYaw::Seat seat) {
    if (aimLocked_ || app.time.deltaTime <= 0) return;
    const Input& input = Input::Of(app);
    const float keys = static_cast<float>(input.ArrowPresses(ArrowKey::Up) - input.ArrowPresses(ArrowKey::Down));
    // A positive turn swings the aim to the player's left, so up and the wheel turned away go
    // the other way: towards the right, as the arrow points.
    const float degrees = -(keys * kKeyStep + input.WheelDelta() * kWheelStep);
    if (degrees != 0) TurnBy(degrees, worldPosition, seat);
}

void HandTurn::WithdrawHand() {
    if (GameObject* hand = handObj.Get()) hand->SetActive(false);
}
