// Host and clients over loopback in the real match scenes: each turn's hand is spawned at the
// striking seat's point and owned by that seat's connection, the last turn's hand is gone from
// every peer, the striker rides the hand everywhere and the pieces belong to the striker; the
// opening hands leave and do not come back for a connection that reports ready again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SeatedMatchRig.h"
#include "model/MatchModel.h"
#include "netplay/Game2PManeger.h"
#include "netplay/Game4Maneger.h"
#include "netplay/NetworkManegerLobby.h"
#include "netplay/PlayerSpawSystem.h"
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
#include "support/ClassEventTestAccess.h"
#include "support/StepUntil.h"
#include "support/TestApp.h"

namespace {

constexpr const char* kWaiting = "Waiting";
// Each connection's player object, which lives on into the match as the game players do.
constexpr const char* kSeatPlayer = "SeatPlayer";

// Stand-ins for the networked hand, striker and pieces: an identity and a name.
void RegisterStandIns(App& app) {
    std::vector<std::string> names{NetplayTemplates::kPlayerHand, NetplayTemplates::kNetDisk};
    for (int k = 0; k < kPieceNumberCount; ++k) names.push_back(NetplayTemplates::PieceTemplate(k));
    for (const auto& name : names) {
        app.TemplatesRegistry().Register(name, [name](App& a) {
            GameObject* o = a.CreateObject(name);
            o->AddComponent<NetworkIdentity>();
            return o;
        });
        app.Service<NetworkClient>().RegisterTemplate(name);
    }
    app.TemplatesRegistry().Register(kSeatPlayer, [](App& a) {
        GameObject* o = a.CreateObject(kSeatPlayer);
        o->AddComponent<NetworkIdentity>();
        a.DontDestroyOnLoad(o);
        return o;
    });
    app.Service<NetworkClient>().RegisterTemplate(kSeatPlayer);
    for (const char* name : {NetplayContent::kPlayerSpawnSystem, NetplayContent::kGame2PManeger, NetplayContent::kGame4Maneger})
        app.Service<NetworkClient>().RegisterTemplate(name);
}

// Does what the lobby manager does on the host: spawns the systems and the referee when the match
// scene has loaded, passes the seat list, and tells them of every connection that reports ready.
using StandInManager = seated::MatchManager;

class Peer {
public:
    Peer() {
        App& a = t_.app();
        GameContent::RegisterAll(a);
        RegisterStandIns(a);
        a.Scenes().Register(kWaiting, [](App& app) { app.CreateObject("waiting"); });
        a.Scenes().LoadScene(kWaiting);
        a.Frame(kFixedStep);
        manager = a.CreateObject("NetworkManager")->AddComponent<StandInManager>();
        manager->playerTemplate = kSeatPlayer;
    }
    App& app() { return t_.app(); }
    std::vector<GameObject*> Named(const std::string& name) {
        std::vector<GameObject*> out;
        for (NetworkIdentity* id : app().FindObjectsOfType<NetworkIdentity>())
            if (id->gameObject().name == name && !id->gameObject().Destroyed()) out.push_back(&id->gameObject());
        return out;
    }
    std::vector<GameObject*> Hands() { return Named(NetplayTemplates::kPlayerHand); }

    StandInManager* manager = nullptr;

private:
    TestApp t_;
};

class Match {
public:
    ~Match() {
        while (!peers.empty()) peers.pop_back();
    }
    bool Until(const std::function<bool()>& done, int maxFrames = 3000) {
        return StepUntil([this] { for (auto& p : peers) p->app().Frame(kFixedStep); }, done, maxFrames);
    }
    void Join(int clients) {
        peers.push_back(std::make_unique<Peer>());
        Peer& host = *peers[0];
        ASSERT_TRUE(host.manager->StartHost(0));
        const std::uint16_t port = host.app().Service<NetworkServer>().Port();
        for (int i = 1; i <= clients; ++i) {
            peers.push_back(std::make_unique<Peer>());
            Peer& c = *peers.back();
            c.manager->StartClient("127.0.0.1", port);
            ASSERT_TRUE(Until([&] {
                NetworkConnection* conn = host.app().Service<NetworkServer>().Connection(i);
                return c.app().Service<NetworkClient>().connected() && conn && conn->isReady && conn->playerObject();
            })) << "client " << i << " never joined";
        }
        for (int i = 0; i <= clients; ++i) host.manager->seats.push_back(i);
    }
    std::vector<std::unique_ptr<Peer>> peers;
};

NetRefereeCore* RefereeOn(Peer& p) {
    if (auto* r = p.app().FindObjectOfType<Game2PManeger>()) return r;
    return p.app().FindObjectOfType<Game4Maneger>();
}

// Every peer holds exactly one hand, at `seat`'s point and owned by connection `seat`, with the
// turn's striker under it; the host's pieces all belong to that connection.
void ExpectTurnAt(Match& m, int seat) {
    SCOPED_TRACE("turn of seat " + std::to_string(seat));
    Peer& host = *m.peers[0];
    NetRefereeCore* referee = RefereeOn(host);
    ASSERT_NE(referee, nullptr);
    ASSERT_TRUE(m.Until([&] {
        for (auto& p : m.peers) {
            auto hands = p->Hands();
            if (hands.size() != 1 || hands[0]->transform().childCount() != 1) return false;
            const auto& point = *p->app().Find(NetMatchScene::kHandPoints)->transform().children()[std::size_t(seat)];
            if (Distance(hands[0]->transform().position(), point.position()) > 1e-4f) return false;
        }
        return referee->State().index == seat;
    })) << "the turn's hand never stood alone at its seat on every peer";
    GameObject* hand = host.Hands()[0];
    EXPECT_EQ(hand->GetComponent<NetworkIdentity>()->ownerConnectionId(), seat);
    EXPECT_EQ(&hand->transform().children()[0]->gameObject(), referee->CurrentDisk());
    EXPECT_EQ(referee->CurrentDisk()->GetComponent<NetworkIdentity>()->ownerConnectionId(), seat);
    ASSERT_EQ(referee->piecesInstances.size(), std::size_t(kPieceNumberCount));
    for (const auto& piece : referee->piecesInstances)
        EXPECT_EQ(piece->GetComponent<NetworkIdentity>()->ownerConnectionId(), seat);
    for (std::size_t k = 1; k < m.peers.size(); ++k) {
        auto hands = m.peers[k]->Hands();
        ASSERT_EQ(hands.size(), 1u);
        EXPECT_EQ(hands[0]->GetComponent<NetworkIdentity>()->isOwned(), int(k) == seat) << "peer " << k;
    }
}

// A strike that pockets nothing: every piece reports "in play" on the host.
void StrikeNothing(Match& m) {
    NetRefereeCore* referee = RefereeOn(*m.peers[0]);
    const std::size_t due = referee->piecesInstances.size();
    for (std::size_t i = 0; i < due; ++i) referee->TurnEnds();
}

void PlayRound(const char* scene, int seats) {
    SCOPED_TRACE(scene);
    Match m;
    m.Join(seats - 1);
    if (::testing::Test::HasFatalFailure()) return;
    Peer& host = *m.peers[0];
    host.manager->ServerChangeScene(scene);

    // Opening hands: one per connection, at its point, while the scene loads.
    ASSERT_TRUE(m.Until([&] {
        auto* system = host.app().FindObjectOfType<PlayerSpawSystem>();
        return system && system->playerInstances.size() == std::size_t(seats);
    })) << "not every connection got its opening hand";

    for (int turn = 0; turn <= seats; ++turn) {
        ExpectTurnAt(m, turn % seats);
        if (::testing::Test::HasFatalFailure()) return;
        StrikeNothing(m);
    }
    EXPECT_FALSE(host.app().LogSink().Contains("Missinf"));

    // A connection reporting ready again after the opening hands went gets none back.
    auto* system = host.app().FindObjectOfType<PlayerSpawSystem>();
    system->SpawnPlayer(*host.app().Service<NetworkServer>().Connection(1));
    m.Until([] { return false; }, 30);
    EXPECT_EQ(host.Hands().size(), 1u);
}

}  // namespace

TEST(HandSpawning, EachTurnsHandStandsAtTheStrikersSeatInATwoPlayerMatch) { PlayRound(SceneNames::kTwoPlayers, 2); }

TEST(HandSpawning, EachTurnsHandGoesRoundTheTableInAFourPlayerMatch) { PlayRound(SceneNames::kFourPlayers, 4); }
