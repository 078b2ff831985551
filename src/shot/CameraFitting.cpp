#include "shot/CameraFitting.h"

#include "platform/core/GameObject.h"

MeshRenderer* CameraFitting::FindTarget(Component& owner) {
    return owner.gameObject().GetComponentInChildren<MeshRenderer>();
}

Routine CameraFitting::Fit(Handle<Camera> cam, Handle<MeshRenderer> target, float* fov, float step,
                           std::function<void()> onVisible) {
    while (target && cam) {
        if (target->isVisible()) {
            if (onVisible) onVisible();
            co_return;
        }
        *fov += step;
        cam->fieldOfView = *fov;
        co_await NextFrame();
    }
}
