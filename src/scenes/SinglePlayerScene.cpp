#include "scenes/SinglePlayerScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "match/SinGameManeger.h"
#include "match/SpawnMarkers.h"
#include "match/SpawnSystem.h"
#include "platform/core/App.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/BoardBuilder.h"
#include "scenes/BoardLayout.h"
#include "shot/BoardFitWatch.h"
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

// A speck of a renderer that is only tested for visibility, never drawn.
GameObject* Speck(App& app, GameObject* parent, const std::string& name, Vec3 at) {
    GameObject* t = Child(app, parent, name);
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
// once it shows, the whole board does. All four keep the board in view when the window changes.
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

void MatchCamera(App& app) {
    auto pose = SinglePlayerScene::Camera();
    GameObject* camObject = Child(app, nullptr, "Main Camera");
    camObject->tag = "FPSCam";
    camObject->transform().SetPosition({pose.x, pose.y, pose.z});
    camObject->transform().SetEulerAngles({pose.pitchDegrees, 0, 0});
    auto* cam = camObject->AddComponent<Camera>();
    cam->fieldOfView = pose.fov;
    auto* watch = camObject->AddComponent<BoardFitWatch>();
    for (GameObject* speck : CornerSpecks(app, camObject, cam)) watch->corners.push_back(speck);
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
