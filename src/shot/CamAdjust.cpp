#include "shot/CamAdjust.h"

#include "platform/core/GameObject.h"

void CamAdjust::Start() {
    target = gameObject().GetComponent<MeshRenderer>();
    GameObject* camObject = app().FindWithTag("FPSCam");
    cam = camObject ? camObject->GetComponent<Camera>() : nullptr;
    if (cam) initialFov = cam->fieldOfView;
}

void CamAdjust::Update() {
    if (!target || !cam) return;
    if (target->isVisible()) return;
    initialFov += kStep;
    cam->fieldOfView = initialFov;
}
