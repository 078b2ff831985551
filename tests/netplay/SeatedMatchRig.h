#pragma once
// A two- or four-seat match over loopback in one process with the real networked templates and
// match scenes: a host and its clients, each its own App, joined over TCP on 127.0.0.1, each
// connection a seat in connection order, stepped in turn. Shared by the loopback match tests and
// the networked match benchmark, so it asserts nothing itself: waits say whether they got there.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/MatchModel.h"
#include "netplay/Game2PManeger.h"
#include "netplay/Game4Maneger.h"
#include "netplay/NetworkManegerLobby.h"
#include "platform/core/GameObject.h"
#include "platform/core/Result.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/NetworkServer.h"
#include "scenes/GameContent.h"
#include "scenes/NetMatchScene.h"
#include "scenes/NetplayContent.h"
#include "scenes/NetplayTemplates.h"
#include "scenes/SceneNames.h"
#include "shot/DiskMove.h"
#include "shot/Pieces.h"
#include "shot/Power.h"
#include "shot/Reda.h"
#include "support/ClassEventTestAccess.h"
#include "support/StepUntil.h"
#include "support/TestApp.h"

namespace seated {

inline constexpr const char* kWaiting = "Waiting";
inline constexpr const char* kSeatPlayer = "SeatPlayer";

// The lobby manager's part on the host: the systems and the referee once the scene has loaded.
class MatchManager : public NetworkManager {
public:
    std::vector<int> seats;
    void OnServerSceneChanged(const std::string&) override {
        for (const char* name : {NetplayContent::kPlayerSpawnSystem,
                                 seats.size() == 2 ? NetplayContent::kGame2PManeger : NetplayContent::kGame4Maneger})
            if (GameObject* o = server().Instantiate(name)) server().Spawn(o);
        ClassEventTestAccess::Raise(NetworkManegerLobby::S(app()).PassRoomPlayers, seats);
    }
    void OnServerReady(NetworkConnection& conn) override {
        NetworkManager::OnServerReady(conn);
        ClassEventTestAccess::Raise(NetworkManegerLobby::S(app()).OnServerReadied, conn);
    }
    // A seated client going tells the referee, as the lobby manager does for a game player.
    void OnServerDisconnect(NetworkConnection& conn) override {
        if (conn.playerObject() && conn.connectionId != 0)
            ClassEventTestAccess::Raise(NetworkManegerLobby::S(app()).OnPlayerLeftinServer);
        NetworkManager::OnServerDisconnect(conn);
    }
};

// One phone: an App with the game's content, the networked templates known to its client and a
// waiting scene until the host switches everybody to the match.
class Peer {
public:
    Peer() {
        App& a = t_.app();
        GameContent::RegisterAll(a);
        a.TemplatesRegistry().Register(kSeatPlayer, [](App& app) {
            GameObject* o = app.CreateObject(kSeatPlayer);
            o->AddComponent<NetworkIdentity>();
            app.DontDestroyOnLoad(o);
            return o;
        });
        std::vector<std::string> names{kSeatPlayer, NetplayTemplates::kPlayerHand, NetplayTemplates::kNetDisk,
                                       NetplayContent::kPlayerSpawnSystem, NetplayContent::kGame2PManeger,
                                       NetplayContent::kGame4Maneger};
        for (int k = 0; k < kPieceNumberCount; ++k) names.push_back(NetplayTemplates::PieceTemplate(k));
        for (const auto& n : names) a.Service<NetworkClient>().RegisterTemplate(n);
        a.Scenes().Register(kWaiting, [](App& app) { app.CreateObject("waiting"); });
        a.Scenes().LoadScene(kWaiting);
        a.Frame(kFixedStep);
        manager = a.CreateObject("NetworkManager")->AddComponent<MatchManager>();
        manager->playerTemplate = kSeatPlayer;
    }
    App& app() { return t_.app(); }
    // The white and black pieces and the queen still on this peer's board.
    std::vector<GameObject*> Pieces() {
        std::vector<GameObject*> out;
        for (auto* p : app().FindObjectsOfType<::Pieces>())
            if (!p->gameObject().Destroyed()) out.push_back(&p->gameObject());
        for (auto* p : app().FindObjectsOfType<Reda>())
            if (!p->gameObject().Destroyed()) out.push_back(&p->gameObject());
        return out;
    }
    std::vector<GameObject*> Hands() {
        std::vector<GameObject*> out;
        for (NetworkIdentity* id : app().FindObjectsOfType<NetworkIdentity>())
            if (id->gameObject().name == NetplayTemplates::kPlayerHand && !id->gameObject().Destroyed())
                out.push_back(&id->gameObject());
        return out;
    }
    // The striker this peer holds under its one hand, or nullptr.
    DiskMove* HandsStriker() {
        auto hands = Hands();
        if (hands.size() != 1) return nullptr;
        for (auto* d : app().FindObjectsOfType<DiskMove>())
            if (!d->gameObject().Destroyed() && d->transform().parent() == &hands[0]->transform()) return d;
        return nullptr;
    }
    // Where each piece number stands on this peer.
    std::vector<std::pair<std::string, Vec3>> Places() {
        std::vector<std::pair<std::string, Vec3>> out;
        for (GameObject* p : Pieces()) out.emplace_back(p->name, p->transform().position());
        return out;
    }

    MatchManager* manager = nullptr;
    // A frozen peer is not stepped: it neither reads nor sends, as a stopped process.
    bool frozen = false;

private:
    TestApp t_;
};

class SeatedMatchRig {
public:
    SeatedMatchRig() = default;
    SeatedMatchRig(const SeatedMatchRig&) = delete;
    SeatedMatchRig& operator=(const SeatedMatchRig&) = delete;
    ~SeatedMatchRig() { Close(); }

    // Host and `seats` - 1 clients joined, then every peer switched to the match scene. Fails,
    // saying why, when someone never joined.
    Status Open(int seats) {
        peers.push_back(std::make_unique<Peer>());
        if (!Host().manager->StartHost(0)) return Status::Failure("the host never started");
        const std::uint16_t port = Host().app().Service<NetworkServer>().Port();
        for (int i = 1; i < seats; ++i) {
            peers.push_back(std::make_unique<Peer>());
            Peer& c = *peers.back();
            c.manager->StartClient("127.0.0.1", port);
            if (!Until([&] {
                    NetworkConnection* conn = Host().app().Service<NetworkServer>().Connection(i);
                    return c.app().Service<NetworkClient>().connected() && conn && conn->isReady && conn->playerObject();
                }))
                return Status::Failure("client " + std::to_string(i) + " never joined");
        }
        for (int i = 0; i < seats; ++i) Host().manager->seats.push_back(i);
        Host().manager->ServerChangeScene(seats == 2 ? SceneNames::kTwoPlayers : SceneNames::kFourPlayers);
        return Status::Success();
    }
    // Each TestApp made itself current in turn: undo in the opposite order.
    void Close() {
        while (!peers.empty()) peers.pop_back();
    }

    Peer& Host() { return *peers[0]; }
    Peer& Client() { return *peers[1]; }
    Peer& Seat(int seat) { return *peers[std::size_t(seat)]; }
    int Seats() const { return int(peers.size()); }
    NetRefereeCore* Referee() {
        if (auto* r = Host().app().FindObjectOfType<Game2PManeger>()) return r;
        return Host().app().FindObjectOfType<Game4Maneger>();
    }

    // One frame of `frameSeconds` on every peer in seat order.
    void Step() {
        for (auto& p : peers)
            if (!p->frozen) p->app().Frame(frameSeconds);
    }
    // Steps until `done` or `maxFrames` frames (see StepUntil).
    bool Until(const std::function<bool()>& done, int maxFrames = 3000) {
        return StepUntil([this] { Step(); }, done, maxFrames);
    }

    // The referee has given `seat` its turn and every peer holds the turn's hand with the
    // referee's striker under it on the host.
    bool TurnReadyAt(int seat) {
        NetRefereeCore* r = Referee();
        if (!r || r->State().index != seat || !r->CurrentDisk() || !Host().HandsStriker() ||
            &Host().HandsStriker()->gameObject() != r->CurrentDisk())
            return false;
        for (auto& p : peers)
            if (!p->HandsStriker()) return false;
        return true;
    }
    // The seat's own phone releases its power meter towards the board's centre with `power`
    // (before the striker's multiplier).
    void StrikeFrom(int seat, float power = 2.5f) {
        const float yaw = peers.size() == 2 ? NetMatchScene::kTwoSeatYaws[seat] : NetMatchScene::kFourSeatYaws[seat];
        ClassEventTestAccess::Raise(Power::S(Seat(seat).app()).EventLocalHit, Quat::Euler(0, yaw, 0) * Vec3{0, 0, power});
    }
    // How far the piece that moved most on `peer` stands from where it stood in `before`.
    static float MostMoved(const std::vector<std::pair<std::string, Vec3>>& before, Peer& peer) {
        float most = 0;
        for (GameObject* p : peer.Pieces())
            for (const auto& [name, place] : before)
                if (name == p->name) most = std::max(most, Distance(place, p->transform().position()));
        return most;
    }

    std::vector<std::unique_ptr<Peer>> peers;
    // Game time of one frame: one physics step each unless someone wants the display's pace.
    float frameSeconds = kFixedStep;
};

}  // namespace seated
