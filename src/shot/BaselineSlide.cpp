#include "shot/BaselineSlide.h"

#include "platform/core/App.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

void BaselineSlide::SlideStep(App& app, Transform& turnObject, SeatYaw::Seat seat) {
    if (!handMove) return;
    if (!Dragged(app)) return;
    SetSpeedForScreen(Input::Of(app).ScreenHeight());
    SlideBy(turnObject, seat, touchdelta * speed);
}

void BaselineSlide::SlideBy(Transform& turnObject, SeatYaw::Seat seat, float s) {
    if (!handMove) return;
    yMove = -s;
    movement = SeatYaw::SlideStep(seat, s);
    Vec3 next = turnObject.position() + movement;
    float along = SeatYaw::BaselineCoordinate(seat, next);
    if (along >= -kLimit && along <= kLimit) turnObject.SetPosition(next);
}

void BaselineSlide::KeySteps(App& app, Transform& turnObject, SeatYaw::Seat seat) {
    if (!handMove || app.time.deltaTime <= 0) return;
    const Input& input = Input::Of(app);
    // A finger moving down the strip slides the striker to the player's right.
    const int steps = input.ArrowPresses(ArrowKey::Right) - input.ArrowPresses(ArrowKey::Left);
    if (steps != 0) SlideBy(turnObject, seat, -kKeyStep * static_cast<float>(steps));
}
