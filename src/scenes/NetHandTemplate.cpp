#include "scenes/NetHandTemplate.h"

#include "model/HostingScreen.h"
#include "netplay/VolumeNetwork.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "scenes/HandAssembly.h"
#include "scenes/NetplayTemplates.h"
#include "scenes/TrajectoryStriker.h"
#include "shot/AnimationController.h"
#include "shot/DiskHandMove.h"
#include "shot/DiskMove.h"
#include "shot/DiskState.h"
#include "shot/HandRotation.h"
#include "shot/LeftClick.h"
#include "shot/Piviot.h"
#include "shot/PlayerSetup.h"
#include "shot/Power.h"
#include "shot/RightClick.h"
#include "shot/TouchManeger.h"
#include "sync/DiskNetworkTransform.h"
#include "sync/HandNetworkTransform.h"

namespace {

// The networked twins of the assembly's components.
struct NetworkedKit {
    using Mover = DiskHandMove;
    using Rotation = HandRotation;
    using Router = TouchManeger;
    using Meter = Power;
    using Setup = PlayerSetup;
    using Pivot = Piviot;
    using Motion = AnimationController;
    using Left = LeftClick;
    using State = DiskState;
    using Right = RightClick;
    static void PressLeft(Left& l) { l.leftPressed(); }
    static void PressRight(Right& r) { r.rightPressed(); }
};

GameObject* BuildHand(App& app, const HandAssembly::Meshes& meshes) {
    GameObject* root = app.CreateObject(NetplayTemplates::kPlayerHand);
    root->AddComponent<NetworkIdentity>()->templateName = NetplayTemplates::kPlayerHand;
    // The striker arrives separately, from the referee.
    auto parts = HandAssembly::Build<NetworkedKit>(app, *root, meshes, PlayerSetup::kTurnSeconds, {});
    parts.setup->showProjectile = HostingScreen::S(app).showProjectile;
    // Off on every phone until the turn starts on the owner's: the canvas is the list's last
    // entry (activated, not enabled) and its sixth, where the set-up finds it.
    parts.setup->componentsToEnable = {parts.mover, parts.rotation, parts.router, parts.power, parts.motion,
                                       parts.controls.canvas};
    static_assert(PlayerSetup::kCanvasEntry == 5);
    for (Component* c : {static_cast<Component*>(parts.mover), static_cast<Component*>(parts.rotation),
                         static_cast<Component*>(parts.router), static_cast<Component*>(parts.power),
                         static_cast<Component*>(parts.motion)})
        c->SetEnabled(false);
    parts.controls.canvas->gameObject().SetActive(false);

    root->AddComponent<TrajectoryStriker>()->trajectory = parts.trajectory;
    auto* sync = root->AddComponent<HandNetworkTransform>();
    sync->handPivot = parts.hand.pivot;
    sync->hand = parts.rotation->handObj;
    sync->withdrawAfter = HandTurn::kWithdrawAfter;
    // Each turn's hand carries the volume relay, owned by the striking phone as its commands need.
    root->AddComponent<VolumeNetwork>();
    return root;
}

GameObject* BuildDisk(App& app, const HandAssembly::Meshes& meshes) {
    GameObject* root = app.CreateObject(NetplayTemplates::kNetDisk);
    root->AddComponent<NetworkIdentity>()->templateName = NetplayTemplates::kNetDisk;
    HandAssembly::StrikerBody body = HandAssembly::BuildStrikerBody(app, *root, meshes);
    auto* striker = root->AddComponent<DiskMove>();
    striker->disk = root->GetComponent<Rigidbody>();
    striker->diskColider = body.shape;
    striker->diskMat = body.look;
    auto* sync = root->AddComponent<DiskNetworkTransform>();
    sync->listensTo = {[](App& a, std::function<void()> answer) { return DiskMove::S(a).OnHit.Subscribe(answer); }};
    return root;
}

}  // namespace

void NetHandTemplate::Register(App& app) {
    Templates& templates = app.TemplatesRegistry();
    const HandAssembly::Meshes meshes = HandAssembly::MakeMeshes();
    templates.Register(NetplayTemplates::kPlayerHand, [meshes](App& a) { return BuildHand(a, meshes); });
    templates.Register(NetplayTemplates::kNetDisk, [meshes](App& a) { return BuildDisk(a, meshes); });
}
