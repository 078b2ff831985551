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
    ASSERT_TRUE(rig.Until([&] { return ann.Shown(Lobby::kHostLeaving) && bob.Shown(Lobby::kHostLeaving); }));
    rig.Frames(3);
    EXPECT_FALSE(ann.Shown(Lobby::kInvalidRoomId));
    // The host left by its own choice: its own screen has no host to miss.
    EXPECT_FALSE(host.Shown(Lobby::kHostLeaving));
    EXPECT_FALSE(host.Shown(Lobby::kInvalidRoomId));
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
    ASSERT_TRUE(rig.Until([&] { return lost.Shown(Lobby::kInvalidRoomId); }));
    EXPECT_FALSE(lost.manager()->wrongIp);
    EXPECT_FALSE(lost.Shown(Lobby::kHostLeaving));
}

TEST(LobbyLeaving, APlayerWhoLeavesByChoiceIsToldNothingAndTheRoomGoesOn) {
    Rig rig;
    Peer& host = rig.Host(2);
    Peer& ann = rig.Join("Ann");
    ann.manager()->StopClient();
    rig.Frames(10);
    EXPECT_FALSE(ann.Shown(Lobby::kHostLeaving)) << "nobody left but Ann herself";
    EXPECT_FALSE(ann.Shown(Lobby::kInvalidRoomId));
    EXPECT_FALSE(host.Shown(Lobby::kHostLeaving));
    EXPECT_TRUE(host.manager()->server().active());
}
