#include "scenes/NetMatchScene.h"

#include <string>

#include "netplay/CameraSpawnPoint.h"
#include "netplay/DiskSpwnPoints.h"
#include "netplay/PlayerSpawnPoint.h"
#include "platform/core/App.h"
#include "scenes/BoardCamera.h"
#include "scenes/BoardLayout.h"
#include "scenes/MatchBoard.h"

namespace NetMatchScene {

namespace {

using MatchBoard::Child;

// A point of the seat at `yaw`: the seat-0 place turned about the board's centre.
GameObject* SeatPoint(App& app, GameObject* parent, const std::string& name, float yaw, Vec3 seatZero,
                      Vec3 euler) {
    GameObject* p = Child(app, parent, name);
    p->transform().SetPosition(Quat::Euler(0, yaw, 0) * seatZero);
    p->transform().SetEulerAngles(euler);
    return p;
}

}  // namespace

void Build(App& app, std::span<const float> seatYaws) {
    using namespace BoardLayout;
    // The networked pieces are spawned by the match controller at these markers' places.
    MatchBoard::Build(app);
    const Vec3 hand{0, 0, -kBaselineZ};
    const Vec3 striker{0, kStrikerHeight * 0.5f, -kBaselineZ};
    GameObject* hands = Child(app, nullptr, kHandPoints);
    GameObject* cameras = Child(app, nullptr, kCameraPoints);
    GameObject* strikers = Child(app, nullptr, kStrikerPoints);
    for (std::size_t i = 0; i < seatYaws.size(); ++i) {
        const float yaw = seatYaws[i];
        const std::string n = std::to_string(i);
        SeatPoint(app, hands, "PlayerSpawnPoint_" + n, yaw, hand, {0, yaw, 0})->AddComponent<PlayerSpawnPoint>();
        SeatPoint(app, strikers, "DiskSpwnPoints_" + n, yaw, striker, {0, yaw, 0})->AddComponent<DiskSpwnPoints>();
        GameObject* cam = Child(app, cameras, "CameraSpawnPoint_" + n);
        cam->transform().SetPosition(BoardCamera::PositionFor(yaw));
        cam->transform().SetEulerAngles(BoardCamera::EulerFor(yaw));
        cam->AddComponent<CameraSpawnPoint>();
    }
}

void BuildTwoPlayers(App& app) { Build(app, kTwoSeatYaws); }
void BuildFourPlayers(App& app) { Build(app, kFourSeatYaws); }

}  // namespace NetMatchScene
