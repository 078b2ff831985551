#include "scenes/SinglePlayerScene.h"

#include <cmath>
#include <memory>

#include "match/SinGameManeger.h"
#include "match/SpawnMarkers.h"
#include "match/SpawnSystem.h"
#include "platform/core/App.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/BoardBuilder.h"
#include "scenes/BoardLayout.h"
#include "shot/SingleCam.h"

namespace {

using namespace BoardLayout;

GameObject* Child(App& app, GameObject* parent, const std::string& name) {
    GameObject* o = app.CreateObject(name);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    return o;
}

void Markers(App& app) {
    GameObject* root = Child(app, nullptr, "SpawnPoints");
    GameObject* queen = Child(app, root, "RedaPoint");
    queen->transform().SetLocalPosition({0, kPieceHeight * 0.5f, 0});
    // The queen stands upright at a pitch of 270 degrees.
    queen->transform().SetLocalEulerAngles({270, 0, 0});
    queen->AddComponent<RedaPoint>();
    int whites = 0, blacks = 0;
    for (const Spot& s : OpeningRings()) {
        GameObject* m = Child(app, root, s.white ? "WhitePoint_" + std::to_string(whites++)
                                                 : "BlackPoint_" + std::to_string(blacks++));
        m->transform().SetLocalPosition(s.position);
        if (s.white) {
            m->AddComponent<WhitePoint>();
        } else {
            m->AddComponent<BlackPoint>();
        }
    }
}

// The field of view (degrees) at which `p` enters a camera's view.
float FovToSee(const Camera& cam, Vec3 p) {
    Vec3 local = cam.transform().InverseTransformPoint(p);
    if (local.z <= 0) return 180;
    float vertical = std::atan2(std::fabs(local.y), local.z);
    float horizontal = std::atan(std::fabs(local.x) / (local.z * cam.Aspect()));
    return 2.0f * std::fmax(vertical, horizontal) * kRad2Deg;
}

// A speck of a renderer at the frame corner that enters the view last: once it shows, the whole
// board does.
void FittingTarget(App& app, GameObject* camObject, Camera* cam) {
    // A little beyond the frame's outer corners, so the board sits in the picture with a margin.
    const float e = (kHalfSize + kFrameWidth) * 1.05f;
    const Vec3 corners[] = {{-e, -0.03f, -e}, {e, -0.03f, -e}, {-e, -0.03f, e}, {e, -0.03f, e}};
    Vec3 last = corners[0];
    for (Vec3 c : corners)
        if (FovToSee(*cam, c) > FovToSee(*cam, last)) last = c;
    GameObject* t = Child(app, camObject, "FitTarget");
    t->transform().SetPosition(last);
    auto mesh = std::make_shared<Mesh>();
    mesh->AddVertex({-0.002f, -0.002f, -0.002f}, {0, 1, 0}, {0, 0});
    mesh->AddVertex({0.002f, 0.002f, 0.002f}, {0, 1, 0}, {1, 1});
    auto* r = t->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->draw = false;
}

void MatchCamera(App& app) {
    auto pose = SinglePlayerScene::Camera();
    GameObject* camObject = Child(app, nullptr, "Main Camera");
    camObject->tag = "FPSCam";
    camObject->transform().SetPosition({pose.x, pose.y, pose.z});
    camObject->transform().SetEulerAngles({pose.pitchDegrees, 0, 0});
    auto* cam = camObject->AddComponent<Camera>();
    cam->fieldOfView = pose.fov;
    FittingTarget(app, camObject, cam);
    // Built in one batch, so the camera starts fitting with its target in place.
    camObject->AddComponent<SingleCam>();
}

}  // namespace

SinglePlayerScene::CameraPose SinglePlayerScene::Camera() { return {0.0f, 1.0f, -0.74f, 52.0f, 36.0f}; }

void SinglePlayerScene::Build(App& app) {
    BoardBuilder::Build(app);
    Markers(app);
    Child(app, nullptr, "GameManeger")->AddComponent<SinGameManeger>();
    Child(app, nullptr, "SpawnSystem")->AddComponent<SpawnSystem>();
    MatchCamera(app);
}
