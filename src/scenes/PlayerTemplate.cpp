#include "scenes/PlayerTemplate.h"

#include "model/HostingScreen.h"
#include "platform/core/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "scenes/BoardLayout.h"
#include "scenes/HandAssembly.h"
#include "shot/SinAnimationController.h"
#include "shot/SinDiskHandMove.h"
#include "shot/SinDiskMove.h"
#include "shot/SinDiskState.h"
#include "shot/SinHandRotation.h"
#include "shot/SinLeftClick.h"
#include "shot/SinPiviot.h"
#include "shot/SinPlayerSetup.h"
#include "shot/SinPower.h"
#include "shot/SinRightClick.h"
#include "shot/SinTouchManeger.h"

namespace {

// The single-player twins of the assembly's components.
struct SinglePlayerKit {
    using Mover = SinDiskHandMove;
    using Rotation = SinHandRotation;
    using Router = SinTouchManeger;
    using Meter = SinPower;
    using Setup = SinPlayerSetup;
    using Pivot = SinPiviot;
    using Motion = SinAnimationController;
    using Left = SinLeftClick;
    using State = SinDiskState;
    using Right = SinRightClick;
    static void PressLeft(Left& l) { l.LeftPressed(); }
    static void PressRight(Right& r) { r.rightPressed(); }
};

SinDiskMove* BuildStriker(App& app, GameObject& root, const HandAssembly::Meshes& meshes) {
    GameObject* disk = HandAssembly::Child(app, root, "Disk");
    disk->transform().SetLocalPosition({0, BoardLayout::kStrikerHeight * 0.5f, 0});
    HandAssembly::StrikerBody body = HandAssembly::BuildStrikerBody(app, *disk, meshes);
    auto* striker = disk->AddComponent<SinDiskMove>();
    striker->diskColider = body.shape;
    striker->diskMat = body.look;
    return striker;
}

GameObject* Build(App& app, const HandAssembly::Meshes& meshes) {
    GameObject* root = app.CreateObject(PlayerTemplate::kPlayer);
    root->transform().SetPosition(PlayerTemplate::Position());
    auto parts = HandAssembly::Build<SinglePlayerKit>(app, *root, meshes, SinPlayerSetup::kTurnSeconds,
                                                      [&] { return &BuildStriker(app, *root, meshes)->gameObject(); });
    parts.setup->showProjectile = HostingScreen::S(app).showProjectile;
    parts.setup->canvas = parts.controls.canvas;
    return root;
}

}  // namespace

Vec3 PlayerTemplate::Position() { return {0, 0, -BoardLayout::kBaselineZ}; }

void PlayerTemplate::Register(Templates& templates) {
    const HandAssembly::Meshes meshes = HandAssembly::MakeMeshes();
    templates.Register(kPlayer, [meshes](App& app) { return Build(app, meshes); });
}
