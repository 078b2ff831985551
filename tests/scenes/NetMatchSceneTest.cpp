// The networked match scenes: the single-player board and opening layout, and per seat a hand,
// camera and striker point whose sibling order is the seat order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netplay/CameraSpawSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "scenes/GameContent.h"
#include "scenes/NetMatchScene.h"
#include "scenes/SceneNames.h"
#include "support/TestApp.h"

namespace {

// What one seat must look like: the yaw in degrees that its hand, camera and striker point share,
// and the world position of each.
struct SeatRow {
    float yaw;
    Vec3 camera;
    Vec3 hand;
    Vec3 striker;  // on the seat's baseline, 0.245 from the centre, striker resting on the board
};

// Yaw 90 turns +z to +x, so that seat sits on the -x side facing +x.
const SeatRow kSeat0{0, {0, 1, -0.74f}, {0, 0, -0.245f}, {0, 0.004f, -0.245f}};
// Each row is the first one turned about the y axis: the camera at (0, 1, -0.74) turned by 90
// degrees comes to (-0.74, 1, 0). Change a distance in all four rows together.
const SeatRow kSeat90{90, {-0.74f, 1, 0}, {-0.245f, 0, 0}, {-0.245f, 0.004f, 0}};
const SeatRow kSeat180{180, {0, 1, 0.74f}, {0, 0, 0.245f}, {0, 0.004f, 0.245f}};
const SeatRow kSeat270{270, {0.74f, 1, 0}, {0.245f, 0, 0}, {0.245f, 0.004f, 0}};

void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Compare the result through DeltaAngle: a yaw of 0 may come back as just under 360.
float Yaw(const Transform& t) { return t.eulerAngles().y; }

// Direct children in sibling order, which the seat checks rely on. A missing parent gives an empty
// list, so callers check the size before they index.
std::vector<GameObject*> Children(App& app, const char* parent) {
    std::vector<GameObject*> out;
    GameObject* p = app.Find(parent);
    if (!p) return out;
    for (Transform* c : p->transform().children()) out.push_back(&c->gameObject());
    return out;
}

// An App with one scene loaded and started. Scenes must be registered before one is loaded by
// name. Objects taken from it are valid while it lives and until its next scene load.
struct Loaded {
    TestApp t;
    explicit Loaded(const char* scene) {
        GameContent::RegisterAll(t.app());
        t->Scenes().LoadScene(scene);
        t.Step(2);
    }
};

void ExpectSeats(const char* scene, const std::vector<SeatRow>& seats) {
    // Adds the scene's name to each failure below, as both scenes run through the same checks.
    SCOPED_TRACE(scene);
    Loaded l(scene);
    App& app = l.t.app();
    auto hands = Children(app, NetMatchScene::kHandPoints);
    auto cameras = Children(app, NetMatchScene::kCameraPoints);
    auto strikers = Children(app, NetMatchScene::kStrikerPoints);
    ASSERT_EQ(hands.size(), seats.size());
    ASSERT_EQ(cameras.size(), seats.size());
    ASSERT_EQ(strikers.size(), seats.size());
    // A marker registering twice would make this list longer than the seats, and one that failed
    // to register would make it shorter.
    auto& points = CameraSpawSystem::S(app).camSpawnPoints;
    ASSERT_EQ(points.size(), seats.size()) << "every camera marker registers once";
    for (std::size_t i = 0; i < seats.size(); ++i) {
        const SeatRow& s = seats[i];
        const std::string seat = "seat " + std::to_string(i) + " (yaw " + std::to_string(int(s.yaw)) + ")";
        ExpectNear(cameras[i]->transform().position(), s.camera, seat + " camera");
        EXPECT_NEAR(DeltaAngle(Yaw(cameras[i]->transform()), s.yaw), 0, 0.01f) << seat;
        EXPECT_NEAR(cameras[i]->transform().eulerAngles().x, 52, 0.01f) << seat << ": looks down at the board";
        ExpectNear(hands[i]->transform().position(), s.hand, seat + " hand");
        EXPECT_NEAR(DeltaAngle(Yaw(hands[i]->transform()), s.yaw), 0, 0.01f) << seat;
        ExpectNear(strikers[i]->transform().position(), s.striker, seat + " striker");
        EXPECT_NEAR(DeltaAngle(Yaw(strikers[i]->transform()), s.yaw), 0, 0.01f) << seat;
        // A seat number must pick the same camera from the list as from the scene, so registration
        // has to follow sibling order.
        EXPECT_EQ(points.At(int(i)), cameras[i]) << seat << ": list index is the sibling index";
    }
}

}  // namespace

TEST(NetMatchScene, SeatPointsStandAtEachSeatInSiblingOrder) {
    // Two players sit opposite each other, so index 1 is the 180 degree seat here but the 90
    // degree seat with four players.
    ExpectSeats(SceneNames::kTwoPlayers, {kSeat0, kSeat180});
    ExpectSeats(SceneNames::kFourPlayers, {kSeat0, kSeat90, kSeat180, kSeat270});
}

TEST(NetMatchScene, BoardAndOpeningLayoutAreTheSinglePlayerOnes) {
    // This App stays alive beside each networked one, so every lookup below names the App it
    // means.
    Loaded single(SceneNames::kSinglePlayer);
    for (const char* scene : {SceneNames::kTwoPlayers, SceneNames::kFourPlayers}) {
        SCOPED_TRACE(scene);
        Loaded net(scene);
        auto want = Children(single.t.app(), "SpawnPoints");
        auto got = Children(net.t.app(), "SpawnPoints");
        // Fixes the number of points, so that two equally short lists cannot pass as a match.
        ASSERT_EQ(want.size(), 19u);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i]->name, want[i]->name);
            ExpectNear(got[i]->transform().position(), want[i]->transform().position(), got[i]->name);
            EXPECT_TRUE(got[i]->Components().empty()) << got[i]->name << ": plain until the networked pieces come";
        }
        auto wantBoard = Children(single.t.app(), "Board");
        auto gotBoard = Children(net.t.app(), "Board");
        ASSERT_FALSE(wantBoard.empty());
        ASSERT_EQ(gotBoard.size(), wantBoard.size());
        for (std::size_t i = 0; i < wantBoard.size(); ++i) {
            // Names and tags are compared in sibling order, so a reordered board fails as well.
            EXPECT_EQ(gotBoard[i]->name, wantBoard[i]->name);
            EXPECT_EQ(gotBoard[i]->tag, wantBoard[i]->tag);
        }
        EXPECT_EQ(net.t->FindWithTag("FPSCam"), nullptr) << "each player's camera comes from the network";
    }
}

TEST(NetMatchScene, LeavingTheSceneTakesItsCameraPointsOffTheList) {
    Loaded l(SceneNames::kFourPlayers);
    ASSERT_EQ(CameraSpawSystem::S(l.t.app()).camSpawnPoints.size(), 4u);
    l.t->Scenes().LoadScene(SceneNames::kTwoPlayers);
    // Gives the old scene's markers time to go and the new ones time to register.
    l.t.Step(3);
    auto& points = CameraSpawSystem::S(l.t.app()).camSpawnPoints;
    ASSERT_EQ(points.size(), 2u);
    // Two entries could also be leftovers of the four, so the second must be the new scene's own
    // camera point.
    EXPECT_EQ(points.At(1), Children(l.t.app(), NetMatchScene::kCameraPoints)[1]);
    // An index past the end gives null, so an old seat number finds no camera.
    EXPECT_EQ(points.At(2), nullptr);
}
