#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "shot/CamAdjust.h"
#include "shot/CameraSetup.h"
#include "shot/SingleCam.h"
#include "support/TestApp.h"

namespace {

// A speck of a mesh: bounds of +-1 mm around the local origin.
std::shared_ptr<Mesh> Speck() {
    auto m = std::make_shared<Mesh>();
    m->AddVertex({-0.001f, -0.001f, -0.001f}, {0, 1, 0}, {0, 0});
    m->AddVertex({0.001f, 0.001f, 0.001f}, {0, 1, 0}, {1, 1});
    return m;
}

// A camera at the origin looking down +z, with a target straight ahead but `degreesUp` above the
// view axis, so it is visible once the vertical field of view reaches twice that angle.
struct CameraRig {
    GameObject* camObject;
    Camera* camera;
    GameObject* targetObject;

    CameraRig(App& app, float startFov, float degreesUp, bool withTarget = true) {
        Input::Of(App::Current()).SetScreenSize(2000, 1000);  // wide: the vertical angle decides
        camObject = app.CreateObject("Cam");
        camObject->SetActive(false);
        camera = camObject->AddComponent<Camera>();
        camera->fieldOfView = startFov;
        targetObject = app.CreateObject("Target");
        targetObject->transform().SetParent(&camObject->transform());
        float r = degreesUp * kDeg2Rad;
        targetObject->transform().SetLocalPosition({0, std::sin(r) * 2.0f, std::cos(r) * 2.0f});
        if (withTarget) targetObject->AddComponent<MeshRenderer>()->mesh = Speck();
    }
};

}  // namespace

TEST(SingleCam, TargetAlreadyInViewSpawnsAtOnceAndKeepsTheFieldOfView) {
    TestApp t;
    CameraRig rig(t.app(), 60, 10);
    std::vector<std::string> events;
    auto a = SingleCam::S(App::Current()).OnCamEnable.Subscribe([&] { events.push_back("cam"); });
    auto b = SingleCam::S(App::Current()).OnSpawnPlayer.Subscribe([&](int seat) { events.push_back("spawn" + std::to_string(seat)); });
    rig.camObject->AddComponent<SingleCam>();
    rig.camObject->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"cam", "spawn0"}));
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 60.0f);
}

TEST(SingleCam, WidensByAFifthOfADegreePerFrameUntilTheTargetShows) {
    TestApp t;
    CameraRig rig(t.app(), 53.1f, 30);  // needs a field of view of 60: 6.9 degrees more
    int spawned = 0;
    auto s = SingleCam::S(App::Current()).OnSpawnPlayer.Subscribe([&](int) { ++spawned; });
    rig.camObject->AddComponent<SingleCam>();
    rig.camObject->SetActive(true);
    int frames = 0;
    while (spawned == 0 && frames < 100) {
        t.Step();
        ++frames;
    }
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(frames, 35);
    EXPECT_NEAR(rig.camera->fieldOfView, 53.1f + 35 * 0.2f, 1e-3f);
    t.Step(10);
    EXPECT_EQ(spawned, 1);
    EXPECT_NEAR(rig.camera->fieldOfView, 60.1f, 1e-3f);  // never narrowed or widened again
}

TEST(SingleCam, WithoutTargetAnnouncesTheCameraButNeverSpawns) {
    TestApp t;
    CameraRig rig(t.app(), 40, 30, /*withTarget=*/false);
    int enabled = 0, spawned = 0;
    auto a = SingleCam::S(App::Current()).OnCamEnable.Subscribe([&] { ++enabled; });
    auto b = SingleCam::S(App::Current()).OnSpawnPlayer.Subscribe([&](int) { ++spawned; });
    rig.camObject->AddComponent<SingleCam>();
    rig.camObject->SetActive(true);
    t.Step(50);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(spawned, 0);
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 40.0f);
}

TEST(CamAdjust, WidensWheneverItsRendererLeavesTheView) {
    TestApp t;
    CameraRig rig(t.app(), 50, 10);
    rig.camObject->tag = "FPSCam";
    rig.camObject->SetActive(true);
    auto* watched = t->CreateObject("Watched");
    watched->AddComponent<MeshRenderer>()->mesh = Speck();
    watched->AddComponent<CamAdjust>();
    watched->transform().SetPosition({0, 0, 2});  // dead ahead
    t.Step(5);
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 50.0f);
    float r = 30 * kDeg2Rad;
    watched->transform().SetPosition({0, std::sin(r) * 2, std::cos(r) * 2});
    t.Step(60);
    // Needs 60: 100 steps of 0.1 reach it; after 60 frames it is still widening.
    EXPECT_NEAR(rig.camera->fieldOfView, 56.0f, 0.11f);
    t.Step(60);
    EXPECT_NEAR(rig.camera->fieldOfView, 60.0f, 0.11f);
    t.Step(10);
    EXPECT_NEAR(rig.camera->fieldOfView, 60.0f, 0.11f);
}

// The networked camera waits for ownership, then switches on what it lists, announces itself and
// widens like the single-player one, announcing nothing more when the target shows.
TEST(CameraSetup, OnOwnershipEnablesItsListAnnouncesAndWidensUntilTheTargetShows) {
    TestApp t;
    CameraRig rig(t.app(), 53.1f, 30);  // needs 6.9 degrees more
    rig.camera->SetEnabled(false);
    int enabled = 0;
    auto a = CameraSetup::S(App::Current()).OnCamEnable.Subscribe([&] {
        ++enabled;
        EXPECT_TRUE(rig.camera->enabled()) << "the list is enabled before the announcement";
    });
    auto* setup = rig.camObject->AddComponent<CameraSetup>();
    setup->componentsToEnableCam.push_back(rig.camera);
    rig.camObject->SetActive(true);
    t.Step(10);
    EXPECT_EQ(enabled, 0);
    EXPECT_FALSE(rig.camera->enabled());
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, 53.1f);

    setup->OnStartAuthority();
    EXPECT_EQ(enabled, 1);
    t.Step(100);
    EXPECT_TRUE(rig.targetObject->GetComponent<MeshRenderer>()->isVisible());
    EXPECT_NEAR(rig.camera->fieldOfView, 53.1f + 35 * 0.2f, 1e-3f) << "35 steps, and none once the target shows";
    EXPECT_EQ(enabled, 1);
}
