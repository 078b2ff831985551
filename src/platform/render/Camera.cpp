#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/CameraMath.h"
#include "platform/render/Frustum.h"

void Camera::OnEnable() { S(app()).enabled.push_back(Handle<Camera>(this)); }

void Camera::OnDisable() {
    auto& list = S(app()).enabled;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Handle<Camera>& h) { return !h || h.Get() == this; }),
               list.end());
}

namespace {
Vec2 ScreenSize(App& app) {
    auto& in = Input::Of(app);
    return {static_cast<float>(in.ScreenWidth()), static_cast<float>(in.ScreenHeight())};
}
}  // namespace

float Camera::Aspect() const {
    Vec2 s = ScreenSize(app());
    return s.y > 0 ? s.x / s.y : 1.0f;
}

Mat4 Camera::ViewProjection() const {
    return CameraMath::ViewProjection(transform().localToWorldMatrix(), fieldOfView, Aspect(), nearClipPlane,
                                      farClipPlane);
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
    return CameraMath::ScreenPointToRay(screenPoint, ScreenSize(app()), transform().localToWorldMatrix(), fieldOfView,
                                        nearClipPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return CameraMath::WorldToScreenPoint(world, ScreenSize(app()), transform().localToWorldMatrix(), fieldOfView);
}

bool Camera::Sees(const Bounds& worldBounds) const {
    return Frustum::FromViewProjection(ViewProjection()).Intersects(worldBounds);
}

std::vector<Camera*> Camera::AllEnabled(App& app) {
    std::vector<Camera*> out;
    for (auto& h : S(app).enabled)
        if (Camera* c = h.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

Camera* Camera::Main(App& app) {
    Camera* best = nullptr;
    for (Camera* c : AllEnabled(app))
        if (!best || c->depth >= best->depth) best = c;
    return best;
}
