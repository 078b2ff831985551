#include "shot/CameraSetup.h"

#include "platform/core/GameObject.h"
#include "shot/CameraFitting.h"

void CameraSetup::OnStartAuthority() {
    for (auto& h : componentsToEnableCam)
        if (Component* c = h.Get()) c->SetEnabled(true);
    S(app()).OnCamEnable.Raise();
    cam = gameObject().GetComponent<Camera>();
    target = CameraFitting::FindTarget(*this);
    if (cam) initialFov = cam->fieldOfView;
    if (!target || !cam) return;
    StartCoroutine(CameraFitting::Fit(cam, target, &initialFov, kStep, nullptr));
}
