#include "scenes/CameraSpawnTemplates.h"

#include "netplay/CameraSpawSystem.h"
#include "platform/core/App.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/render/Camera.h"
#include "scenes/BoardCamera.h"
#include "scenes/NetplayTemplates.h"
#include "shot/BoardFitWatch.h"
#include "shot/CameraSetup.h"

namespace {

GameObject* SpawnSystem(App& app) {
    GameObject* root = app.CreateObject(NetplayTemplates::kCameraSpawnSystem);
    root->AddComponent<NetworkIdentity>();
    root->AddComponent<CameraSpawSystem>()->cameraPrefabs = NetplayTemplates::kPlayerCamera;
    return root;
}

// Built at the seat-0 pose; the spawn system puts it at its seat's point. Every peer holds every
// player's camera, so the camera is off until its owner's peer switches it on.
GameObject* PlayerCamera(App& app) {
    GameObject* root = app.CreateObject(NetplayTemplates::kPlayerCamera);
    root->AddComponent<NetworkIdentity>();
    BoardCamera::Parts parts = BoardCamera::Dress(app, *root);
    parts.camera->SetEnabled(false);
    // The corners keep the board in view on the owner's screen when its window changes shape.
    auto* watch = root->AddComponent<BoardFitWatch>();
    watch->beginWhenInView = true;
    for (GameObject* speck : parts.specks) watch->corners.push_back(speck);
    watch->tallBandTop = BoardCamera::kTallBandTop;
    watch->tallBandBottom = BoardCamera::kTallBandBottom;
    auto* setup = root->AddComponent<CameraSetup>();
    setup->componentsToEnableCam.push_back(parts.camera);
    return root;
}

}  // namespace

void CameraSpawnTemplates::Register(App& app) {
    app.TemplatesRegistry().Register(NetplayTemplates::kCameraSpawnSystem, SpawnSystem);
    app.TemplatesRegistry().Register(NetplayTemplates::kPlayerCamera, PlayerCamera);
}
