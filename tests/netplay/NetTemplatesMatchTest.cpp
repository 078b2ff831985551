// Two- and four-seat matches over loopback with the real networked templates: the referee's
// nineteen pieces stand on every peer, the first turn's hand and striker come to seat 0, each
// seat's strike (a power release on its own phone) moves the pieces on the other peers too, and
// the reports reach the referee, which starts the next turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "netplay/SeatedMatchRig.h"
#include "netplay/VolumeNetwork.h"
#include "platform/physics/Rigidbody.h"
#include "shot/PlayerSetup.h"
#include "shot/ShowTrajectory.h"

namespace {

using seated::Peer;

class SeatedMatch : public ::testing::Test, protected seated::SeatedMatchRig {
protected:
    void Open(int seats) {
        const Status opened = SeatedMatchRig::Open(seats);
        ASSERT_TRUE(opened) << opened.Error();
    }
    void TearDown() override { Close(); }
    // Every peer holds one hand at `seat`'s turn with its striker under it, owned by that seat.
    void ExpectTurnAt(int seat) {
        SCOPED_TRACE("turn of seat " + std::to_string(seat));
        ASSERT_TRUE(Until([&] { return TurnReadyAt(seat); })) << "the turn's hand and striker never arrived on every peer";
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
    // What the strike did, for the screens' notices: a pocketed piece, a displaced one put back.
    heard += events.PiecePocketed.Subscribe([&](int number) { news.push_back("pocketed " + std::to_string(number)); });
    heard += events.PiecePutBack.Subscribe([&](int number) { news.push_back("put back " + std::to_string(number)); });
    heard += events.TurnTimedOut.Subscribe([&](int seat) { news.push_back("time up " + std::to_string(seat)); });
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
    EXPECT_EQ(news, (std::vector<std::string>{"pocketed 12", "score 2: 1-0", "turn 0", "put back 13", "score 3: 1-0",
                                              "turn 1"}));
}

// The countdown running out on the striking phone passes the turn, the client's through its
// striker's command to the host.
TEST_F(TwoSeatMatch, ACountdownRunningOutPassesTheTurn) {
    ExpectTurnAt(0);
    if (HasFatalFailure()) return;
    const int frames = int((PlayerSetup::kTurnSeconds + 2) / kFixedStep);
    // The screens tell it as time up for that seat, and only once.
    std::vector<int> timedOut;
    SubscriptionSet heard;
    heard += Game2PManeger::S(Host().app()).TurnTimedOut.Subscribe([&](int seat) { timedOut.push_back(seat); });
    for (int seat : {0, 1}) {
        SCOPED_TRACE("countdown of seat " + std::to_string(seat));
        GameObject* disk = Referee()->CurrentDisk();
        ASSERT_TRUE(Until([&] { return Referee()->CurrentDisk() != disk; }, frames)) << "the turn never timed out";
        EXPECT_EQ(Referee()->piecesInstances.size(), std::size_t(kPieceNumberCount));
        ExpectTurnAt(1 - seat);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(timedOut, (std::vector<int>{0, 1}));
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
        for (std::size_t k = 0; k < peers.size(); ++k) {
            if (int(k) == seat) continue;
            EXPECT_TRUE(Until([&] { return MostMoved(before[k], *peers[k]) > 0.01f; })) << "peer " << k;
        }
        ASSERT_TRUE(Until([&] { return Referee()->CurrentDisk() && Referee()->CurrentDisk() != disk; }));
        ASSERT_EQ(Referee()->piecesInstances.size(), std::size_t(kPieceNumberCount));
        ExpectTurnAt((seat + 1) % 4);
        if (HasFatalFailure()) return;
    }
}

// A player leaving in its own turn, while it owns every piece: the host takes the pieces back, so
// they stay on every remaining board, frozen behind the player-left dialog.
TEST_F(FourSeatMatch, APlayerLeavingInItsTurnLeavesItsPiecesOnEveryBoard) {
    ExpectTurnAt(0);
    if (HasFatalFailure()) return;
    GameObject* disk = Referee()->CurrentDisk();
    StrikeFrom(0);
    ASSERT_TRUE(Until([&] { return Referee()->CurrentDisk() && Referee()->CurrentDisk() != disk; }));
    ExpectTurnAt(1);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Until([&] {
        for (GameObject* p : Host().Pieces())
            if (p->GetComponent<NetworkIdentity>()->ownerConnectionId() != 1) return false;
        return true;
    })) << "the pieces never went to seat 1";

    peers[1]->manager->StopClient();
    Until([] { return false; }, 60);
    for (std::size_t k : {0u, 2u, 3u}) {
        SCOPED_TRACE("peer " + std::to_string(k));
        EXPECT_EQ(peers[k]->Pieces().size(), std::size_t(kPieceNumberCount)) << "the leaver's pieces went with it";
        EXPECT_EQ(peers[k]->app().time.timeScale, 0.0f) << "the match goes on behind the dialog";
    }
    for (GameObject* p : Host().Pieces())
        EXPECT_EQ(p->GetComponent<NetworkIdentity>()->ownerConnectionId(), -1) << p->name << " is the host's again";
}

}  // namespace
