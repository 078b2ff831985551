// The start of a four-player room whatever the order in which its players join and mark
// themselves ready: the leader's button is usable exactly while the room may start, and one press
// on it starts the match. The host's own client learns of a newcomer's room player a frame after
// its server made it, so a ready mark that the server handles in that frame is the case to catch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LobbyRig.h"
#include "platform/ui/Button.h"

using namespace lobbytest;

namespace {

// One step of the room's filling: a client starts joining (clients join in number order: they
// are alike), or a player (0 is the host) marks itself ready.
struct Step {
    bool join;
    int player;
};

// Every order of three joins and four ready marks in which nobody is ready before it joined.
std::vector<std::vector<Step>> EveryOrder() {
    // Codes 0..2 join client 1..3; codes 3..6 ready player 0..3.
    std::vector<int> codes{0, 1, 2, 3, 4, 5, 6};
    std::vector<std::vector<Step>> orders;
    do {
        auto at = [&](int code) { return std::find(codes.begin(), codes.end(), code) - codes.begin(); };
        bool sound = at(0) < at(1) && at(1) < at(2);
        for (int client = 1; client <= 3; ++client) sound = sound && at(client - 1) < at(3 + client);
        if (!sound) continue;
        std::vector<Step> order;
        for (int code : codes) order.push_back(code < 3 ? Step{true, code + 1} : Step{false, code - 3});
        orders.push_back(order);
    } while (std::next_permutation(codes.begin(), codes.end()));
    return orders;
}

std::string Describe(const std::vector<Step>& order) {
    std::string s;
    for (const Step& e : order) {
        s += e.join ? " join " : " ready ";
        s += std::to_string(e.player);
    }
    return s;
}

// The start rule as the host's server sees the room: four room players, all ready.
bool RoomMayStart(Peer& host) {
    int ready = 0, players = 0;
    for (NetworkConnection* c : host.server().Connections()) {
        GameObject* o = c->playerObject();
        RoomPlayerCore* p = o ? o->GetComponent<RoomPlayerCore>() : nullptr;
        if (!p) continue;
        ++players;
        ready += p->IsReady.Value();
    }
    return players == 4 && ready == 4;
}

}  // namespace

// The frames between a joiner's connecting and the next step: its request for a room player and
// the next ready mark then reach the host in the same frame or a frame apart.
class LobbyStart : public ::testing::TestWithParam<int> {};

TEST_P(LobbyStart, AFourPlayerRoomFilledInAnyOrderStartsOnOnePress) {
    const int gap = GetParam();
    const auto orders = EveryOrder();
    ASSERT_EQ(orders.size(), 105u);
    for (const auto& order : orders) {
        SCOPED_TRACE("order:" + Describe(order));
        Rig rig;
        Peer& host = rig.Host(4);
        Button* start = host.Room()->startGameButton.Get();
        ASSERT_NE(start, nullptr);
        std::vector<Peer*> peers{&host};
        int presses = 0;
        std::string mismatch;
        // Between any two frames: the button says what the rule says, and a usable button is
        // pressed, once, as a person would.
        auto watch = [&] {
            if (host.manager()->MatchStarted() || !host.Room()) return;
            const bool usable = start->gameObject().ActiveInHierarchy() && start->IsInteractable();
            if (usable != RoomMayStart(host) && mismatch.empty())
                mismatch = usable ? "the start button was usable in a room that may not start"
                                  : "the start button was not usable in a room that may start";
            if (usable && presses == 0) {
                ++presses;
                host.Room()->StartPressed();
            }
        };
        for (const Step& e : order) {
            if (e.join) {
                Peer& c = rig.StartJoin("Player" + std::to_string(e.player));
                peers.push_back(&c);
                // Connected: its request for a room player is on its way.
                ASSERT_TRUE(rig.Until([&] { watch(); return c.client().connected(); }));
                for (int i = 0; i < gap; ++i) {
                    watch();
                    rig.Step();
                }
            } else {
                Peer& p = *peers[static_cast<std::size_t>(e.player)];
                ASSERT_TRUE(rig.Until([&] { watch(); return p.Room() != nullptr; }));
                p.Room()->ReadyPressed();
            }
        }
        const bool started = rig.Until([&] {
            watch();
            for (Peer* p : peers)
                if (p->app().Scenes().ActiveSceneName() != SceneNames::kFourPlayers || !p->manager() ||
                    p->manager()->SeatNames().size() != 4)
                    return false;
            return true;
        });
        EXPECT_TRUE(started) << "the room never reached the match (" << presses << " presses)";
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(mismatch, "");
        EXPECT_EQ(host.manager()->PlayersConn, (std::vector<int>{0, 1, 2, 3}));
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Gaps, LobbyStart, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Gap" + std::to_string(info.param); });
