// The camera point list follows the markers' sibling order whatever order they wake in, and the
// spawn system places nothing at a point that is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netplay/CameraSpawSystem.h"
#include "netplay/CameraSpawnPoint.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/NetworkServer.h"
#include "scenes/GameContent.h"
#include "scenes/NetplayTemplates.h"
#include "shot/CameraSetup.h"
#include "support/TestApp.h"

namespace {

// Three markers under one parent, not yet registered.
struct ThreePoints {
    std::vector<GameObject*> point;
    explicit ThreePoints(App& app) {
        GameObject* parent = app.CreateObject("CameraSpawnPoints");
        for (int i = 0; i < 3; ++i) {
            point.push_back(app.CreateObject("CameraSpawnPoint_" + std::to_string(i)));
            point.back()->transform().SetParent(&parent->transform(), false);
        }
    }
};

std::vector<GameObject*> Listed(App& app) {
    std::vector<GameObject*> out;
    auto& list = CameraSpawSystem::S(app).camSpawnPoints;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list.At(int(i)));
    return out;
}

}  // namespace

TEST(CameraSpawnPoints, ListFollowsSiblingOrderNotWakingOrder) {
    TestApp t;
    ThreePoints p(t.app());
    p.point[2]->AddComponent<CameraSpawnPoint>();
    p.point[0]->AddComponent<CameraSpawnPoint>();
    EXPECT_EQ(Listed(t.app()), (std::vector<GameObject*>{p.point[0], p.point[2]})) << "sorted after every insertion";
    p.point[1]->AddComponent<CameraSpawnPoint>();
    EXPECT_EQ(Listed(t.app()), (std::vector<GameObject*>{p.point[0], p.point[1], p.point[2]}));
}

TEST(CameraSpawnPoints, ADestroyedPointIsMissingThenLeavesTheList) {
    TestApp t;
    ThreePoints p(t.app());
    for (GameObject* o : p.point) o->AddComponent<CameraSpawnPoint>();
    auto& list = CameraSpawSystem::S(t.app()).camSpawnPoints;
    t->Destroy(p.point[1]);
    t.Step();
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.At(1), p.point[2]);
    EXPECT_EQ(list.At(2), nullptr) << "past the end counts as missing";
    EXPECT_EQ(list.At(-1), nullptr);
}

TEST(CameraSpawnPoints, OnlyTheServerSpawnsAndAMissingPointIsLoggedWithItsNumber) {
    TestApp t;
    GameContent::RegisterAll(t.app());
    auto* manager = t->CreateObject("NetworkManager")->AddComponent<NetworkManager>();
    auto* system = t->TemplatesRegistry().Instantiate(NetplayTemplates::kCameraSpawnSystem)->GetComponent<CameraSpawSystem>();
    ASSERT_NE(system, nullptr);
    ThreePoints p(t.app());
    p.point[0]->AddComponent<CameraSpawnPoint>();

    NetworkConnection stranger(t->Service<NetworkServer>(), 0, "nowhere", 99, false);
    system->SpawnCamera(stranger);
    EXPECT_TRUE(t->LogSink().Contains("SpawnCamera called where no server is active"));
    EXPECT_EQ(t->FindObjectOfType<CameraSetup>(), nullptr);

    ASSERT_TRUE(manager->StartHost(0));
    ASSERT_TRUE(t->RunUntil([&] { return t->Service<NetworkServer>().LocalConnection() != nullptr; }, 100));
    NetworkConnection& host = *t->Service<NetworkServer>().LocalConnection();

    system->nextCamIndex = 5;
    system->SpawnCamera(host);
    EXPECT_EQ(system->nextCamIndex, 0);
    auto* camera = t->FindObjectOfType<CameraSetup>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->netIdentity()->ownerConnectionId(), 0);
    EXPECT_FALSE(t->LogSink().Contains("Missinf"));

    // Three points: a fourth connection has none.
    p.point[1]->AddComponent<CameraSpawnPoint>();
    p.point[2]->AddComponent<CameraSpawnPoint>();
    NetworkConnection fourth(t->Service<NetworkServer>(), 3, "nowhere", 98, false);
    system->SpawnCamera(fourth);
    EXPECT_TRUE(t->LogSink().Contains("Missinf spawn points for player 3"));
    EXPECT_EQ(system->nextCamIndex, 3);
    EXPECT_EQ(t->FindObjectsOfType<CameraSetup>().size(), 1u);
}
