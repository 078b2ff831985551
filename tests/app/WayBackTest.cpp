// Every way out of a networked match leads back to the main menu: whole game Apps in one process
// (the real lobby scene, menu, hosting screen and direct tunnel, joined by room ID over
// 127.0.0.1), a bot playing each lobby, then each way out taken through the buttons a player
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

// Game seconds a peer may take from its way out to the menu: the one second.
constexpr float kMenuWithin = 1.0f;
constexpr auto kPatience = std::chrono::seconds(20);

GameObject* Under(GameObject* root, const char* path) {
    Transform* t = root ? root->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// A button of `root`: `name`, under the first object named `within` when one is given.
struct ButtonAt {
    const char* name;
    const char* within = "";
};

GameObject* Find(GameObject* root, ButtonAt at) { return PeerWatch::FindDeep(root, at.name, at.within); }

bool Showing(GameObject* root, ButtonAt at) {
    GameObject* o = Find(root, at);
    return o && o->ActiveInHierarchy();
}

// Presses the button as a finger would: only while it is shown.
bool PressShown(GameObject* root, ButtonAt at) {
    GameObject* o = Find(root, at);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    if (!b || !o->ActiveInHierarchy() || !b->IsInteractable()) return false;
    b->Press();
    return true;
}

constexpr ButtonAt kHostLeavingOk{"BTN_Close", "Panel_HostLeaving"};
constexpr ButtonAt kSettingsButton{"BTN_Settings"};
constexpr ButtonAt kLeaveMatch{"BTN_Leave"};
constexpr ButtonAt kLeaveQuestion{"BTN_LeaveMatch"};
constexpr ButtonAt kDialogYes{"BTN_Yes"};

class Player {
public:
    Player(const nlohmann::json& settings, std::uint64_t seed) : t_(seed) {
        std::filesystem::create_directories(t_.dataDir());
        std::ofstream(t_.dataDir() + "/" + BuildSettings::kFileName) << settings.dump();
        GameContent::RegisterAll(app());
    }
    ~Player() {
        if (NetworkManager* m = NetworkManager::Singleton(app())) m->StopHost();
    }
    App& app() { return t_.app(); }

    void Enter(const CommandLine& cmd) {
        cmd_ = cmd;
        watch = NetPeer::Enter(app(), cmd, nullptr);
        ASSERT_NE(watch, nullptr);
    }
    // The next room, from the menu, as the first one was entered.
    void EnterAgain() {
        watch->NewRoom();
        ASSERT_TRUE(NetPeer::EnterRoom(app(), cmd_));
    }

    NetworkManegerLobby* Manager() { return NetworkManegerLobby::Of(app()); }
    GameObject* Hosting() { return app().FindWithTag("PluginController"); }
    GamePlayerCore* Game() {
        GameObject* local = app().Service<NetworkClient>().LocalPlayer();
        return local ? local->GetComponent<GamePlayerCore>() : nullptr;
    }
    bool Seated() { return Game() && Game()->seat.Value() >= 0; }
    bool InMatch() {
        return app().Scenes().ActiveSceneName() != SceneNames::kLobby && Seated() && Game()->gameUI &&
               Game()->gameUI->activeSelf();
    }
    NetRefereeCore* Referee() {
        if (auto* r = app().FindObjectOfType<Game2PManeger>()) return r;
        return app().FindObjectOfType<Game4Maneger>();
    }
    bool EndShown() { return Game() && Game()->gameEndImage && Game()->gameEndImage->ActiveInHierarchy(); }
    bool LeftShown() { return Game() && Game()->playerLeftImage && Game()->playerLeftImage->ActiveInHierarchy(); }
    bool HostLeavingShown() {
        GameObject* p = Under(Hosting(), HostingPanels::kHostLeaving);
        return p && p->ActiveInHierarchy();
    }

    // Taking a way out: the button is pressed and the clock starts.
    void Pressed() { pressedAt = app().time.unscaledTime; }

    PeerWatch* watch = nullptr;
    float pressedAt = -1;

private:
    TestApp t_;
    CommandLine cmd_;
};

// Live objects of type T in the App.
template <class T>
int Live(App& app) {
    int n = 0;
    for (T* o : app.FindObjectsOfType<T>())
        if (!o->gameObject().Destroyed()) ++n;
    return n;
}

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

class WayBack : public ::testing::TestWithParam<std::tuple<int, int>> {
public:
    static const std::vector<WayOut>& WaysOut();

    void TearDown() override {
        if (HasFailure())
            for (std::size_t k = 0; k < players.size(); ++k) PrintLastWarnings(k, players[k]->app().LogSink(), 20);
        while (!players.empty()) players.pop_back();
    }

    Player& Host() { return *players[0]; }

    void StepAll() {
        for (auto& p : players) p->app().Frame(kFixedStep);
        // The tunnel and the host plugin answer, and forward every byte, from their own threads.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // At least `gameSeconds` of frames, and on a loaded machine at least kPatience of wall time:
    // the tunnel's threads carry every byte between the peers.
    bool Until(const std::function<bool()>& done, float gameSeconds) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0;; ++i) {
            if (done()) return true;
            if (i >= int(gameSeconds / kFixedStep) && std::chrono::steady_clock::now() - start > kPatience) return false;
            StepAll();
        }
    }
    bool Every(const std::function<bool(Player&)>& each) {
        for (auto& p : players)
            if (!each(*p)) return false;
        return true;
    }

    // Host and joiners, each its own App; the host's tunnel listens on a fixed port, so each of
    // its rooms has the same room ID.
    void Open(int seats) {
        tunnelPort_ = FreePort();
        CommandLine host;
        host.host = seats;
        host.bot = true;
        host.name = "Host";
        players.push_back(std::make_unique<Player>(nlohmann::json{{"tunnelPort", tunnelPort_}}, 11));
        Host().Enter(host);
        ASSERT_TRUE(Until([&] { return HostingScreen::Of(Host().app())->RoomId().size() == 6; }, 30))
            << "the host's room never opened";
        roomId_ = HostingScreen::Of(Host().app())->RoomId();
        for (int i = 1; i < seats; ++i) {
            CommandLine join;
            join.join = roomId_;
            join.bot = true;
            join.name = "Bot" + std::to_string(i);
            players.push_back(std::make_unique<Player>(nlohmann::json{{"tunnelHosts", {{"0", "127.0.0.1"}}}}, 11 + i));
            players.back()->Enter(join);
        }
        ASSERT_TRUE(IntoTheMatch()) << "the room never got every peer into its match: " << Describe();
        ASSERT_TRUE(Until([&] { return Host().Referee() && Host().Referee()->CurrentDisk(); }, 20))
            << "the first turn never began";
    }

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

    // Presses `button` under the root that `root` gives on each peer, once every one of them shows
    // it: a host that leaves first would take the dialog from a peer still to be told.
    void PressOnEvery(const std::vector<Player*>& who, const std::function<GameObject*(Player&)>& root,
                      ButtonAt button, const char* what) {
        for (Player* p : who)
            ASSERT_TRUE(Until([&] { return Showing(root(*p), button); }, 10))
                << what << " never showed on peer " << IndexOf(*p) << Describe();
        for (Player* p : who) {
            ASSERT_TRUE(PressShown(root(*p), button)) << what << " on peer " << IndexOf(*p);
            p->Pressed();
        }
    }
    // Every peer in the room's match: the host's bot presses START once, which a full, ready room
    // always obeys.
    bool IntoTheMatch() {
        return Until([&] { return Every([](Player& p) { return p.InMatch(); }); }, 60);
    }

    // What each peer shows, for a failure's message.
    std::string Describe() {
        std::string out;
        for (auto& p : players) {
            out += "\n  " + p->app().Scenes().ActiveSceneName();
            GameObject* local = p->app().Service<NetworkClient>().LocalPlayer();
            if (auto* r = local ? local->GetComponent<RoomPlayerCore>() : nullptr)
                for (const auto& slot : r->DisplayedSlots()) out += " [" + slot.name + (slot.ready ? " ready]" : "]");
            if (p->Game()) out += " seat " + std::to_string(p->Game()->seat.Value());
        }
        return out;
    }
    std::size_t IndexOf(const Player& p) const {
        for (std::size_t k = 0; k < players.size(); ++k)
            if (players[k].get() == &p) return k;
        return players.size();
    }
    std::vector<Player*> Everyone() { return Others(players.size()); }
    std::vector<Player*> Others(std::size_t except) {
        std::vector<Player*> out;
        for (std::size_t k = 0; k < players.size(); ++k)
            if (k != except) out.push_back(players[k].get());
        return out;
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

    std::vector<std::unique_ptr<Player>> players;

private:
    std::uint16_t tunnelPort_ = 0;
    std::string roomId_;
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
