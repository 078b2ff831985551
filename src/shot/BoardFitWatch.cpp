#include "shot/BoardFitWatch.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "shot/SingleCam.h"

void BoardFitWatch::OnEnable() {
    // Before the first fit widens it: the view every later fit starts from.
    if (Camera* cam = gameObject().GetComponent<Camera>(); cam && !watching_) baseFov_ = cam->fieldOfView;
    fitted_ = SingleCam::S(app()).OnSpawnPlayer.Subscribe([this](int) { BeginWatching(); });
}

void BoardFitWatch::BeginWatching() {
    watching_ = true;
    width_ = Input::Of(app()).ScreenWidth();
    height_ = Input::Of(app()).ScreenHeight();
}

bool BoardFitWatch::AllInView() const {
    for (const auto& h : corners) {
        GameObject* c = h.Get();
        MeshRenderer* r = c ? c->GetComponent<MeshRenderer>() : nullptr;
        if (r && !r->isVisible()) return false;
    }
    return true;
}

void BoardFitWatch::Update() {
    if (!watching_ && beginWhenInView) {
        const Camera* cam = gameObject().GetComponent<Camera>();
        if (cam && cam->enabled() && AllInView()) BeginWatching();
    }
    if (!watching_) return;
    const Input& input = Input::Of(app());
    const bool reshaped = input.ScreenWidth() != width_ || input.ScreenHeight() != height_;
    if (!reshaped && AllInView()) return;
    width_ = input.ScreenWidth();
    height_ = input.ScreenHeight();
    Refit();
}

// Visibility is read from the camera as it stands, so the whole fit happens within one frame and
// the board never shows cut off or too small while it settles.
void BoardFitWatch::Refit() {
    Camera* cam = gameObject().GetComponent<Camera>();
    if (!cam) return;
    float fov = baseFov_;
    cam->fieldOfView = fov;
    while (!AllInView() && fov < kWidestFov) {
        fov += kStep;
        cam->fieldOfView = fov;
    }
}
