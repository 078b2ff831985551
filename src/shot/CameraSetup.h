#pragma once
// A networked player's camera. Every peer holds a copy of every player's camera, so each stays
// off until this peer gains ownership of it: then it switches on what the template lists, widens
// until the board is in view and announces that the camera is ready.
#include <vector>

#include "platform/core/App.h"
#include "platform/core/ClassEvent.h"
#include "platform/core/Handle.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

class CameraSetup : public NetworkBehaviour {
public:
    struct Statics {
        ClassEvent<CameraSetup> OnCamEnable;
    };
    static Statics& S(App& app) { return app.Statics<Statics>(); }

    std::vector<Handle<Component>> componentsToEnableCam;
    Handle<MeshRenderer> target;
    Handle<Camera> cam;
    float initialFov = 0;

    static constexpr float kStep = 0.2f;

    void OnStartAuthority() override;
};
