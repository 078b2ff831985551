#pragma once
// Keeps one renderer in view of the "FPSCam" camera: whenever it is out of view, the camera widens
// a little more, every frame, for as long as this object exists.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

class CamAdjust : public Component {
public:
    Handle<MeshRenderer> target;
    Handle<Camera> cam;
    float initialFov = 0;

    static constexpr float kStep = 0.1f;

    void Start() override;
    void Update() override;
};
