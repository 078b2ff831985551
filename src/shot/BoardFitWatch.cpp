#include "shot/BoardFitWatch.h"

#include <cmath>
#include <limits>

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
    if (!posed_) {
        posed_ = true;
        basePosition_ = transform().position();
        baseRotation_ = transform().rotation();
        cornerSpots_.clear();
        for (const auto& h : corners)
            if (GameObject* c = h.Get()) cornerSpots_.push_back(c->transform().position());
    }
    // The first fit widened the view at the wide pose; a tall window frames the board anew.
    if (height_ > width_ && tallBandTop < tallBandBottom) Refit();
}

void BoardFitWatch::PlaceCorners() {
    for (size_t i = 0; i < corners.size() && i < cornerSpots_.size(); ++i)
        if (GameObject* c = corners[i].Get()) c->transform().SetPosition(cornerSpots_[i]);
}

// Searches the camera's rise and pitch for the largest board that fits the band across the full
// width. Per pose, the corners' slopes in the camera's frame give the narrowest view that keeps
// them inside the band, so no frame needs drawing. Returns false (nothing moved) when no pose
// fits, which leaves the wide framing to the caller.
bool BoardFitWatch::FrameTall(Camera& cam) {
    // The band's edges in the view's -1..1 height, from the bottom.
    const float bandTop = 1 - 2 * tallBandTop, bandBottom = 1 - 2 * tallBandBottom;
    if (!(bandTop > 0 && bandBottom < 0) || cornerSpots_.empty()) return false;
    const Vec3 offset = basePosition_ - boardCentre;
    const float distance = offset.Length();
    const Vec3 across{offset.x, 0, offset.z};
    const float ground = across.Length();
    if (distance <= 0 || ground <= 0) return false;
    const Vec3 back = across * (1.0f / ground);
    const float elevation = std::atan2(offset.y, ground) * kRad2Deg;
    const float aspect = cam.Aspect();

    float bestSlope = std::numeric_limits<float>::max();
    Vec3 bestPosition;
    Quat bestRotation;
    for (float rise = 0; rise <= tallMaxRise + 1e-3f; rise += 0.5f) {
        const float e = std::fmin(elevation + rise, 89.0f) * kDeg2Rad;
        const Vec3 position = boardCentre + (back * std::cos(e) + Vec3::Up() * std::sin(e)) * distance;
        for (float tilt = -15.0f; tilt <= rise + 25.0f; tilt += 0.2f) {
            const Quat rotation = baseRotation_ * Quat::AngleAxis(tilt, Vec3::Right());
            const Quat toLocal = rotation.Inverse();
            // tan of half the vertical view this pose needs.
            float slope = 0;
            bool ahead = true;
            for (Vec3 spot : cornerSpots_) {
                const Vec3 local = toLocal * (spot - position);
                if (local.z <= cam.nearClipPlane) {
                    ahead = false;
                    break;
                }
                const float u = local.x / local.z, v = local.y / local.z;
                slope = std::fmax(slope, std::fabs(u) / aspect);
                slope = std::fmax(slope, v > 0 ? v / bandTop : v / bandBottom);
            }
            if (ahead && slope > 0 && slope < bestSlope) {
                bestSlope = slope;
                bestPosition = position;
                bestRotation = rotation;
            }
        }
    }
    if (bestSlope == std::numeric_limits<float>::max()) return false;
    transform().SetPositionAndRotation(bestPosition, bestRotation);
    cam.fieldOfView = std::fmin(2.0f * std::atan(bestSlope) * kRad2Deg, kWidestFov);
    PlaceCorners();
    return true;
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
    if (posed_) {
        if (height_ > width_ && tallBandTop < tallBandBottom && FrameTall(*cam)) return;
        transform().SetPositionAndRotation(basePosition_, baseRotation_);
        PlaceCorners();
    }
    float fov = baseFov_;
    cam->fieldOfView = fov;
    while (!AllInView() && fov < kWidestFov) {
        fov += kStep;
        cam->fieldOfView = fov;
    }
}
