#include "shot/TouchRouter.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "shot/DragTarget.h"

void TouchRouter::FindTouchCamera(App& app) {
    camArray.clear();
    for (Camera* c : Camera::AllEnabled(app)) camArray.emplace_back(c);
    // Walk on from `i`, stopping after the first camera that is off; with only enabled cameras
    // in the list this ends on the last one, the camera drawn on top.
    for (; i < static_cast<int>(camArray.size()); ++i) {
        cam = camArray[static_cast<std::size_t>(i)];
        Camera* c = cam.Get();
        if (!c || !c->isActiveAndEnabled()) break;
    }
    if (!cam) Log::Warn("No enabled camera for the touch router: touches on the board are ignored");
    plane = Plane(Vec3::Up(), Vec3::Zero());
}

void TouchRouter::RouteTouch(App& app) {
    // A match standing still (paused, or waiting for a player) takes no strike.
    if (app.time.timeScale <= 0) return;
    Input& input = Input::Of(app);
    if (input.TouchCount() != 1) return;
    touch = input.GetTouch(0);
    Camera* c = cam.Get();
    if (!c) return;
    Ray ray = c->ScreenPointToRay(touch.position);
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return;
    distanceToplane = enter;
    firstClick = ray.GetPoint(enter);
    powerPoint = PowerPoint(touch.position, input.ScreenHeight());

    if (lState && rState) {
        lState = false;
        rState = false;
    } else if (lState) {
        ManageRotaion();
    } else if (rState) {
        ManagePower();
    }
}

Vec3 TouchRouter::PowerPoint(Vec2 screen, int screenHeight) {
    const float perPixel = kPowerPerHeight / static_cast<float>(std::max(screenHeight, 1));
    return {screen.x * perPixel, 0, screen.y * perPixel};
}

void TouchRouter::ManageRotaion() {
    if (touch.phase == TouchPhase::Ended) {
        RestHand();
        lState = false;
        return;
    }
    TurnHand();
}

void TouchRouter::ManagePower() {
    DragTarget* power = PowerTarget();
    DragTarget* control = ControlTarget();
    switch (touch.phase) {
        case TouchPhase::Began:
            if (power) power->DragStart(powerPoint);
            if (control) control->DragStart(powerPoint);
            break;
        case TouchPhase::Moved:
            if (power) power->Draging(powerPoint);
            if (control) control->Draging(powerPoint);
            break;
        case TouchPhase::Ended:
            if (power) power->DragEnd(powerPoint);
            if (control) control->DragEnd(powerPoint);
            rState = false;
            break;
        case TouchPhase::Stationary:
        case TouchPhase::Canceled: break;
    }
}
