// Connections that fail: the host going away and a room ID that leads nowhere.
#include <gtest/gtest.h>

#include "LobbyRig.h"

using namespace lobbytest;

TEST(LobbyLeaving, ClientsLosingTheHostShowTheHostLeavingPanelAndDropTheirPlayers) {
    Rig rig;
    Peer& host = rig.Host(4);
    Peer& ann = rig.Join("Ann");
    Peer& bob = rig.Join("Bob");
    int disconnected = 0;
    auto sub = Lobby::S(ann.app()).OnClientDisConnected.Subscribe([&] { ++disconnected; });
    host.manager()->StopHost();
    ASSERT_TRUE(rig.Until([&] { return ann.Shown(HostingPanels::kHostLeaving) && bob.Shown(HostingPanels::kHostLeaving); }));
    rig.Frames(3);
    EXPECT_FALSE(ann.Shown(HostingPanels::kInvalidRoomId));
    // The host left by its own choice: its own screen has no host to miss.
    EXPECT_FALSE(host.Shown(HostingPanels::kHostLeaving));
    EXPECT_FALSE(host.Shown(HostingPanels::kInvalidRoomId));
    EXPECT_EQ(disconnected, 1);
    EXPECT_TRUE(ann.manager()->Room4Players().empty());
    EXPECT_TRUE(ann.app().FindObjectsOfType<ChatManager>().empty());
    EXPECT_EQ(ann.app().FindWithTag(Lobby::kMainUiTag)->GetComponent<Animator>()->GetInteger("AnimeInt"),
              Lobby::kMenuAfterLeaving);
}

TEST(LobbyLeaving, ARoomIdThatLeadsNowhereShowsTheInvalidRoomPanelAndClearsWrongIp) {
    Rig rig;
    Peer& lost = rig.Add("Lost");
    // Nobody listens on port 1; the waiting panel is down, so only wrongIp can pick the panel.
    lost.manager()->StartClient("127.0.0.1", 1);
    ASSERT_TRUE(rig.Until([&] { return lost.Shown(HostingPanels::kInvalidRoomId); }));
    EXPECT_FALSE(lost.manager()->wrongIp);
    EXPECT_FALSE(lost.Shown(HostingPanels::kHostLeaving));
}

TEST(LobbyLeaving, APlayerWhoLeavesByChoiceIsToldNothingAndTheRoomGoesOn) {
    Rig rig;
    Peer& host = rig.Host(2);
    Peer& ann = rig.Join("Ann");
    ann.manager()->StopClient();
    rig.Frames(10);
    EXPECT_FALSE(ann.Shown(HostingPanels::kHostLeaving)) << "nobody left but Ann herself";
    EXPECT_FALSE(ann.Shown(HostingPanels::kInvalidRoomId));
    EXPECT_FALSE(host.Shown(HostingPanels::kHostLeaving));
    EXPECT_TRUE(host.manager()->server().active());
}

TEST(LobbyLeaving, ARoomThatEndsDuringTheCountdownStaysInTheLobbyForEveryPeer) {
    Rig rig;
    Peer& host = rig.Host(2);
    Peer& ann = rig.Join("Ann");
    for (Peer* p : {&host, &ann}) p->Room()->ReadyPressed();
    ASSERT_TRUE(rig.Until([&] { return ann.Room() && ann.Room()->IsReady.Value() && host.Room()->IsReady.Value(); }));
    host.Room()->StartPressed();
    ASSERT_TRUE(rig.Until([&] { return ann.Shown(HostingPanels::kCountDown); })) << "the countdown never began";
    host.manager()->StopHost();
    // Past the countdown: nobody may be left alone on a match board with no room behind it.
    rig.Frames(int(2 * Lobby::kCountDownSeconds / kFixedStep));
    for (Peer* p : {&host, &ann}) {
        EXPECT_EQ(p->app().Scenes().ActiveSceneName(), SceneNames::kLobby);
        EXPECT_FALSE(p->app().Scenes().Loading());
        EXPECT_FALSE(p->Shown(HostingPanels::kCountDown));
        EXPECT_FALSE(p->Shown(HostingPanels::kLoadingScreen));
        EXPECT_FALSE(p->manager()->isNetworkActive());
    }
}
