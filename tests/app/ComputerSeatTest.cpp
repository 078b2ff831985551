// A joiner leaves a networked match in one process (see BotRoom.h) and the host's bot answers the
// player-left dialog with CONTINUE WITH THE COMPUTER: the computer plays the empty seat through
// the networked hand to the match's end. Checked on every peer that stayed: the computer's seat
// heard once, the same turn lines from the first turn to the last, the same board at every turn
// change, the computer's turns all struck, and the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BotRoom.h"
#include "match/GameScreenCore.h"
#include "model/MatchModel.h"
#include "netplay/GamePlayerCore.h"
#include "netplay/SeatComputer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

using namespace botroom;

struct Departure {
    int seats;
    // The joiner leaves while its own turn's hand is in (true) or in the turn before its own.
    bool inOwnTurn;
};

// What one peer's match screen said, as it said it.
struct Heard {
    std::vector<std::string> turns;
    std::vector<int> computer;
    // Turns shown when the computer took its seat.
    std::size_t turnsAtComputer = 0;
    // Whether CONTINUE WITH THE COMPUTER was up when the player-left dialog came.
    std::vector<bool> offered;
    SubscriptionSet subscriptions;
};

std::string Line(const GamePlayerCore::TurnShown& t) {
    return std::to_string(t.turn) + " seat " + std::to_string(t.seat) + (t.foul ? " foul" : "") + " queen " +
           std::to_string(static_cast<int>(t.queen)) + " " + std::to_string(t.white) + "-" + std::to_string(t.black);
}

class ComputerSeat : public BotRoom<::testing::TestWithParam<Departure>> {
protected:
    void TearDown() override {
        heard.clear();
        BotRoom::TearDown();
    }

    void Listen() {
        for (auto& p : peers) {
            auto h = std::make_unique<Heard>();
            Heard* mine = h.get();
            GamePlayerCore* local = p->LocalPlayer();
            auto& screen = GamePlayerCore::S(p->app());
            mine->subscriptions += screen.onTurnShown.Subscribe(
                [mine](const GamePlayerCore::TurnShown& t) { mine->turns.push_back(Line(t)); });
            mine->subscriptions += screen.onComputerShown.Subscribe([mine](int seat) {
                mine->computer.push_back(seat);
                mine->turnsAtComputer = mine->turns.size();
            });
            mine->subscriptions += screen.onPlayerLeftShown.Subscribe([mine, local] {
                Button* b = local ? local->continueButton.Get() : nullptr;
                mine->offered.push_back(b && b->gameObject().ActiveInHierarchy());
            });
            heard.push_back(std::move(h));
        }
    }

    // The index in peers of the peer at `seat`, or peers.size().
    std::size_t PeerAt(int seat) {
        for (std::size_t k = 0; k < peers.size(); ++k)
            if (peers[k]->Seat() == seat) return k;
        return peers.size();
    }

    std::vector<std::unique_ptr<Heard>> heard;
};

TEST_P(ComputerSeat, TheComputerPlaysTheLeftSeatToTheEndAndEveryPeerSeesTheSameMatch) {
    const Departure d = GetParam();
    Open(d.seats, true);
    if (HasFatalFailure()) return;
    Listen();
    // The joiner at seat 1 goes after a few turns, a clean close as its window's LEAVE makes. The
    // joiners take their seats in the order they got in, which a loaded machine may change.
    const int left = 1;
    const std::size_t leaver = PeerAt(left);
    ASSERT_LT(leaver, peers.size());
    ASSERT_TRUE(Until([&] {
        NetRefereeCore* r = Host().Referee();
        // In another's turn: the one before its own, so that the seat soon comes round.
        return heard[0]->turns.size() >= 3 && r && r->State().index == (d.inOwnTurn ? left : left - 1) &&
               (!d.inOwnTurn || peers[leaver]->HoldsFreshTurn());
    }, 600)) << "the match never reached the moment to leave";
    const std::size_t turnsBefore = heard[0]->turns.size();
    const int partner = d.seats == 4 ? 3 : -1;
    const int partnerStrikes = partner > 0 ? peers[PeerAt(partner)]->Strikes() : 0;
    const int leaverStrikes = peers[leaver]->Strikes();
    heard.erase(heard.begin() + std::ptrdiff_t(leaver));
    peers.erase(peers.begin() + std::ptrdiff_t(leaver));

    ASSERT_TRUE(Until([&] { return !heard[0]->computer.empty(); }, 30)) << "the computer never took the seat";
    const std::size_t takeover = heard[0]->turnsAtComputer;
    PlayToTheEnd();
    if (HasFailure()) return;
    const int winner = Host().Referee()->State().winner;
    ASSERT_NE(winner, Winner::kNone);
    ASSERT_TRUE(Until([&] {
        for (auto& p : peers)
            if (p->EndText().empty()) return false;
        return true;
    }, 10)) << "the end never reached every screen";
    ExpectSameBoard(-1);

    int computerTurns = 0;
    for (std::size_t i = takeover; i < heard[0]->turns.size(); ++i)
        if (heard[0]->turns[i].find(" seat " + std::to_string(left) + " ") != std::string::npos) ++computerTurns;
    ASSERT_GT(computerTurns, 0) << "the match ended before the computer had a turn";
    // Every computer turn was struck: none passed unstruck or by the host's deadline.
    auto* computer = Host().Referee()->gameObject().GetComponent<SeatComputer>();
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(computer->strikes(), computerTurns);
    EXPECT_FALSE(Host().app().LogSink().Contains("neither struck nor ran out"));
    EXPECT_FALSE(Host().app().LogSink().Contains("found nothing to play"));
    // One strike a turn, the computer's among them (and none by the host's bot on the computer's
    // hand); a turn its player left unstruck was played again.
    int strikes = leaverStrikes + computer->strikes();
    for (auto& p : peers) strikes += p->Strikes();
    EXPECT_EQ(strikes, int(heard[0]->turns.size()) - (d.inOwnTurn ? 1 : 0));

    for (std::size_t k = 0; k < peers.size(); ++k) {
        BotPeer& p = *peers[k];
        SCOPED_TRACE("peer " + std::to_string(k));
        EXPECT_EQ(heard[k]->computer, std::vector<int>{left});
        // The dialog was up on every peer; only the host was offered the computer, and it went.
        EXPECT_EQ(heard[k]->offered, std::vector<bool>{k == 0});
        EXPECT_FALSE(p.LocalPlayer()->playerLeftImage->ActiveInHierarchy());
        // Every box names its seat's player: the computer's, this peer's own, and the others'.
        EXPECT_EQ(p.LocalPlayer()->playerNameTexts[std::size_t(left)]->text, GamePlayerCore::kComputer);
        for (auto& other : peers) {
            const std::string want = other.get() == &p ? GamePlayerCore::kYou : other->LocalPlayer()->displayName.Value();
            EXPECT_EQ(p.LocalPlayer()->playerNameTexts[std::size_t(other->Seat())]->text, want) << "seat " << other->Seat();
        }
        EXPECT_EQ(p.EndText(), p.Seat() % 2 == winner ? GameScreenCore::kWon : GameScreenCore::kLost);
        // The same turns, from the first to the last, as the host's screen showed them.
        EXPECT_EQ(heard[k]->turns, heard[0]->turns);
    }
    EXPECT_GT(heard[0]->turns.size(), turnsBefore);
    // In four seats the partner of the seat that emptied plays on beside the computer.
    if (partner > 0) {
        int partnerTurns = 0;
        for (std::size_t i = takeover; i < heard[0]->turns.size(); ++i)
            if (heard[0]->turns[i].find(" seat 3 ") != std::string::npos) ++partnerTurns;
        if (partnerTurns > 0) EXPECT_GT(peers[PeerAt(partner)]->Strikes(), partnerStrikes);
    }
    std::printf("[ figures  ] %d seats: winner %d, %zu turns, %d by the computer\n", d.seats, winner,
                heard[0]->turns.size(), computerTurns);
}

INSTANTIATE_TEST_SUITE_P(Rooms, ComputerSeat,
                         ::testing::Values(Departure{2, true}, Departure{4, false}, Departure{4, true}),
                         [](const ::testing::TestParamInfo<Departure>& info) {
                             return std::to_string(info.param.seats) + "Seats" +
                                    (info.param.inOwnTurn ? "LeftInOwnTurn" : "LeftInAnothersTurn");
                         });

}  // namespace
