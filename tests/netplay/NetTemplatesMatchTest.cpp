// Two- and four-seat matches over loopback with the real networked templates: the referee's
// nineteen pieces stand on every peer, the first turn's hand and striker come to seat 0, each
// seat's strike (a power release on its own phone) moves the pieces on the other peers too, and
// the reports reach the referee, which starts the next turn.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/MatchModel.h"
#include "netplay/Game2PManeger.h"
#include "netplay/Game4Maneger.h"
#include "netplay/NetworkManegerLobby.h"
#include "platform/core/GameObject.h"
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
#include "shot/PlayerSetup.h"
#include "shot/Power.h"
#include "platform/physics/Rigidbody.h"
#include "shot/Reda.h"
#include "shot/ShowTrajectory.h"
#include "netplay/VolumeNetwork.h"
#include "support/ClassEventTestAccess.h"
#include "support/TestApp.h"

namespace {

constexpr const char* kWaiting = "Waiting";
constexpr const char* kSeatPlayer = "SeatPlayer";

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
};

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

private:
    TestApp t_;
};

// Host and clients joined, each connection a seat in connection order, in the real match scene.
class SeatedMatch : public ::testing::Test {
protected:
    void Open(int seats) {
        peers.push_back(std::make_unique<Peer>());
        ASSERT_TRUE(Host().manager->StartHost(0));
        const std::uint16_t port = Host().app().Service<NetworkServer>().Port();
        for (int i = 1; i < seats; ++i) {
            peers.push_back(std::make_unique<Peer>());
            Peer& c = *peers.back();
            c.manager->StartClient("127.0.0.1", port);
            ASSERT_TRUE(Until([&] {
                NetworkConnection* conn = Host().app().Service<NetworkServer>().Connection(i);
                return c.app().Service<NetworkClient>().connected() && conn && conn->isReady && conn->playerObject();
            })) << "client " << i << " never joined";
        }
        for (int i = 0; i < seats; ++i) Host().manager->seats.push_back(i);
        Host().manager->ServerChangeScene(seats == 2 ? SceneNames::kTwoPlayers : SceneNames::kFourPlayers);
    }
    void TearDown() override {
        while (!peers.empty()) peers.pop_back();
    }
    Peer& Host() { return *peers[0]; }
    Peer& Client() { return *peers[1]; }
    NetRefereeCore* Referee() {
        if (auto* r = Host().app().FindObjectOfType<Game2PManeger>()) return r;
        return Host().app().FindObjectOfType<Game4Maneger>();
    }
    bool Until(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            for (auto& p : peers) p->app().Frame(kFixedStep);
            if (i % 25 == 24) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Both peers hold one hand at `seat`'s turn with its striker under it, owned by that seat.
    void ExpectTurnAt(int seat) {
        SCOPED_TRACE("turn of seat " + std::to_string(seat));
        ASSERT_TRUE(Until([&] {
            NetRefereeCore* r = Referee();
            if (!r || r->State().index != seat || !r->CurrentDisk() || !Host().HandsStriker() ||
                &Host().HandsStriker()->gameObject() != r->CurrentDisk())
                return false;
            for (auto& p : peers)
                if (!p->HandsStriker()) return false;
            return true;
        })) << "the turn's hand and striker never arrived on both peers";
        for (int k = 0; k < int(peers.size()); ++k) {
            DiskMove* striker = peers[std::size_t(k)]->HandsStriker();
            EXPECT_EQ(striker->isOwned(), k == seat) << "peer " << k;
            GameObject* hand = peers[std::size_t(k)]->Hands()[0];
            EXPECT_EQ(hand->GetComponent<NetworkIdentity>()->isOwned(), k == seat);
            // Only the striking phone's controls come up, and only its power meter listens.
            Transform* canvas = hand->transform().Find("Canvas");
            ASSERT_NE(canvas, nullptr);
            EXPECT_EQ(canvas->gameObject().activeSelf(), k == seat) << "peer " << k;
            EXPECT_EQ(hand->GetComponent<Power>()->enabled(), k == seat) << "peer " << k;
            // The aiming-line preview measures from the striker the referee parented there.
            EXPECT_TRUE(Until([&] { return hand->GetComponent<ShowTrajectory>()->disk.Get() == &striker->gameObject(); }, 10))
                << "peer " << k;
        }
    }
    // The seat's own phone releases its power meter towards the board's centre.
    void StrikeFrom(int seat) {
        const float yaw = peers.size() == 2 ? NetMatchScene::kTwoSeatYaws[seat] : NetMatchScene::kFourSeatYaws[seat];
        ClassEventTestAccess::Raise(Power::S(peers[std::size_t(seat)]->app()).EventLocalHit,
                                    Quat::Euler(0, yaw, 0) * Vec3{0, 0, 2.5f});
    }
    static float MostMoved(const std::vector<std::pair<std::string, Vec3>>& before, Peer& peer) {
        float most = 0;
        for (GameObject* p : peer.Pieces())
            for (const auto& [name, place] : before)
                if (name == p->name) most = std::max(most, Distance(place, p->transform().position()));
        return most;
    }

    std::vector<std::unique_ptr<Peer>> peers;
};

class TwoSeatMatch : public SeatedMatch {
protected:
    void SetUp() override { Open(2); }
};

TEST_F(TwoSeatMatch, PiecesStandOnEveryPeerAtTheirOpeningSpots) {
    ASSERT_TRUE(Until([&] { return Host().Pieces().size() == std::size_t(kPieceNumberCount) &&
                                   Client().Pieces().size() == std::size_t(kPieceNumberCount); }));
    std::vector<std::string> names;
    for (GameObject* p : Client().Pieces()) names.push_back(p->name);
    for (int k = 0; k < kPieceNumberCount; ++k)
        EXPECT_NE(std::find(names.begin(), names.end(), NetplayTemplates::PieceTemplate(k)), names.end()) << k;
    // No two pieces share a spot: each template stands at its own.
    auto places = Host().Places();
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j)
            EXPECT_GT(Distance(places[i].second, places[j].second), 0.02f) << places[i].first << " " << places[j].first;
}

TEST_F(TwoSeatMatch, EachSeatsStrikeMovesThePiecesEverywhereAndTheRefereePassesTheTurn) {
    ExpectTurnAt(0);
    if (HasFatalFailure()) return;
    for (int seat : {0, 1}) {
        SCOPED_TRACE("strike by seat " + std::to_string(seat));
        Peer& watcher = *peers[std::size_t(1 - seat)];
        const auto before = watcher.Places();
        DiskMove* striker = peers[std::size_t(seat)]->HandsStriker();
        ASSERT_NE(striker, nullptr);
        GameObject* disk = Referee()->CurrentDisk();
        StrikeFrom(seat);
        EXPECT_TRUE(striker->alreadyHit) << "the owner's striker refused the release";
        ASSERT_TRUE(Until([&] { return MostMoved(before, watcher) > 0.01f; }))
            << "the watching peer never replayed the pieces";
        // The reports start the next turn with a new striker.
        ASSERT_TRUE(Until([&] { return Referee()->CurrentDisk() && Referee()->CurrentDisk() != disk; }))
            << "the referee never started the next turn";
        // A gentle strike pockets nothing, so the turn passes.
        ASSERT_EQ(Referee()->piecesInstances.size(), std::size_t(kPieceNumberCount));
        ExpectTurnAt(1 - seat);
        if (HasFatalFailure()) return;
    }
    EXPECT_FALSE(Host().app().LogSink().Contains("Missinf"));
}

// The host's own copy of a piece is the one judged while the host's seat strikes: sent into a
// hole's catch it is pocketed, dropped below the board it is put back at its opening spot.
struct Fate {
    const char* what;
    int number;
    Vec3 place;
    int piecesGained;
    int nextSeat;
};

TEST_F(TwoSeatMatch, PieceReportsReachTheReferee) {
    const Fate fates[] = {
        // Seat 0 plays white: its own piece pocketed earns another strike.
        {"pocketed", 12, {-0.369f, -0.09f, 0.369f}, -1, 0},
        {"dropped off the board", 13, {0, -1.0f, 0}, 0, 1},
    };
    ExpectTurnAt(0);
    if (HasFatalFailure()) return;
    const auto opening = Host().Places();
    // The referee's news of each turn: the score first, with the turn's number, then the turn.
    std::vector<std::string> news;
    auto& events = Game2PManeger::S(Host().app());
    SubscriptionSet heard;
    heard += events.ScoreChanged.Subscribe([&](int turn, const MatchState& s) {
        news.push_back("score " + std::to_string(turn) + ": " + std::to_string(s.whiteCount) + "-" +
                       std::to_string(s.blackCount));
    });
    heard += events.OnDiskSpawnGamePlayer.Subscribe([&](int conn, bool, bool) { news.push_back("turn " + std::to_string(conn)); });
    for (const Fate& fate : fates) {
        SCOPED_TRACE(fate.what);
        NetRefereeCore* referee = Referee();
        const int striking = referee->State().index;
        const std::string name = NetplayTemplates::PieceTemplate(fate.number);
        GameObject* disk = referee->CurrentDisk();
        const std::size_t piecesAfter = std::size_t(int(referee->piecesInstances.size()) + fate.piecesGained);
        StrikeFrom(striking);
        GameObject* piece = nullptr;
        for (GameObject* p : peers[std::size_t(striking)]->Pieces())
            if (p->name == name) piece = p;
        ASSERT_NE(piece, nullptr);
        Host().app().Frame(kFixedStep);
        piece->transform().SetPosition(fate.place);
        piece->GetComponent<Rigidbody>()->SetVelocity({});
        ASSERT_TRUE(Until([&] { return Referee()->CurrentDisk() && Referee()->CurrentDisk() != disk; }))
            << "the referee never started the next turn";
        EXPECT_EQ(Referee()->piecesInstances.size(), piecesAfter);
        ExpectTurnAt(fate.nextSeat);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(Until([&] { return Client().Pieces().size() == piecesAfter; })) << "the client's board differs";
        // A piece put back is a new object on both boards at its opening spot; a pocketed one is
        // gone from both.
        const bool putBack = fate.piecesGained == 0;
        const Vec3 spot = std::find_if(opening.begin(), opening.end(), [&](const auto& o) { return o.first == name; })->second;
        for (Peer* peer : {&Host(), &Client()}) {
            int found = 0;
            for (const auto& [n, place] : peer->Places())
                if (n == name) {
                    ++found;
                    EXPECT_LT(Distance(place, spot), 1e-3f) << "put back away from its spot";
                }
            EXPECT_EQ(found, putBack ? 1 : 0);
        }
    }
    EXPECT_EQ(news, (std::vector<std::string>{"score 2: 1-0", "turn 0", "score 3: 1-0", "turn 1"}));
}

// The countdown running out on the striking phone passes the turn, the client's through its
// striker's command to the host.
TEST_F(TwoSeatMatch, ACountdownRunningOutPassesTheTurn) {
    ExpectTurnAt(0);
    if (HasFatalFailure()) return;
    const int frames = int((PlayerSetup::kTurnSeconds + 2) / kFixedStep);
    for (int seat : {0, 1}) {
        SCOPED_TRACE("countdown of seat " + std::to_string(seat));
        GameObject* disk = Referee()->CurrentDisk();
        ASSERT_TRUE(Until([&] { return Referee()->CurrentDisk() != disk; }, frames)) << "the turn never timed out";
        EXPECT_EQ(Referee()->piecesInstances.size(), std::size_t(kPieceNumberCount));
        ExpectTurnAt(1 - seat);
        if (HasFatalFailure()) return;
    }
}

// The striking phone's contact volumes reach the watching peer, whose striker copy plays wall
// contacts at them.
TEST_F(TwoSeatMatch, TheStrikersContactVolumesReachTheWatchingPeer) {
    ExpectTurnAt(0);
    if (HasFatalFailure()) return;
    for (int seat : {0, 1}) {
        SCOPED_TRACE("strike by seat " + std::to_string(seat));
        Peer& watcher = *peers[std::size_t(1 - seat)];
        const float volume = 2.5f + float(seat);
        ClassEventTestAccess::Raise(DiskMove::S(peers[std::size_t(seat)]->app()).OnContactVolume, volume);
        float heard = VolumeNetwork::kUnheardVolume;
        EXPECT_TRUE(Until([&] {
            auto& played = DiskMove::S(watcher.app()).relayedVolume;
            if (played) heard = played();
            return heard != VolumeNetwork::kUnheardVolume;
        }, 300)) << "no volume arrived";
        EXPECT_FLOAT_EQ(heard, volume);
        GameObject* disk = Referee()->CurrentDisk();
        StrikeFrom(seat);
        ASSERT_TRUE(Until([&] { return Referee()->CurrentDisk() && Referee()->CurrentDisk() != disk; }));
        ExpectTurnAt(1 - seat);
        if (HasFatalFailure()) return;
    }
}

// Four seats: every seat's strike is replayed on the three other peers and the turn goes round.
class FourSeatMatch : public SeatedMatch {
protected:
    void SetUp() override { Open(4); }
};

TEST_F(FourSeatMatch, TheTurnGoesRoundWithEachSeatsStrikeReplayedEverywhere) {
    ExpectTurnAt(0);
    if (HasFatalFailure()) return;
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE("strike by seat " + std::to_string(seat));
        std::vector<std::vector<std::pair<std::string, Vec3>>> before;
        for (auto& p : peers) before.push_back(p->Places());
        GameObject* disk = Referee()->CurrentDisk();
        StrikeFrom(seat);
        for (std::size_t k = 0; k < peers.size(); ++k)
            if (int(k) != seat)
                EXPECT_TRUE(Until([&] { return MostMoved(before[k], *peers[k]) > 0.01f; })) << "peer " << k;
        ASSERT_TRUE(Until([&] { return Referee()->CurrentDisk() && Referee()->CurrentDisk() != disk; }));
        ASSERT_EQ(Referee()->piecesInstances.size(), std::size_t(kPieceNumberCount));
        ExpectTurnAt((seat + 1) % 4);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
