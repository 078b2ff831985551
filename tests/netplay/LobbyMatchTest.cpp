// From the room to the match scene: the seat list, the game players in place of the room players
// on every peer, one start per match, and the room closed to newcomers once the match runs.
#include <gtest/gtest.h>

#include <functional>

#include "LobbyRig.h"
#include "netplay/Game4player.h"
#include "platform/ui/Text.h"

using namespace lobbytest;

namespace {

void ReadyAll(Rig& rig, const std::vector<Peer*>& peers) {
    for (Peer* p : peers) p->Room()->ReadyPressed();
    ASSERT_TRUE(rig.Until([&] {
        for (Peer* p : peers)
            if (!p->Room() || !p->Room()->IsReady.Value()) return false;
        return true;
    }));
}

bool InMatch(Rig& rig, const std::vector<Peer*>& peers, const char* scene, std::size_t seats) {
    return rig.Until([&] {
        for (Peer* p : peers)
            if (p->app().Scenes().ActiveSceneName() != scene || p->manager() == nullptr ||
                p->manager()->SeatNames().size() != seats || !p->Game())
                return false;
        return true;
    });
}

std::vector<std::string> NameLines(Peer& p) {
    std::vector<std::string> lines;
    for (const auto& t : p.Game()->playerNameTexts) lines.push_back(t ? t->text : "?");
    return lines;
}

}  // namespace

TEST(LobbyMatch, FourPlayerSeatsFollowConnectionNumbersAndEveryPeerSeesThemInSeatOrder) {
    Rig rig;
    Peer& host = rig.Host(4);
    Peer& ann = rig.Join("Ann");  // 1
    Peer& bob = rig.Join("Bob");  // 2
    Peer& cid = rig.Join("Cid");  // 3
    ann.manager()->StopClient();
    ASSERT_TRUE(rig.Until([&] { return host.ConnectionIds().size() == 3; }));
    Peer& dee = rig.Join("Dee");  // takes 1 again: the host's room list reads 0, 2, 3, 1
    std::vector<Peer*> players{&host, &bob, &cid, &dee};
    std::vector<std::string> listed;
    for (const auto& h : host.manager()->RoomList(4)) listed.push_back(h->DisplayName.Value());
    ASSERT_EQ(listed, (std::vector<std::string>{"Hostess", "Bob", "Cid", "Dee"}));
    // The slots show the seats the match will use, whatever order the peers learned of the players.
    for (Peer* p : players) EXPECT_EQ(p->SlotNames(), (std::vector<std::string>{"Hostess", "Dee", "Bob", "Cid"}));

    std::vector<std::vector<int>> passed;
    auto sub = Lobby::S(host.app()).PassRoomPlayers.Subscribe([&](const std::vector<int>& s) { passed.push_back(s); });
    ReadyAll(rig, players);
    Handle<RoomPlayerCore> leader = host.Room(), other = bob.Room();
    leader->StartPressed();
    rig.Frames(2);
    // A second press while the match loads, and a press from a player who is not the leader.
    ASSERT_TRUE(leader && other);
    leader->StartPressed();
    other->StartPressed();
    ASSERT_TRUE(InMatch(rig, players, SceneNames::kFourPlayers, 4));
    host.manager()->StartGame();
    rig.Frames(5);

    EXPECT_EQ(host.manager()->PlayersConn, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(passed.size(), 1u) << "one start, one scene change";
    EXPECT_EQ(passed[0], (std::vector<int>{0, 1, 2, 3}));
    // Created from the last seat down: the list is the seats reversed.
    std::vector<std::string> created;
    for (auto* g : host.manager()->Game4Players()) created.push_back(g->displayName.Value());
    EXPECT_EQ(created, (std::vector<std::string>{"Cid", "Bob", "Dee", "Hostess"}));
    const std::vector<std::string> seats{"Hostess", "Dee", "Bob", "Cid"};
    for (Peer* p : players) {
        EXPECT_EQ(p->manager()->SeatNames(), seats);
        EXPECT_TRUE(p->manager()->Room4Players().empty()) << "room players go with the lobby";
    }
    // The match screens come up three seconds after the takeover with the seats' names.
    ASSERT_TRUE(rig.Until([&] { return dee.Game()->gameUI->activeSelf(); }));
    // Each screen's own box says "You".
    EXPECT_EQ(NameLines(dee), (std::vector<std::string>{"Hostess", "You", "Bob", "Cid"}));
    EXPECT_EQ(NameLines(host), (std::vector<std::string>{"You", "Dee", "Bob", "Cid"}));
}

TEST(LobbyMatch, TwoPlayerMatchSeatsTheHostFirstAndRefusesNewcomers) {
    Rig rig;
    Peer& host = rig.Host(2);
    Peer& ann = rig.Join("Ann");
    bool loadingShown = false;
    ReadyAll(rig, {&host, &ann});
    // The host left the dialog with the room ID open; the match's countdown takes it away.
    host.Panel(HostingPanels::kRoomIdDialog)->SetActive(true);
    host.Room()->StartPressed();
    ASSERT_TRUE(rig.Until([&] {
        loadingShown = loadingShown || ann.Shown(HostingPanels::kLoadingScreen);
        return ann.Shown(HostingPanels::kCountDown);
    }));
    EXPECT_FALSE(host.Shown(HostingPanels::kRoomIdDialog));
    ASSERT_TRUE(InMatch(rig, {&host, &ann}, SceneNames::kTwoPlayers, 2));
    EXPECT_EQ(host.manager()->PlayersConn, (std::vector<int>{0, 1}));
    EXPECT_EQ(ann.manager()->SeatNames(), (std::vector<std::string>{"Hostess", "Ann"}));
    EXPECT_EQ(host.Game()->displayName.Value(), "Hostess");

    Peer& late = rig.StartJoin("Late");
    ASSERT_TRUE(rig.Until([&] { return late.Shown(HostingPanels::kMatchStarted); }));
    EXPECT_FALSE(late.Shown(HostingPanels::kInvalidRoomId));
    EXPECT_EQ(host.ConnectionIds(), (std::vector<int>{0, 1}));
    EXPECT_EQ(host.manager()->SeatNames().size(), 2u);
}

TEST(LobbyMatch, ARemotePlayerLeavingTheMatchIsReportedTheHostsOwnIsNot) {
    Rig rig;
    Peer& host = rig.Host(2);
    Peer& ann = rig.Join("Ann");
    ReadyAll(rig, {&host, &ann});
    host.Room()->StartPressed();
    ASSERT_TRUE(InMatch(rig, {&host, &ann}, SceneNames::kTwoPlayers, 2));
    int left = 0, shutDown = 0;
    auto a = Lobby::S(host.app()).OnPlayerLeftinServer.Subscribe([&] { ++left; });
    auto b = Lobby::S(host.app()).OnShuttingDownNgrok.Subscribe([&] { ++shutDown; });
    ann.manager()->StopClient();
    ASSERT_TRUE(rig.Until([&] { return left == 1; }));
    EXPECT_TRUE(rig.Until([&] { return host.manager()->SeatNames().size() == 1; }));
    host.manager()->StopHost();
    rig.Frames(5);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(shutDown, 1);
}

TEST(LobbyMatch, ARefusedJoinerIsToldWhyAndStaysOnTheJoinPanel) {
    struct Row {
        const char* name;
        // Brings the room (host and Ann) to the state the row joins.
        std::function<void(Rig&, Peer& host, Peer& ann)> room;
        const char* panel;
        ByeKind bye;
    };
    const Row rows[] = {
        {"every place taken", [](Rig&, Peer&, Peer&) {}, HostingPanels::kRoomFull, ByeKind::RoomFull},
        {"the match under way",
         [](Rig& rig, Peer& host, Peer& ann) {
             ReadyAll(rig, {&host, &ann});
             host.Room()->StartPressed();
             ASSERT_TRUE(InMatch(rig, {&host, &ann}, SceneNames::kTwoPlayers, 2));
         },
         HostingPanels::kMatchStarted, ByeKind::MatchStarted},
        // Nobody listens at the address any more: no goodbye, the ID led nowhere.
        {"the host gone", [](Rig&, Peer& host, Peer&) { host.manager()->StopHost(); }, HostingPanels::kInvalidRoomId,
         ByeKind::Other},
    };
    const char* panels[] = {HostingPanels::kRoomFull, HostingPanels::kMatchStarted, HostingPanels::kInvalidRoomId};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig rig;
        Peer& host = rig.Host(2);
        Peer& ann = rig.Join("Ann");
        row.room(rig, host, ann);
        Peer& late = rig.StartJoin("Late");
        ASSERT_TRUE(rig.Until([&] { return late.Shown(row.panel); }));
        for (const char* other : panels)
            if (other != row.panel) EXPECT_FALSE(late.Shown(other)) << other;
        EXPECT_FALSE(late.Shown(HostingPanels::kLobbySearch));
        EXPECT_EQ(late.client().LastByeKind(), row.bye);
        EXPECT_EQ(late.AnimeInt(), Lobby::kMenuJoinPanel) << "back where the room ID was typed";
        EXPECT_EQ(late.Room(), nullptr);
    }
}
