// A room that holds against sockets that never join and peers that fall silent: every real joiner
// gets a seat, a squatter gives up the last place after ten seconds (the joiner it kept out is told
// the room is full, not that its ID was wrong), and a silent peer is reported as a departed one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "LobbyRig.h"
#include "platform/net/RawPeer.h"

using namespace lobbytest;
using nettest::RawPeer;

TEST(LobbyHolds, ASquatterGivesUpTheLastPlaceAndTheJoinerItKeptOutIsToldTheRoomIsFull) {
    Rig rig;
    Peer& host = rig.Host(2);
    RawPeer squatter(rig.port);
    nettest::Squat(rig, squatter);
    ASSERT_TRUE(rig.Until([&] { return !squatter.Received().empty(); }));
    ASSERT_TRUE(std::holds_alternative<WelcomeMsg>(squatter.Received()[0])) << "there was a place for it";

    Peer& kept = rig.StartJoin("Kept");
    ASSERT_TRUE(rig.Until([&] { return kept.Shown(HostingPanels::kRoomFull); }));
    EXPECT_FALSE(kept.Shown(HostingPanels::kInvalidRoomId));
    EXPECT_FALSE(kept.Shown(HostingPanels::kLobbySearch));
    EXPECT_EQ(kept.client().LastByeKind(), ByeKind::RoomFull);

    ASSERT_TRUE(rig.Until([&] { return squatter.closedByPeer; }, 700)) << "the squatter kept its place";
    Peer& ann = rig.Join("Ann");
    EXPECT_EQ(host.ConnectionIds(), (std::vector<int>{0, 1}));
    EXPECT_EQ(host.SlotNames(), (std::vector<std::string>{"Hostess", "Ann"}));
    EXPECT_NE(ann.Room(), nullptr);
}

TEST(LobbyHolds, IdleSocketsBeforeAndBetweenJoinsLeaveEverySeatToAPlayer) {
    Rig rig;
    Peer& host = rig.Host(4);
    std::vector<std::unique_ptr<RawPeer>> idle;
    auto more = [&](int n) {
        for (int i = 0; i < n; ++i) idle.push_back(std::make_unique<RawPeer>(rig.port));
        rig.Frames(3);
    };
    std::vector<Peer*> players{&host};
    for (const char* name : {"Ann", "Bob", "Cid"}) {
        more(2);
        players.push_back(&rig.Join(name));
    }
    EXPECT_EQ(host.ConnectionIds(), (std::vector<int>{0, 1, 2, 3}));
    for (Peer* p : players) p->Room()->ReadyPressed();
    ASSERT_TRUE(rig.Until([&] { return host.manager()->IsReadyToStart(); }));
    host.Room()->StartPressed();
    ASSERT_TRUE(rig.Until([&] { return host.manager()->PlayersConn.size() == 4; }));
    EXPECT_EQ(host.manager()->PlayersConn, (std::vector<int>{0, 1, 2, 3})) << "every player has its seat";
    EXPECT_FALSE(host.app().LogSink().Contains("has no seat"));
}

namespace {

struct LobbySilence {
    const char* name;
    // Plays the row on a room of the host, Ann and Bob; returns the seconds until the others were
    // told (-1: never).
    std::function<double(Rig&, Peer& host, Peer& ann, Peer& bob)> act;
};

}  // namespace

TEST(LobbyHolds, APeerSilentInTheLobbyIsReportedAsOneThatLeft) {
    const std::vector<LobbySilence> cases = {
        {"a client", [](Rig& rig, Peer& host, Peer& ann, Peer& bob) {
             ann.frozen = true;
             const double waited = SecondsUntil(rig, host, [&] {
                 // Four players sit at their seats: Ann's slot empties, Bob keeps his.
                 return host.SlotNames().size() >= 3 && host.SlotNames()[1] == RoomPlayerCore::kWaiting &&
                        bob.SlotNames()[1] == RoomPlayerCore::kWaiting && bob.SlotNames()[2] == "Bob";
             }, 15);
             EXPECT_EQ(host.ConnectionIds(), (std::vector<int>{0, 2}));
             EXPECT_FALSE(bob.Shown(HostingPanels::kHostLeaving));
             return waited;
         }},
        {"the host", [](Rig& rig, Peer& host, Peer& ann, Peer& bob) {
             host.frozen = true;
             // Silence reads as this client's own connection lost: it cannot tell a frozen host
             // from its own cable pulled.
             const double waited = SecondsUntil(rig, ann, [&] {
                 return ann.Shown(HostingPanels::kConnectionLost) && bob.Shown(HostingPanels::kConnectionLost);
             }, 15);
             EXPECT_FALSE(ann.Shown(HostingPanels::kHostLeaving));
             EXPECT_FALSE(ann.Shown(HostingPanels::kInvalidRoomId));
             EXPECT_EQ(ann.Room(), nullptr);
             return waited;
         }},
    };
    for (const LobbySilence& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Peer& host = rig.Host(4);
        Peer& ann = rig.Join("Ann");
        Peer& bob = rig.Join("Bob");
        const double waited = c.act(rig, host, ann, bob);
        std::printf("[ figures  ] %s silent in the lobby: the others were told after %.2f s\n", c.name, waited);
        EXPECT_GT(waited, 7.9);
        EXPECT_LT(waited, 10.5);
    }
}

TEST(LobbyHolds, JoiningAStoppedHostGivesUpWithTheInvalidRoomPanel) {
    Rig rig;
    Peer& host = rig.Host(2);
    host.frozen = true;
    Peer& late = rig.StartJoin("Late");
    const double waited = SecondsUntil(rig, late, [&] { return late.Shown(HostingPanels::kInvalidRoomId); }, 15);
    std::printf("[ figures  ] joining a stopped host: the invalid room panel after %.2f s\n", waited);
    EXPECT_GT(waited, 9.9);
    EXPECT_LT(waited, 10.5);
    EXPECT_FALSE(late.Shown(HostingPanels::kLobbySearch));
    EXPECT_FALSE(late.manager()->wrongIp);
}
