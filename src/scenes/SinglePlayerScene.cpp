#include "scenes/SinglePlayerScene.h"

#include "match/SinGameManeger.h"
#include "match/SpawnMarkers.h"
#include "match/SpawnSystem.h"
#include "platform/core/App.h"
#include "scenes/BoardCamera.h"
#include "scenes/MatchBoard.h"
#include "shot/BoardFitWatch.h"
#include "shot/SingleCam.h"

namespace {

using MatchBoard::Child;
using MatchBoard::PieceSpot;

// The board set-up lays the pieces on these markers, so each registers with it.
void RegisterWithBoardSetUp(GameObject& marker, PieceSpot spot) {
    switch (spot) {
        case PieceSpot::Queen: marker.AddComponent<RedaPoint>(); break;
        case PieceSpot::White: marker.AddComponent<WhitePoint>(); break;
        case PieceSpot::Black: marker.AddComponent<BlackPoint>(); break;
    }
}

void MatchCamera(App& app) {
    GameObject* camObject = Child(app, nullptr, "Main Camera");
    camObject->tag = "FPSCam";
    BoardCamera::Parts parts = BoardCamera::Dress(app, *camObject);
    // All four corners keep the board in view when the window changes after the first fit.
    auto* watch = camObject->AddComponent<BoardFitWatch>();
    for (GameObject* speck : parts.specks) watch->corners.push_back(speck);
    watch->tallBandTop = BoardCamera::kTallBandTop;
    watch->tallBandBottom = BoardCamera::kTallBandBottom;
    // Built in one batch, so the camera starts fitting with its target in place.
    camObject->AddComponent<SingleCam>();
}

}  // namespace

SinglePlayerScene::CameraPose SinglePlayerScene::Camera() { return BoardCamera::SeatZero(); }

void SinglePlayerScene::Build(App& app) {
    MatchBoard::Build(app, RegisterWithBoardSetUp);
    Child(app, nullptr, "GameManeger")->AddComponent<SinGameManeger>();
    Child(app, nullptr, "SpawnSystem")->AddComponent<SpawnSystem>();
    MatchCamera(app);
}
