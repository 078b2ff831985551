// Separate `carrom` processes on this machine, hosting and joining rooms through the real menu,
// hosting screen, tunnel and lobby, as players on one network would; all traffic goes to
// 127.0.0.1, where the joiners' settings send the room ID's server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PeerProcesses.h"
#include "support/FreePort.h"

namespace {

class NetPeers : public PeerProcesses {
protected:
    // A peer whose settings resolve the room ID's server "0" to this machine; as a host it keeps
    // a dropped player's seat for kHoldSeconds of the wall clock.
    static constexpr int kHoldSeconds = 5;
    PeerProcess& Start(std::vector<std::string> args) {
        return PeerProcesses::Start({{"tunnelHosts", {{"0", "127.0.0.1"}}}, {"seatHoldSeconds", kHoldSeconds}},
                                    std::move(args));
    }

    // The names PlayRoom gives its peers, in the order of peers_.
    static std::vector<std::string> PeerNames(int size) {
        std::vector<std::string> names{"Host"};
        for (int i = 1; i < size; ++i) names.push_back("Bot" + std::to_string(i));
        return names;
    }

    // A room of `size` bots, each also given `extra` and the first `given` joiners also given
    // `joinerArgs`; returns every peer's seat list, host first (the peers in peers_).
    std::vector<nlohmann::json> PlayRoom(int size, const std::vector<std::string>& extra = {},
                                         const std::vector<std::string>& joinerArgs = {}, int given = 0) {
        std::vector<std::string> hostArgs{"--host", std::to_string(size), "--bot", "--name", "Host", "--speed", "4"};
        hostArgs.insert(hostArgs.end(), extra.begin(), extra.end());
        PeerProcess& host = Start(hostArgs);
        auto room = host.WaitForEvent("room", 60);
        if (!room) {
            ADD_FAILURE() << "the host never opened its room; its last line: " << host.Last();
            return {};
        }
        const std::string roomId = (*room)["room_id"];
        EXPECT_EQ(roomId.size(), 6u);
        std::vector<PeerProcess*> everyone{&host};
        for (int i = 1; i < size; ++i) {
            std::vector<std::string> args{"--join", roomId, "--bot", "--name", PeerNames(size)[std::size_t(i)], "--speed", "4"};
            args.insert(args.end(), extra.begin(), extra.end());
            if (i <= given) args.insert(args.end(), joinerArgs.begin(), joinerArgs.end());
            everyone.push_back(&Start(args));
        }
        std::vector<nlohmann::json> seats;
        for (PeerProcess* p : everyone) {
            auto scene = p->WaitForEvent("match_scene", 60);
            if (!scene) {
                ADD_FAILURE() << "a peer never reached the match scene; the host's last lobby: " << host.Last("lobby");
                return {};
            }
            EXPECT_EQ((*scene)["scene"], size == 2 ? "Carrom_2Boad" : "Carrom_4Boad");
            seats.push_back((*scene)["seats"]);
        }
        // Every lobby ended full and ready on the host's screen before the start.
        auto full = host.WaitFor(
            [&](const nlohmann::json& j) {
                if (j.value("event", "") != "lobby") return false;
                for (const auto& r : j["ready"])
                    if (!r.get<bool>()) return false;
                return true;
            },
            1);
        EXPECT_TRUE(full.has_value()) << "the host started before every slot was ready";
        return seats;
    }

    // The room of `size` bots in its match, every peer showing the first turn; false (with a
    // failure) otherwise.
    bool AtTheFirstTurn(int size) {
        if (PlayRoom(size).size() != static_cast<std::size_t>(size)) return false;
        std::vector<nlohmann::json> first;
        for (auto& p : peers_) {
            auto turn = p->WaitForEvent("turn", 30);
            if (!turn) {
                ADD_FAILURE() << "a peer never showed the first turn";
                return false;
            }
            first.push_back(*turn);
        }
        for (const auto& t : first) EXPECT_EQ(t, first[0]) << "the peers tell the first turn differently";
        EXPECT_EQ(first[0]["turn"], 1);
        EXPECT_EQ(first[0]["seat"], 0);
        EXPECT_EQ(first[0]["queen"], "on_board");
        return true;
    }

    // Each match's turn lines as the peer told them, in the order of the matches it told.
    static std::vector<std::vector<nlohmann::json>> TurnsByMatch(const PeerProcess& p) {
        std::vector<std::vector<nlohmann::json>> matches;
        for (const auto& j : p.Lines()) {
            const std::string e = j.value("event", "");
            if (e == "match_scene") matches.emplace_back();
            if (e == "turn" && !matches.empty()) matches.back().push_back(j);
        }
        return matches;
    }
    // Every peer (or those of peers_ at `which`, the host first) told `matches` matches with the
    // host's turn lines in each.
    void ExpectTheHostsTurns(std::size_t matches, std::vector<std::size_t> which = {}) {
        if (which.empty())
            for (std::size_t i = 0; i < peers_.size(); ++i) which.push_back(i);
        const auto host = TurnsByMatch(*peers_[which[0]]);
        ASSERT_EQ(host.size(), matches);
        for (std::size_t m = 0; m < matches; ++m) {
            SCOPED_TRACE("match " + std::to_string(m + 1));
            ASSERT_GE(host[m].size(), 2u);
            for (std::size_t i : which) {
                const auto turns = TurnsByMatch(*peers_[i]);
                ASSERT_EQ(turns.size(), matches) << "peer " << i;
                ASSERT_EQ(turns[m].size(), host[m].size()) << "peer " << i << " told another number of turns";
                for (std::size_t t = 0; t < turns[m].size(); ++t)
                    ASSERT_EQ(turns[m][t], host[m][t]) << "peer " << i << " first differs at turn " << t + 1;
            }
        }
    }

    // A whole match of `size` bot processes at four times the wall clock: every peer tells the
    // same turns and the same winner, each from its own side, and exits 0.
    void PlayWholeMatch(int size, const std::vector<std::string>& joinerArgs = {}, int given = 0) {
        auto seats = PlayRoom(size, {}, joinerArgs, given);
        ASSERT_EQ(seats.size(), static_cast<std::size_t>(size));
        std::vector<nlohmann::json> ends;
        for (auto& p : peers_) {
            auto end = p->WaitForEvent("match_end", 280);
            ASSERT_TRUE(end.has_value()) << "a peer never saw the match end";
            ends.push_back(*end);
            EXPECT_EQ(p->WaitExit(20), 0);
        }
        ExpectTheHostsTurns(1);
        const int winner = ends[0]["winner"];
        ASSERT_TRUE(winner == 0 || winner == 1);
        const std::vector<std::string> names = PeerNames(size);
        for (std::size_t i = 0; i < peers_.size(); ++i) {
            SCOPED_TRACE("peer " + std::to_string(i));
            EXPECT_EQ(ends[i]["winner"], winner);
            int seat = -1;
            for (std::size_t s = 0; s < seats[0].size(); ++s)
                if (seats[0][s] == names[i]) seat = static_cast<int>(s);
            ASSERT_GE(seat, 0) << names[i] << " has no seat";
            EXPECT_EQ(ends[i]["result"], seat % 2 == winner ? "won" : "lost");
        }
    }

    // `size` bots playing two rooms in a row (--rounds 2, at eight times the wall clock to keep two
    // whole matches short) through a host whose tunnel listens on a fixed port: both rooms have the
    // same ID, every peer is back on the menu between them, sees each match to its end alike and
    // exits 0 after the second.
    void PlayTwoRounds(int size) {
        const std::vector<std::string> names = PeerNames(size);
        PeerProcess& host = PeerProcesses::Start({{"tunnelPort", FreePort()}},
                                                 {"--host", std::to_string(size), "--bot", "--name", "Host", "--speed",
                                                  "8", "--rounds", "2"});
        auto room = host.WaitForEvent("room", 60);
        ASSERT_TRUE(room.has_value()) << "the host never opened its room";
        const std::string roomId = (*room)["room_id"];
        for (int i = 1; i < size; ++i)
            Start({"--join", roomId, "--bot", "--name", names[std::size_t(i)], "--speed", "8", "--rounds", "2"});
        std::vector<std::vector<nlohmann::json>> told(peers_.size());
        for (std::size_t k = 0; k < peers_.size(); ++k) {
            SCOPED_TRACE("peer " + std::to_string(k));
            // Read up to the second match's end: once a process has gone, its last lines are not read.
            int ends = 0;
            EXPECT_TRUE(peers_[k]->WaitFor([&](const nlohmann::json& j) { return j.value("event", "") == "match_end" && ++ends == 2; },
                                           280.0 * size)
                            .has_value())
                << "the second match never ended";
            EXPECT_EQ(peers_[k]->WaitExit(20), 0);
            for (const auto& j : peers_[k]->Lines()) {
                const std::string e = j.value("event", "");
                if (e == "room" || e == "match_scene" || e == "match_end" || e == "menu" || e == "player_left" ||
                    e == "panel")
                    told[k].push_back(j);
            }
        }
        // The host: its room, the match, the end, the menu, the same room again, its match and end.
        ASSERT_EQ(told[0].size(), 7u) << nlohmann::json(told[0]).dump();
        EXPECT_EQ(told[0][0]["event"], "room");
        EXPECT_EQ(told[0][3]["event"], "menu");
        EXPECT_EQ(told[0][4], told[0][0]) << "the second room has the first one's ID";
        for (std::size_t k = 1; k < peers_.size(); ++k) {
            SCOPED_TRACE("peer " + std::to_string(k));
            ASSERT_EQ(told[k].size(), 5u) << nlohmann::json(told[k]).dump();
            EXPECT_EQ(told[k][2]["event"], "menu");
        }
        for (std::size_t k = 0; k < peers_.size(); ++k) {
            SCOPED_TRACE("peer " + std::to_string(k));
            const std::size_t first = k == 0 ? 1 : 0, second = k == 0 ? 5 : 3;
            for (std::size_t at : {first, second}) {
                const std::size_t h = at == first ? 1 : 5;
                EXPECT_EQ(told[k][at]["event"], "match_scene");
                EXPECT_EQ(told[k][at]["seats"], told[0][h]["seats"]);
                EXPECT_EQ(told[k][at + 1]["event"], "match_end");
                EXPECT_EQ(told[k][at + 1]["winner"], told[0][h + 1]["winner"]);
            }
        }
    }
};

}  // namespace

TEST_F(NetPeers, FourBotProcessesChoosePlayAgainAndPlayTwoMatchesInOneRoom) {
    // Every peer given --play-again 1 chooses it after the first match, so the room plays its
    // second match from its lobby without anybody leaving, then each peer stops as after one.
    const std::vector<std::string> names = PeerNames(4);
    const std::vector<std::string> again{"--bot", "--speed", "8", "--play-again", "1"};
    auto args = [&](std::vector<std::string> first) {
        first.insert(first.end(), again.begin(), again.end());
        return first;
    };
    PeerProcess& host = Start(args({"--host", "4", "--name", "Host"}));
    auto room = host.WaitForEvent("room", 60);
    ASSERT_TRUE(room.has_value()) << "the host never opened its room";
    for (std::size_t i = 1; i < names.size(); ++i) Start(args({"--join", (*room)["room_id"], "--name", names[i]}));
    std::vector<std::vector<nlohmann::json>> told(peers_.size());
    for (std::size_t k = 0; k < peers_.size(); ++k) {
        SCOPED_TRACE("peer " + std::to_string(k));
        int ends = 0;
        EXPECT_TRUE(peers_[k]->WaitFor([&](const nlohmann::json& j) { return j.value("event", "") == "match_end" && ++ends == 2; },
                                       560)
                        .has_value())
            << "the second match never ended; last line: " << peers_[k]->Last();
        EXPECT_EQ(peers_[k]->WaitExit(20), 0);
        for (const auto& j : peers_[k]->Lines()) {
            const std::string e = j.value("event", "");
            if (e == "match_scene" || e == "match_end" || e == "menu" || e == "player_left" || e == "panel" || e == "room")
                told[k].push_back(j);
        }
    }
    for (std::size_t k = 0; k < peers_.size(); ++k) {
        SCOPED_TRACE("peer " + std::to_string(k));
        // One room (the host tells it once), two matches in it, nobody through the menu.
        const std::size_t first = k == 0 ? 1 : 0;
        ASSERT_EQ(told[k].size(), first + 4) << nlohmann::json(told[k]).dump();
        for (std::size_t m = 0; m < 2; ++m) {
            const nlohmann::json& scene = told[k][first + 2 * m];
            const nlohmann::json& end = told[k][first + 2 * m + 1];
            EXPECT_EQ(scene["event"], "match_scene");
            EXPECT_EQ(scene["seats"], told[0][1 + 2 * m]["seats"]);
            EXPECT_EQ(scene["seats"], told[0][1]["seats"]) << "the same players in the same seats";
            EXPECT_EQ(end["event"], "match_end");
            EXPECT_EQ(end["winner"], told[0][2 + 2 * m]["winner"]);
        }
    }
    ExpectTheHostsTurns(2);
    // The second lobby began with every ready mark cleared.
    int lobbies = 0;
    bool cleared = false;
    for (const auto& j : host.Lines()) {
        const std::string e = j.value("event", "");
        if (e == "match_end") ++lobbies;
        if (e == "lobby" && lobbies == 1 && !cleared) {
            cleared = true;
            for (const auto& r : j["ready"]) EXPECT_FALSE(r.get<bool>()) << j.dump();
            EXPECT_EQ(j["names"], told[0][1]["seats"]) << "the lobby's slots are the seats";
        }
    }
    EXPECT_TRUE(cleared) << "the host never showed the lobby between the matches";
}

TEST_F(NetPeers, TwoProcessesReachTheMatchSceneWithTheSameSeats) {
    auto seats = PlayRoom(2);
    ASSERT_EQ(seats.size(), 2u);
    EXPECT_EQ(seats[0], seats[1]);
    EXPECT_EQ(seats[0][0], "Host") << "the host's player takes seat 0";
}

TEST_F(NetPeers, FourProcessesReachTheMatchSceneWithTheSameSeats) {
    auto seats = PlayRoom(4);
    ASSERT_EQ(seats.size(), 4u);
    for (const auto& s : seats) EXPECT_EQ(s, seats[0]);
    EXPECT_EQ(seats[0].size(), 4u);
    EXPECT_EQ(seats[0][0], "Host");
}

TEST_F(NetPeers, AJoinerWithAWrongRoomIdShowsTheInvalidRoomPanelAndStops) {
    // Server "0" at port 1 of this machine: nobody answers there.
    PeerProcess& lost = Start({"--join", "000001", "--bot", "--name", "Lost"});
    auto panel = lost.WaitForEvent("panel", 20);
    ASSERT_TRUE(panel.has_value());
    EXPECT_EQ((*panel)["name"], "Panel_InvalidRoomId");
    EXPECT_EQ(lost.WaitExit(10), 1);

    PeerProcess& typo = Start({"--join", "12345", "--name", "Typo"});
    auto typoPanel = typo.WaitForEvent("panel", 20);
    ASSERT_TRUE(typoPanel.has_value());
    EXPECT_EQ((*typoPanel)["name"], "Panel_InvalidRoomId");
}

TEST_F(NetPeers, AJoinerTooLateForTheMatchPrintsTheMatchStartedPanelAndStops) {
    ASSERT_EQ(PlayRoom(2).size(), 2u);
    const auto room = peers_.front()->WaitForEvent("room", 1);
    ASSERT_TRUE(room.has_value());
    PeerProcess& late = Start({"--join", (*room)["room_id"], "--bot", "--name", "Late"});
    auto panel = late.WaitForEvent("panel", 30);
    ASSERT_TRUE(panel.has_value());
    EXPECT_EQ((*panel)["name"], "Panel_MatchStarted");
    EXPECT_EQ(late.WaitExit(10), 1);
}

TEST_F(NetPeers, ABotWhoseNameIsTakenRenamesItselfAndTheRoomStillStarts) {
    PeerProcess& host = Start({"--host", "2", "--bot", "--name", "Twin"});
    auto room = host.WaitForEvent("room", 60);
    ASSERT_TRUE(room.has_value());
    PeerProcess& guest = Start({"--join", (*room)["room_id"].get<std::string>(), "--bot", "--name", "Twin"});
    auto scene = guest.WaitForEvent("match_scene", 60);
    ASSERT_TRUE(scene.has_value());
    const auto seats = (*scene)["seats"];
    ASSERT_EQ(seats.size(), 2u);
    EXPECT_EQ(seats[0], "Twin");
    EXPECT_NE(seats[1], "Twin") << "the host refuses a name already in the room";
}

TEST_F(NetPeers, AClientKilledInItsTurnGivesEveryOtherPeerThePlayerLeftLineAndExitZero) {
    ASSERT_TRUE(AtTheFirstTurn(4));
    // The client at seat 1 goes in its own turn, while its bot places, aims or strikes.
    auto second = peers_[0]->WaitFor([](const nlohmann::json& j) { return j.value("event", "") == "turn" && j["seat"] == 1; }, 60);
    ASSERT_TRUE(second.has_value()) << "the turn never reached seat 1";
    const auto seats = peers_[0]->WaitForEvent("match_scene", 0);
    ASSERT_TRUE(seats.has_value());
    const std::string leaver = (*seats)["seats"][1];
    const std::vector<std::string> names = PeerNames(4);
    const std::size_t gone = static_cast<std::size_t>(std::find(names.begin(), names.end(), leaver) - names.begin());
    ASSERT_LT(gone, names.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    peers_[gone]->Kill();
    for (std::size_t i = 0; i < peers_.size(); ++i) {
        if (i == gone) continue;
        SCOPED_TRACE("peer " + std::to_string(i));
        // Its seat waits for it first, in vain.
        auto waiting = peers_[i]->WaitForEvent("waiting", 20);
        ASSERT_TRUE(waiting.has_value());
        EXPECT_EQ((*waiting)["name"], leaver);
        EXPECT_EQ((*waiting)["seconds"], kHoldSeconds);
        EXPECT_TRUE(peers_[i]->WaitForEvent("player_left", 20).has_value());
        EXPECT_FALSE(peers_[i]->WaitForEvent("back", 0).has_value());
        EXPECT_EQ(peers_[i]->WaitExit(10), 0);
        EXPECT_FALSE(peers_[i]->WaitForEvent("panel", 0).has_value()) << "a departure is no error";
    }
}

TEST_F(NetPeers, TheHostKilledInTheMatchGivesEveryClientTheHostLeavingPanelAndExitZero) {
    ASSERT_TRUE(AtTheFirstTurn(4));
    peers_[0]->Kill();
    for (std::size_t i : {1u, 2u, 3u}) {
        SCOPED_TRACE("peer " + std::to_string(i));
        auto panel = peers_[i]->WaitForEvent("panel", 20);
        ASSERT_TRUE(panel.has_value());
        EXPECT_EQ((*panel)["name"], "Panel_HostLeaving");
        EXPECT_EQ(peers_[i]->WaitExit(10), 0);
    }
}

TEST_F(NetPeers, AKilledJoinersSeatIsPlayedByTheComputerToTheEndAndTheOthersAgreeOnEveryTurn) {
    auto seats = PlayRoom(4, {"--computer-for-left"});
    ASSERT_EQ(seats.size(), 4u);
    // The joiner at seat 1, whose turn follows the host's first run of strikes; the joiners take
    // their seats in the order they got in.
    const int goneSeat = 1;
    const std::vector<std::string> names = PeerNames(4);
    const std::size_t gone = static_cast<std::size_t>(
        std::find(names.begin(), names.end(), seats[0][goneSeat].get<std::string>()) - names.begin());
    ASSERT_LT(gone, names.size());
    ASSERT_GT(gone, 0u);
    // It goes as its own first turn comes up, frozen at once so that it strikes no more: the
    // computer plays that turn again, and the seat's turns from then on.
    ASSERT_TRUE(peers_[gone]->WaitFor([&](const nlohmann::json& j) { return j.value("event", "") == "turn" && j["seat"] == goneSeat; },
                                      120)
                    .has_value())
        << "the joiner's turn never came";
    peers_[gone]->Signal(SIGSTOP);
    peers_[gone]->Kill();
    std::vector<std::size_t> stayed;
    for (std::size_t k = 0; k < peers_.size(); ++k)
        if (k != gone) stayed.push_back(k);
    for (std::size_t k : stayed) {
        SCOPED_TRACE("peer " + std::to_string(k));
        auto computer = peers_[k]->WaitForEvent("computer", 60);
        ASSERT_TRUE(computer.has_value()) << "no computer line; the last line: " << peers_[k]->Last();
        EXPECT_EQ((*computer)["seat"], goneSeat);
        EXPECT_TRUE(peers_[k]->WaitForEvent("match_end", 400).has_value()) << "the last line: " << peers_[k]->Last();
        EXPECT_EQ(peers_[k]->WaitExit(20), 0);
    }
    if (HasFailure()) return;
    ExpectTheHostsTurns(1, stayed);
    // The computer played the seat: it had turns after it came, and the match went on to its end.
    int computerTurns = 0;
    bool came = false;
    for (const auto& j : peers_[0]->Lines()) {
        const std::string e = j.value("event", "");
        if (e == "computer") came = true;
        if (came && e == "turn" && j["seat"] == goneSeat) ++computerTurns;
    }
    EXPECT_GT(computerTurns, 0);
}

TEST_F(NetPeers, TwoBotProcessesPlayAWholeMatchAndAgreeOnEveryTurn) { PlayWholeMatch(2); }

// Every joiner drops its connection once in its own turn and joins again two seconds later
// (--rejoin-after 2): every other peer waits for it and sees it back, it tells it lost its
// connection, and the match still goes to its end with every peer telling the same turns.
class RejoiningPeers : public NetPeers, public ::testing::WithParamInterface<int> {};

TEST_P(RejoiningPeers, JoinersDroppedInTheirTurnsComeBackAndEveryPeerAgreesOnEveryTurn) {
    const int size = GetParam();
    PlayWholeMatch(size, {"--rejoin-after", "2"}, size - 1);
    if (HasFatalFailure()) return;
    const std::vector<std::string> names = PeerNames(size);
    int dropped = 0;
    for (std::size_t j = 1; j < peers_.size(); ++j) {
        // A joiner drops in its first own turn; a match won before its seat's turn came has none.
        bool hadATurn = false;
        const auto seats = peers_[0]->WaitForEvent("match_scene", 0);
        for (const auto& line : peers_[0]->Lines())
            if (line.value("event", "") == "turn" && (*seats)["seats"][line["seat"].get<int>()] == names[j]) hadATurn = true;
        auto lost = peers_[j]->WaitForEvent("panel", 0);
        EXPECT_EQ(lost.has_value(), hadATurn) << names[j];
        if (!lost) continue;
        ++dropped;
        EXPECT_EQ((*lost)["name"], "Panel_ConnectionLost");
        for (std::size_t i = 0; i < peers_.size(); ++i) {
            if (i == j) continue;
            SCOPED_TRACE(names[i] + " about " + names[j]);
            auto waited = peers_[i]->WaitFor([&](const nlohmann::json& l) { return l.value("event", "") == "waiting" && l["name"] == names[j]; }, 0);
            EXPECT_TRUE(waited.has_value());
            auto returned = peers_[i]->WaitFor([&](const nlohmann::json& l) { return l.value("event", "") == "back" && l["name"] == names[j]; }, 0);
            EXPECT_TRUE(returned.has_value());
        }
    }
    for (auto& p : peers_) EXPECT_FALSE(p->WaitForEvent("player_left", 0).has_value());
    if (dropped == 0) GTEST_SKIP() << "the host won before any joiner's turn came";
}

INSTANTIATE_TEST_SUITE_P(Seats, RejoiningPeers, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Seats"; });

TEST_F(NetPeers, FourBotProcessesPlayAWholeMatchAndAgreeOnEveryTurn) { PlayWholeMatch(4); }

TEST_F(NetPeers, TwoBotProcessesPlayTwoRoomsInARowThroughTheMenu) { PlayTwoRounds(2); }

TEST_F(NetPeers, FourBotProcessesPlayTwoRoomsInARowThroughTheMenu) { PlayTwoRounds(4); }
