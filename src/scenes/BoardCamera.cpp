#include "scenes/BoardCamera.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/App.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/BoardLayout.h"
#include "scenes/MatchBoard.h"

namespace BoardCamera {

namespace {

using namespace BoardLayout;

// The field of view (degrees) at which `p` enters a camera's view.
float FovToSee(const Camera& cam, Vec3 p) {
    Vec3 local = cam.transform().InverseTransformPoint(p);
    if (local.z <= 0) return 180;
    float vertical = std::atan2(std::fabs(local.y), local.z);
    float horizontal = std::atan(std::fabs(local.x) / (local.z * cam.Aspect()));
    return 2.0f * std::fmax(vertical, horizontal) * kRad2Deg;
}

// A speck of a renderer that is only tested for visibility, never drawn.
GameObject* Speck(App& app, GameObject* parent, const std::string& name, Vec3 at) {
    GameObject* t = MatchBoard::Child(app, parent, name);
    t->transform().SetPosition(at);
    auto mesh = std::make_shared<Mesh>();
    mesh->AddVertex({-0.002f, -0.002f, -0.002f}, {0, 1, 0}, {0, 0});
    mesh->AddVertex({0.002f, 0.002f, 0.002f}, {0, 1, 0}, {1, 1});
    auto* r = t->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->draw = false;
    return t;
}

// Specks a little beyond the frame's four outer corners, so the board sits in the picture with a
// margin. The one that enters the view last comes first: it is the camera's fitting target, and
// once it shows, the whole board does.
std::vector<GameObject*> CornerSpecks(App& app, GameObject* camObject, Camera* cam) {
    const float e = (kHalfSize + kFrameWidth) * 1.05f;
    std::vector<Vec3> corners = {{-e, -0.03f, -e}, {e, -0.03f, -e}, {-e, -0.03f, e}, {e, -0.03f, e}};
    std::stable_sort(corners.begin(), corners.end(),
                     [&](Vec3 a, Vec3 b) { return FovToSee(*cam, a) > FovToSee(*cam, b); });
    std::vector<GameObject*> specks;
    for (size_t i = 0; i < corners.size(); ++i)
        specks.push_back(Speck(app, camObject, i == 0 ? "FitTarget" : "Corner_" + std::to_string(i), corners[i]));
    return specks;
}

}  // namespace

Pose SeatZero() { return {0.0f, 1.0f, -0.74f, 52.0f, 36.0f}; }

Vec3 PositionFor(float seatYawDegrees) {
    Pose p = SeatZero();
    return Quat::Euler(0, seatYawDegrees, 0) * Vec3{p.x, p.y, p.z};
}

Vec3 EulerFor(float seatYawDegrees) { return {SeatZero().pitchDegrees, seatYawDegrees, 0}; }

Parts Dress(App& app, GameObject& camObject) {
    Pose pose = SeatZero();
    camObject.transform().SetPosition({pose.x, pose.y, pose.z});
    camObject.transform().SetEulerAngles({pose.pitchDegrees, 0, 0});
    Parts parts;
    parts.camera = camObject.AddComponent<Camera>();
    parts.camera->fieldOfView = pose.fov;
    parts.specks = CornerSpecks(app, &camObject, parts.camera);
    return parts;
}

}  // namespace BoardCamera
