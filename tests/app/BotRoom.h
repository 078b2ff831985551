#pragma once
// Whole networked matches in one process: a host and one or three joiners, each a full game App
// set up as a networked peer is (the real lobby scene and menu, the bot entering the room through
// the same code, joining by HOST:PORT over 127.0.0.1), every seat played by the networked bot
// through the real touch controls. The peers, what each match screen showed, and the stepping,
// opening and playing of the room, for the fixtures that play such matches.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/NetBot.h"
#include "app/NetPeer.h"
#include "app/PeerWatch.h"
#include "match/GameScreenCore.h"
#include "model/MatchModel.h"
#include "netplay/Game2PManeger.h"
#include "netplay/Game4Maneger.h"
#include "netplay/GamePlayerCore.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/NetworkServer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "scenes/GameContent.h"
#include "scenes/NetplayTemplates.h"
#include "shot/DiskMove.h"
#include "shot/Pieces.h"
#include "shot/Reda.h"
#include "PeerViews.h"
#include "support/LastWarnings.h"
#include "support/TestApp.h"

namespace botroom {

// How far a peer's piece may stand from the host's copy once a strike is over.
inline constexpr float kPlaceTolerance = 0.01f;
// Game seconds without a new turn after which the match is stuck (a turn lasts at most 45 s,
// a strike's end and its fallback come within 11 s).
inline constexpr float kStuckSeconds = 75.0f;
// The host's App draws from this seed, each joiner's from the next ones.
inline constexpr std::uint64_t kSeed = 11;
// Game seconds a whole match may take.
inline constexpr float kLongestMatch = 1500.0f;

// What a peer's match screen shows of the turn: the red panel, the queen marks, the foul notice.
struct Shown {
    int red = -1;
    std::vector<int> queens;
    bool foul = false;
    bool operator==(const Shown&) const = default;
    std::string Text() const {
        std::string s = "turn " + std::to_string(red);
        for (int q : queens) s += " queen" + std::to_string(q);
        if (foul) s += " foul";
        return s;
    }
};

class BotPeer {
public:
    BotPeer(const CommandLine& cmd, std::uint64_t seed) : t_(seed) {
        GameContent::RegisterAll(app());
        watch = NetPeer::Enter(app(), cmd, nullptr);
    }
    ~BotPeer() {
        if (NetworkManager* m = NetworkManager::Singleton(app())) m->StopHost();
    }
    App& app() { return t_.app(); }

    GamePlayerCore* LocalPlayer() { return peerview::LocalGamePlayer(app()); }
    int Seat() { return peerview::Seat(app()); }
    NetRefereeCore* Referee() { return peerview::Referee(app()); }
    int Strikes() {
        NetBot* bot = app().FindObjectOfType<NetBot>();
        return bot ? bot->strikes() : 0;
    }

    std::multimap<std::string, Vec3> Places() { return peerview::PiecePlaces(app()); }
    // This peer's one hand with a striker under it that has not been struck: the turn has arrived.
    bool HoldsFreshTurn() {
        int hands = 0;
        Transform* hand = nullptr;
        for (NetworkIdentity* id : app().FindObjectsOfType<NetworkIdentity>())
            if (id->gameObject().name == NetplayTemplates::kPlayerHand && !id->gameObject().Destroyed()) {
                ++hands;
                hand = &id->transform();
            }
        if (hands != 1) return false;
        for (DiskMove* d : app().FindObjectsOfType<DiskMove>())
            if (!d->gameObject().Destroyed() && d->transform().parent() == hand && !d->alreadyHit) return true;
        return false;
    }

    Shown ReadScreen() {
        Shown s;
        GamePlayerCore* p = LocalPlayer();
        if (!p) return s;
        for (std::size_t i = 0; i < p->players.size(); ++i) {
            GameObject* panel = p->players[i].Get();
            if (!panel) continue;
            UiImage* marker = panel->GetComponentInChildren<UiImage>(true);
            if (marker && marker->color == Color::Red()) s.red = int(i);
            Transform* queen = panel->transform().Find(GameScreenCore::kQueenMarker);
            if (queen && queen->gameObject().activeSelf()) s.queens.push_back(int(i));
        }
        GameObject* foul = p->foulStrikeText.Get();
        s.foul = foul && foul->activeSelf();
        return s;
    }
    // Appends what the screen shows when it changed.
    void WatchScreen() {
        Shown now = ReadScreen();
        if (now.red < 0) return;  // no turn marked yet
        if (shown.empty() || !(shown.back() == now)) shown.push_back(now);
    }
    std::string EndText() {
        GamePlayerCore* p = LocalPlayer();
        Text* t = p ? p->gameEndWinner.Get() : nullptr;
        GameObject* image = p ? p->gameEndImage.Get() : nullptr;
        return t && image && image->ActiveInHierarchy() ? t->text : std::string();
    }

    PeerWatch* watch = nullptr;
    std::vector<Shown> shown;

private:
    TestApp t_;
};

// The room and its match, for a fixture on `Base` (a gtest fixture class).
template <class Base>
class BotRoom : public Base {
protected:
    void TearDown() override {
        // A failed match tells what each peer logged last, which is where its fault shows.
        if (::testing::Test::HasFailure())
            for (std::size_t k = 0; k < peers.size(); ++k) PrintLastWarnings(k, peers[k]->app().LogSink(), 30);
        while (!peers.empty()) peers.pop_back();
    }
    BotPeer& Host() { return *peers[0]; }

    // One frame of every peer; now and then a pause so the sockets and the host plugin's thread
    // get their turn (every frame while `patient`).
    void StepAll(bool patient = false) {
        for (auto& p : peers) {
            p->app().Frame(kFixedStep);
            p->WatchScreen();
        }
        if (patient || ++frames_ % 25 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool Until(const std::function<bool()>& done, float gameSeconds, bool patient = false) {
        for (int i = 0; i < int(gameSeconds / kFixedStep); ++i) {
            if (done()) return true;
            StepAll(patient);
        }
        return done();
    }

    // With `computerForLeft`, the host's bot answers a player-left dialog with the computer.
    void Open(int seats, bool computerForLeft = false) {
        CommandLine host;
        host.host = seats;
        host.bot = true;
        host.name = "Host";
        host.computerForLeft = computerForLeft;
        peers.push_back(std::make_unique<BotPeer>(host, kSeed));
        ASSERT_NE(Host().watch, nullptr);
        // The host plugin opens the room on its own thread: this wait gives it wall-clock time.
        NetworkManager* manager = nullptr;
        Until([&] {
            manager = NetworkManager::Singleton(Host().app());
            return manager && manager->server().active() && manager->server().Port() != 0;
        }, 50, true);
        ASSERT_TRUE(manager && manager->server().active()) << "the host never opened its room";
        const std::string address = "127.0.0.1:" + std::to_string(manager->server().Port());
        for (int i = 1; i < seats; ++i) {
            CommandLine join;
            join.join = address;
            join.bot = true;
            join.name = "Bot" + std::to_string(i);
            peers.push_back(std::make_unique<BotPeer>(join, kSeed + std::uint64_t(i)));
            ASSERT_NE(peers.back()->watch, nullptr);
        }
        ASSERT_TRUE(Until([&] { return Host().Referee() != nullptr; }, 60, true)) << "the match never started";
        for (std::size_t k = 0; k < peers.size(); ++k)
            ASSERT_TRUE(Until([&] { return peers[k]->Seat() >= 0; }, 10, true)) << "peer " << k << " never seated";
    }

    // Every peer holds the host's pieces, by name, where the host has them.
    void ExpectSameBoard(int turn) {
        const auto host = Host().Places();
        for (std::size_t k = 1; k < peers.size(); ++k) {
            const auto mine = peers[k]->Places();
            EXPECT_EQ(mine.size(), host.size()) << "turn " << turn << " peer " << k;
            for (const auto& [name, place] : mine) {
                const float nearest = peerview::Nearest(host, name, place);
                EXPECT_LT(nearest, kPlaceTolerance) << "turn " << turn << " peer " << k << " " << name << " at "
                                                    << place.x << ", " << place.y << ", " << place.z;
            }
        }
    }

    // Plays the match to its end, checking the boards at every turn change; returns the turns.
    int PlayToTheEnd() {
        int turns = 0;
        GameObject* disk = nullptr;
        float lastTurnAt = Host().app().time.time;
        for (int i = 0; i < int(kLongestMatch / kFixedStep); ++i) {
            NetRefereeCore* referee = Host().Referee();
            if (referee && referee->State().winner != Winner::kNone) break;
            GameObject* now = referee ? referee->CurrentDisk() : nullptr;
            if (now && now != disk) {
                disk = now;
                ++turns;
                lastTurnAt = Host().app().time.time;
                const bool arrived = Until([&] {
                    for (auto& p : peers)
                        if (!p->HoldsFreshTurn()) return false;
                    return true;
                }, 10);
                EXPECT_TRUE(arrived) << "turn " << turns << " never reached every peer";
                if (!arrived) return turns;
                ExpectSameBoard(turns);
                if (::testing::Test::HasFailure()) return turns;
            }
            if (Host().app().time.time - lastTurnAt > kStuckSeconds) {
                ADD_FAILURE() << "no new turn for " << kStuckSeconds << " game seconds after turn " << turns;
                return turns;
            }
            StepAll();
        }
        return turns;
    }

    std::vector<std::unique_ptr<BotPeer>> peers;

private:
    long frames_ = 0;
};

}  // namespace botroom
