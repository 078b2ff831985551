#include "shot/BaselineSlide.h"

#include <cmath>

#include "platform/core/App.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

void BaselineSlide::SlideStep(App& app, Transform& turnObject, SeatYaw::Seat seat) {
    if (!handMove) return;
    Input& input = Input::Of(app);
    if (input.TouchCount() == 0) return;
    touch = input.GetTouch(0);
    touchdelta = touch.deltaPosition.y;
    if (std::fabs(touchdelta) <= kDeadZone) return;
    float s = touchdelta * speed * app.time.deltaTime;
    yMove = -s;
    movement = SeatYaw::SlideStep(seat, s);
    Vec3 next = turnObject.position() + movement;
    float along = SeatYaw::BaselineCoordinate(seat, next);
    if (along >= -kLimit && along <= kLimit) turnObject.SetPosition(next);
}
