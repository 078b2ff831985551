#include "shot/FingerDrag.h"

#include <cmath>

#include "platform/core/App.h"
#include "platform/input/Input.h"

bool FingerDrag::Dragged(App& app) {
    Input& input = Input::Of(app);
    if (input.TouchCount() == 0) return false;
    touch = input.GetTouch(0);
    touchdelta = touch.deltaPosition.y;
    const float height = static_cast<float>(input.ScreenHeight());
    const float dt = app.time.deltaTime;
    return dt > 0 && std::fabs(touchdelta) / height > kDeadZone * dt;
}
