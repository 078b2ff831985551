#include "shot/SingleCam.h"

#include "platform/core/GameObject.h"
#include "shot/CameraFitting.h"

void SingleCam::OnEnable() {
    S(app()).OnCamEnable.Raise();
    cam = gameObject().GetComponent<Camera>();
    target = CameraFitting::FindTarget(*this);
    if (cam) initialFov = cam->fieldOfView;
    if (!target || !cam) return;
    StartCoroutine(CameraFitting::Fit(cam, target, &initialFov, kStep, [this] { S(app()).OnSpawnPlayer.Raise(0); }));
}
