// Server-driven scene changes: every peer loads, reports ready, and gets the objects of the new
// scene; the reload notification fires for the menu scene.
#include <gtest/gtest.h>

#include "NetRig.h"

using namespace nettest;

TEST(NetScene, EveryPeerLoadsReportsReadyAndThenSeesNewObjects) {
    Rig rig;
    Peer& host = rig.Host();
    Peer& a = rig.Join();
    Peer& b = rig.Join();
    host.manager->serverReadies.clear();
    std::uint32_t aPlayer = a.LocalPlayer()->netId();

    // Spawned as soon as the host has the new scene, before the clients report: it must reach
    // them once they are ready.
    std::uint32_t earlyId = 0;
    bool clientsWereReady = true;
    host.manager->whenSceneChanged = [&](const std::string&) {
        clientsWereReady = host.server().Connection(1)->isReady || host.server().Connection(2)->isReady;
        GameObject* early = host.server().Instantiate("Token");
        host.server().Spawn(early);
        earlyId = early->GetComponent<NetworkIdentity>()->netId();
    };
    host.manager->ServerChangeScene(kMatch);
    EXPECT_FALSE(host.server().Connection(1)->isReady) << "nobody is ready while the change runs";

    ASSERT_TRUE(rig.Until([&] { return host.manager->serverReadies.size() == 3; }));
    EXPECT_FALSE(clientsWereReady);
    EXPECT_EQ(host.manager->serverScenes, (std::vector<std::string>{kMatch}));
    std::vector<int> readies = host.manager->serverReadies;
    std::sort(readies.begin(), readies.end());
    EXPECT_EQ(readies, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(a.app().Scenes().ActiveSceneName(), kMatch);
    EXPECT_EQ(b.manager->clientScenes, 1);
    ASSERT_TRUE(rig.Until([&] { return a.TokenOf(earlyId) && b.TokenOf(earlyId); }));
    // Players were not marked to survive, so they went with the lobby everywhere.
    EXPECT_EQ(a.TokenOf(aPlayer), nullptr);
    EXPECT_EQ(host.server().Find(aPlayer), nullptr);
    EXPECT_TRUE(a.manager->reloads.empty());
}

TEST(NetScene, SurvivorsAreUpdatedNotRebuiltAndTheMenuSceneNotifiesAReload) {
    Rig rig;
    Peer& host = rig.Host();
    Peer& a = rig.Join();
    GameObject* keep = host.server().Instantiate("Token");
    host.app().DontDestroyOnLoad(keep);
    host.server().Spawn(keep);
    Token* t = keep->GetComponent<Token>();
    ASSERT_TRUE(rig.Until([&] { return a.TokenOf(t->netId()) != nullptr; }));
    Token* onA = a.TokenOf(t->netId());
    a.app().DontDestroyOnLoad(&onA->gameObject());

    host.manager->ServerChangeScene(kMatch);
    t->score = 4;  // changed while the client is not ready: reaches it with its re-spawn
    ASSERT_TRUE(rig.Until([&] { return host.manager->serverScenes.size() == 1 && onA->score.Value() == 4; }));
    EXPECT_EQ(a.TokenOf(t->netId()), onA);
    EXPECT_EQ(onA->startClient, 1) << "a survivor is not started twice";

    host.manager->ServerChangeScene(kLobby);
    ASSERT_TRUE(rig.Until([&] { return host.manager->serverScenes.size() == 2 && a.client().ready(); }));
    EXPECT_EQ(host.manager->reloads, (std::vector<std::string>{kLobby}));
    EXPECT_EQ(a.manager->reloads, (std::vector<std::string>{kLobby}));
}
