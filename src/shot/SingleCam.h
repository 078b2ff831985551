#pragma once
// The single-player match camera: widens until the board is in view, then lets the board set-up
// bring in the human's first turn.
#include "platform/core/App.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

class SingleCam : public Component {
public:
    struct Statics {
        ClassEvent<SingleCam, int> OnSpawnPlayer;
        ClassEvent<SingleCam> OnCamEnable;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    Handle<MeshRenderer> target;
    Handle<Camera> cam;
    float initialFov = 0;

    static constexpr float kStep = 0.2f;

    void OnEnable() override;
};
