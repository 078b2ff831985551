// Every way out of a networked match leads back to the main menu: whole game Apps in one process
// (RoomApps.h), a bot playing each lobby, then each way out taken through the buttons a player
// presses. Every peer must land on a fresh menu with nothing of the room left, and host and join
// a second room in the same Apps.
#include <gtest/gtest.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "RoomApps.h"
#include "app/CommandLine.h"
#include "app/NetPeer.h"
#include "app/PeerWatch.h"
#include "hosting/ChatWindow.h"
#include "hosting/PluginController.h"
#include "model/HostingPanels.h"
#include "model/HostingScreen.h"
#include "netplay/ChatManager.h"
#include "netplay/Game2PManeger.h"
#include "netplay/Game4Maneger.h"
#include "netplay/GamePlayerCore.h"
#include "netplay/NetworkManegerLobby.h"
#include "netplay/RoomPlayerCore.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkConnection.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkServer.h"
#include "platform/ui/Button.h"
#include "scenes/GameContent.h"
#include "scenes/SceneNames.h"
#include "shot/DiskMove.h"
#include "shot/Pieces.h"
#include "support/FreePort.h"
#include "support/LastWarnings.h"
#include "support/TestApp.h"

namespace {

using namespace roomapps;

// Game seconds a peer may take from its way out to the menu: the one second.
constexpr float kMenuWithin = 1.0f;

constexpr ButtonAt kHostLeavingOk{"BTN_Close", "Panel_HostLeaving"};
constexpr ButtonAt kSettingsButton{"BTN_Settings"};
constexpr ButtonAt kLeaveMatch{"BTN_Leave"};
constexpr ButtonAt kLeaveQuestion{"BTN_LeaveMatch"};

// Whether anything listens on this loopback port.
bool Listening(std::uint16_t port) {
    asio::io_context io;
    asio::ip::tcp::socket s(io);
    asio::error_code ec;
    s.connect({asio::ip::address_v4::loopback(), port}, ec);
    return !ec;
}

struct WayOut {
    const char* name;
    std::function<void(class WayBack&)> take;
};

class WayBack : public RoomApps, public ::testing::WithParamInterface<std::tuple<int, int>> {
public:
    static const std::vector<WayOut>& WaysOut();

    // Every peer on the main menu with nothing of the room left, within a second of its way out.
    void ExpectEveryoneOnTheMenu(const std::vector<Handle<NetworkManegerLobby>>& oldManagers) {
        ASSERT_TRUE(Until([&] { return Every([](Player& p) { return p.watch->MenusReached() > 0; }); }, 10))
            << "not every peer came back to the menu";
        for (std::size_t k = 0; k < players.size(); ++k) {
            SCOPED_TRACE("peer " + std::to_string(k));
            Player& p = *players[k];
            App& a = p.app();
            ASSERT_GE(p.pressedAt, 0) << "this peer took no way out";
            EXPECT_TRUE(PeerWatch::OnMainMenu(a));
            EXPECT_EQ(p.watch->MenusReached(), 1);
            EXPECT_FALSE(p.HostLeavingShown()) << "its OK was pressed or it was never shown";
            EXPECT_FALSE(a.Service<NetworkServer>().active());
            EXPECT_FALSE(a.Service<NetworkClient>().active());
            EXPECT_EQ(a.time.timeScale, 1.0f);
            // The lobby scene's own manager took over; the one of the room is gone.
            EXPECT_FALSE(oldManagers[k]) << "the room's manager is still there";
            ASSERT_NE(p.Manager(), nullptr);
            EXPECT_TRUE(p.Manager()->Room2Players().empty() && p.Manager()->Room4Players().empty());
            EXPECT_TRUE(p.Manager()->Game2Players().empty() && p.Manager()->Game4Players().empty());
            EXPECT_EQ(Live<NetworkManegerLobby>(a), 1);
            EXPECT_EQ(Live<PluginController>(a), 1);
            EXPECT_EQ(Live<GamePlayerCore>(a), 0);
            EXPECT_EQ(Live<RoomPlayerCore>(a), 0);
            EXPECT_EQ(Live<ChatManager>(a), 0);
            EXPECT_EQ(Live<NetworkIdentity>(a), 0) << "an object of the room survived";
            EXPECT_EQ(Live<DiskMove>(a) + Live<Pieces>(a), 0) << "the board survived";
            ChatWindow* chat = PluginController::pluginControllerInstance(a)->chatWindow.Get();
            ASSERT_NE(chat, nullptr);
            EXPECT_FALSE(chat->ButtonShown() || chat->WindowOpen()) << "the room's chat is still up";
            EXPECT_FALSE(Under(p.Hosting(), HostingPanels::kUnLoadingScreen)->activeSelf());
            EXPECT_TRUE(Under(p.Hosting(), HostingPanels::kSettingsButton)->activeSelf())
                << "the first settings panel is shown again";
        }
        // The room's tunnel is closed: nobody can be let into a room that is not there.
        EXPECT_FALSE(Listening(tunnelPort_));
    }

    // The time from each peer's way out until it showed the menu, in game seconds.
    void MeasureTheWayBack() {
        std::vector<float> at(players.size(), -1);
        Until([&] {
            bool all = true;
            for (std::size_t k = 0; k < players.size(); ++k) {
                Player& p = *players[k];
                if (at[k] < 0 && p.pressedAt >= 0 && PeerWatch::OnMainMenu(p.app())) at[k] = p.app().time.unscaledTime;
                all = all && at[k] >= 0;
            }
            return all;
        }, 10);
        for (std::size_t k = 0; k < players.size(); ++k) {
            if (at[k] < 0) continue;
            const float took = at[k] - players[k]->pressedAt;
            std::printf("[ figures  ] peer %zu on the menu %.2f s after its way out\n", k, took);
            EXPECT_LE(took, kMenuWithin) << "peer " << k;
        }
    }

    void LeaveMatch(Player& p) {
        ASSERT_TRUE(PressShown(&p.Game()->gameObject(), kSettingsButton)) << "the match settings button";
        ASSERT_TRUE(PressShown(&p.Game()->gameObject(), kLeaveMatch)) << "LEAVE MATCH";
        // It asks first, since the match ends for everyone.
        ASSERT_TRUE(PressShown(&p.Game()->gameObject(), kLeaveQuestion)) << "the question's LEAVE";
        p.Pressed();
    }
    void BackFromPlayerLeft(const std::vector<Player*>& who) {
        PressOnEvery(who, [](Player& p) { return p.Game() ? p.Game()->playerLeftImage.Get() : nullptr; }, kDialogYes,
                     "the player-left dialog's BACK TO MENU");
    }
    void OkOnHostLeaving(const std::vector<Player*>& who) {
        PressOnEvery(who, [](Player& p) { return p.Hosting(); }, kHostLeavingOk, "the host-leaving panel's OK");
    }
};

const std::vector<WayOut>& WayBack::WaysOut() {
    static const std::vector<WayOut> ways = {
        {"EndDialog",
         [](WayBack& t) {
             t.Host().Referee()->GameEnd(0);
             ASSERT_TRUE(t.Until([&] { return t.Every([](Player& p) { return p.EndShown(); }); }, 10))
                 << "the end never reached every screen";
             t.PressOnEvery(t.Everyone(), [](Player& p) { return p.Game() ? p.Game()->gameEndImage.Get() : nullptr; },
                            kDialogYes, "the end dialog's BACK TO MENU");
         }},
        {"ClientLeavesMatch",
         [](WayBack& t) {
             const std::size_t last = t.players.size() - 1;
             t.LeaveMatch(*t.players[last]);
             t.BackFromPlayerLeft(t.Others(last));
         }},
        {"HostLeavesMatch",
         [](WayBack& t) {
             t.LeaveMatch(t.Host());
             t.OkOnHostLeaving(t.Others(0));
         }},
        {"DroppedConnection",
         [](WayBack& t) {
             // The last joiner's connection breaks: it lands on the menu by itself and is told the
             // room is gone; the others are told a player left.
             const std::size_t last = t.players.size() - 1;
             NetworkServer& server = t.Host().app().Service<NetworkServer>();
             const std::string name = "Bot" + std::to_string(last);
             NetworkConnection* conn = nullptr;
             for (NetworkConnection* c : server.Connections())
                 if (GameObject* o = c->playerObject())
                     if (auto* g = o->GetComponent<GamePlayerCore>(); g && g->displayName.Value() == name) conn = c;
             ASSERT_NE(conn, nullptr) << name << " has no connection on the host";
             conn->Disconnect();
             // Its way back starts when it notices: the close has to cross the tunnel first.
             App& dropped = t.players[last]->app();
             ASSERT_TRUE(t.Until([&] { return !dropped.Service<NetworkClient>().active(); }, 10)) << "the drop went unnoticed";
             t.players[last]->Pressed();
             t.OkOnHostLeaving({t.players[last].get()});
             t.BackFromPlayerLeft(t.Others(last));
         }},
    };
    return ways;
}

TEST_P(WayBack, EveryPeerLandsOnAFreshMenuAndPlaysASecondRoom) {
    const auto [seats, way] = GetParam();
    Open(seats);
    if (HasFatalFailure()) return;
    std::vector<Handle<NetworkManegerLobby>> managers;
    for (auto& p : players) managers.emplace_back(p->Manager());

    WaysOut()[std::size_t(way)].take(*this);
    if (HasFatalFailure()) return;
    MeasureTheWayBack();
    ExpectEveryoneOnTheMenu(managers);
    if (HasFatalFailure()) return;

    // A second room in the same Apps, with the same room ID: host first, then the joiners.
    Host().EnterAgain();
    ASSERT_TRUE(Until([&] { return Host().Manager()->server().active(); }, 30)) << "the host never hosted again";
    for (std::size_t k = 1; k < players.size(); ++k) players[k]->EnterAgain();
    ASSERT_TRUE(IntoTheMatch()) << "the second room never got every peer into its match: " << Describe();
    std::vector<std::string> seatNames = Host().Manager()->SeatNames();
    EXPECT_EQ(seatNames.size(), std::size_t(seats));
    for (auto& p : players) EXPECT_EQ(p->Manager()->SeatNames(), seatNames);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, WayBack, ::testing::Combine(::testing::Values(2, 4), ::testing::Range(0, 4)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::to_string(std::get<0>(info.param)) + "Seats" +
                                    WayBack::WaysOut()[std::size_t(std::get<1>(info.param))].name;
                         });

}  // namespace
