// Coming back after a dropped connection, in one process: a host and one or three joiners, each a
// full game App set up as a networked peer is, joined over TCP on 127.0.0.1, every seat played by
// the networked bot. One joiner's connection drops (closed without a word) in its own turn, in
// another's turn, or just after another's strike; the others wait for it, it joins the same room
// again and takes its seat back, and the match is played to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/NetPeer.h"
#include "app/PeerComeback.h"
#include "app/PeerWatch.h"
#include "match/WaitingLine.h"
#include "model/HostingScreen.h"
#include "netplay/ChatManager.h"
#include "netplay/GamePlayerCore.h"
#include "netplay/NetworkManegerLobby.h"
#include "netplay/RejoinTicket.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkManager.h"
#include "platform/net/NetworkServer.h"
#include "platform/ui/Text.h"
#include "scenes/GameContent.h"
#include "shot/DiskMove.h"
#include "PeerViews.h"
#include "support/ClassEventTestAccess.h"
#include "support/LastWarnings.h"
#include "support/TestApp.h"

namespace {

// How far the returning peer's piece may stand from the host's copy.
constexpr float kPlaceTolerance = 0.01f;
// The host's wait for a dropped player in these tests, game seconds (the game's own is 60).
constexpr double kHoldSeconds = 20;
// Game seconds a whole match may take, and without a new turn.
constexpr float kLongestMatch = 1500.0f;
constexpr float kStuckSeconds = 75.0f;
// The host's App draws from 23 and joiner i from 23 + i, so Bot2 gets 25. The strangers who turn
// up later use 91 and 92, clear of that range.
constexpr std::uint64_t kSeed = 23;

// One phone: an App entered into the room as `carrom --headless --bot` does, and what its screen
// has shown.
class Phone {
public:
    // Enters the room first and only then subscribes to the match screen's events, so from here on
    // the lists below fill while frames are stepped. The command line is kept because a comeback
    // enters the room with it a second time.
    Phone(const CommandLine& cmd, std::uint64_t seed) : cmd_(cmd), t_(seed) {
        GameContent::RegisterAll(app());
        watch = NetPeer::Enter(app(), cmd, nullptr);
        auto& screen = GamePlayerCore::S(app());
        // A turn goes into `turns` only when its number is higher than the last one there, while
        // `lastTurn` takes every showing. A returner whose list ends at turn 7 and is shown turn 7
        // again keeps one entry for it, which lets the lists of two phones be compared whole at
        // the end.
        news_ += screen.onTurnShown.Subscribe([this](const GamePlayerCore::TurnShown& turn) {
            if (turn.turn > (turns.empty() ? 0 : turns.back().first)) turns.emplace_back(turn.turn, turn.seat);
            lastTurn = turn;
        });
        news_ += screen.onWaitingShown.Subscribe([this](const std::string& name, int) { waited.push_back(name); });
        news_ += screen.onBackShown.Subscribe([this](const std::string& name) { back.push_back(name); });
        news_ += screen.onPlayerLeftShown.Subscribe([this] { leftShown = true; });
    }
    // The handlers write into this object's lists, so they are dropped before the host is stopped
    // and cannot run during the shutdown.
    ~Phone() {
        news_.Clear();
        if (NetworkManager* m = NetworkManager::Singleton(app())) m->StopHost();
    }
    App& app() { return t_.app(); }
    const CommandLine& cmd() const { return cmd_; }

    GamePlayerCore* Local() { return peerview::LocalGamePlayer(app()); }
    int Seat() { return peerview::Seat(app()); }
    NetRefereeCore* Referee() { return peerview::Referee(app()); }
    // False as well when this phone has no local player or no waiting line, so a false answer
    // alone does not prove that a match is going on.
    bool WaitingShown() {
        GamePlayerCore* p = Local();
        WaitingLine* line = p ? p->waitingLine.Get() : nullptr;
        return line && line->gameObject().ActiveInHierarchy();
    }
    // Gives the line's text whether or not the line is showing, and an empty string when there is
    // none. Ask WaitingShown() first when visibility matters.
    std::string WaitingText() {
        GamePlayerCore* p = Local();
        WaitingLine* line = p ? p->waitingLine.Get() : nullptr;
        return line && line->text ? line->text->text : std::string();
    }
    // Reads the end image of the local player, so a phone without one never counts as ended.
    // PlayToTheEnd() therefore has to pass over unseated phones itself.
    bool Ended() {
        GamePlayerCore* p = Local();
        GameObject* end = p ? p->gameEndImage.Get() : nullptr;
        return end && end->ActiveInHierarchy();
    }
    // A striker that has been struck: a strike is under way on this phone.
    bool StrikeUnderWay() {
        // Destroyed strikers are passed over, so one left from an earlier strike does not count as
        // a strike under way.
        for (DiskMove* d : app().FindObjectsOfType<DiskMove>())
            if (!d->gameObject().Destroyed() && d->alreadyHit) return true;
        return false;
    }

    // Set by NetPeer::Enter and not deleted here. The tests raise its `comingBack` before they
    // drop the connection and lower it once the player is back.
    PeerWatch* watch = nullptr;
    // Each turn's number and seat as first shown; the latest turn shown (again, for a returner).
    std::vector<std::pair<int, int>> turns;
    // Holds nothing meaningful until a first turn has been shown; UntilTurn() checks that `turns`
    // is not empty before it hands this to a predicate.
    GamePlayerCore::TurnShown lastTurn;
    std::vector<std::string> waited, back;
    bool leftShown = false;

private:
    CommandLine cmd_;
    // Stands between `cmd_` and `news_` on purpose of order: members are destroyed in reverse, so
    // the subscriptions go before the App whose events they hang on.
    TestApp t_;
    SubscriptionSet news_;
};

// The values index the name table in Name(), so a new moment needs its text there at the same
// position.
enum class Moment { OwnTurn, OthersTurn, AfterAStrike };

// `seats` counts the host too: 4 means one host and three joiners.
struct Case {
    int seats;
    Moment moment;
};

// Builds the readable suffix of each test's name: Case{4, Moment::OthersTurn} becomes
// "4SeatsInAnothersTurn". gtest wants these unique and made of letters, digits and underscores
// only.
std::string Name(const ::testing::TestParamInfo<Case>& info) {
    const char* moments[] = {"InItsOwnTurn", "InAnothersTurn", "AfterAnothersStrike"};
    return std::to_string(info.param.seats) + "Seats" + moments[static_cast<int>(info.param.moment)];
}

// Owns the phones of one room and steps them together on a single thread, so between two calls of
// StepAll() their state can be read and compared freely. Open() must come first: it fills `phones`
// and sets the address that Join() uses.
class Rig {
public:
    // Takes the phones down from the back, so joiners and strangers go before the host at index 0.
    // Left to itself, the vector would promise no such order.
    ~Rig() {
        while (!phones.empty()) phones.pop_back();
    }
    Phone& Host() { return *phones[0]; }

    // One fixed step for each phone in turn. The 1 ms sleep in every 25th round gives the sockets
    // and the host plugin's thread wall-clock time, as the loop otherwise runs much faster than
    // the game does.
    void StepAll() {
        for (auto& p : phones) p->app().Frame(kFixedStep);
        if (++frames_ % 25 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The limit is counted in steps of kFixedStep, not read from a game clock, so it still runs
    // out while a waiting match stands at time scale 0. The condition is tested before each step,
    // and one that is never true turns the call into a plain wait.
    bool Until(const std::function<bool()>& done, float gameSeconds) {
        for (int i = 0; i < int(gameSeconds / kFixedStep); ++i) {
            if (done()) return true;
            StepAll();
        }
        // The last step may have brought the condition about, so it is asked once more.
        return done();
    }

    // Only builds the phone: the caller puts it into `phones`, and until then StepAll() does not
    // step it.
    std::unique_ptr<Phone> Join(const std::string& name, std::uint64_t seed) {
        CommandLine join;
        join.join = address;
        join.bot = true;
        join.name = name;
        return std::make_unique<Phone>(join, seed);
    }

    // The room opened and its match begun, every phone seated.
    bool Open(int seats, double holdSeconds) {
        CommandLine host;
        host.host = seats;
        host.bot = true;
        host.name = "Host";
        phones.push_back(std::make_unique<Phone>(host, kSeed));
        NetworkManager* manager = nullptr;
        // The host plugin opens the room on its own thread: wall-clock time for it.
        for (int i = 0; i < 3000 && !(manager && manager->server().active() && manager->server().Port() != 0); ++i) {
            StepAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            manager = NetworkManager::Singleton(Host().app());
        }
        if (!manager || !manager->server().active()) return false;
        // Set before the first joiner is created, so the shorter hold is in force for any drop
        // that follows.
        manager->server().timeouts.rejoin = holdSeconds;
        address = "127.0.0.1:" + std::to_string(manager->server().Port());
        for (int i = 1; i < seats; ++i) phones.push_back(Join("Bot" + std::to_string(i), kSeed + std::uint64_t(i)));
        // The referee on the host marks the match as begun, but the joiners learn their seats over
        // the network a little later, hence the separate wait for each phone.
        if (!Until([&] { return Host().Referee() != nullptr; }, 60)) return false;
        for (auto& p : phones)
            if (!Until([&] { return p->Seat() >= 0; }, 10)) return false;
        return true;
    }

    // Steps until `phone`'s screen shows a turn that `pick` likes, not later than `seconds`.
    bool UntilTurn(Phone& phone, const std::function<bool(const GamePlayerCore::TurnShown&)>& pick, float seconds) {
        // Remembers the turn already on the screen, so only a newer one counts. Called during turn
        // 3, it waits for turn 4 or later even if turn 3 would please `pick`; the caller thus gets
        // a turn from its beginning.
        const int seen = phone.turns.empty() ? 0 : phone.turns.back().first;
        return Until([&] { return !phone.turns.empty() && phone.turns.back().first > seen && pick(phone.lastTurn); },
                     seconds);
    }

    // The returning phone joins the same room again once it is back on its menu.
    bool Rejoin(Phone& phone) {
        // The room is entered from the menu, so the phone must have left the dropped match first.
        // True means only that the entry was started; callers still wait for the connection or for
        // the host to show the return.
        if (!Until([&] { return PeerWatch::OnMainMenu(phone.app()); }, 20)) return false;
        phone.watch->comingBack = true;
        return NetPeer::EnterRoom(phone.app(), phone.cmd());
    }

    // Plays to the end; false when the match stalled.
    bool PlayToTheEnd() {
        // Unscaled time runs on while the match is paused, so a match left standing at time scale
        // 0 is reported as stalled after 75 s instead of using up the whole step limit.
        float lastTurnAt = Host().app().time.unscaledTime;
        std::size_t turns = Host().turns.size();
        for (int i = 0; i < int(kLongestMatch / kFixedStep); ++i) {
            bool all = true;
            // Phones never seated (strangers turned away) have no match to end.
            for (auto& p : phones) all = all && (p->Seat() < 0 || p->Ended());
            if (all) return true;
            // Any new turn on the host's screen starts the stall time again.
            if (Host().turns.size() != turns) {
                turns = Host().turns.size();
                lastTurnAt = Host().app().time.unscaledTime;
            }
            if (Host().app().time.unscaledTime - lastTurnAt > kStuckSeconds) return false;
            StepAll();
        }
        return false;
    }

    // Names can repeat among the pieces, so each piece is measured against the nearest host piece
    // of its name. That looks only from the phone's side: a piece missing on the phone would go
    // unnoticed there, and the size comparison catches it.
    void ExpectSameBoard(Phone& phone, const std::string& when) {
        const auto host = peerview::PiecePlaces(Host().app());
        const auto mine = peerview::PiecePlaces(phone.app());
        EXPECT_EQ(mine.size(), host.size()) << when;
        for (const auto& [name, place] : mine) EXPECT_LT(peerview::Nearest(host, name, place), kPlaceTolerance) << when << ": " << name;
    }

    // Prints the last 25 warnings of each phone. With COMEBACK_LOG set in the environment the
    // whole logs follow, each line led by the phone's index.
    void PrintWarnings() {
        for (std::size_t k = 0; k < phones.size(); ++k) PrintLastWarnings(k, phones[k]->app().LogSink(), 25);
        if (std::getenv("COMEBACK_LOG"))
            for (std::size_t k = 0; k < phones.size(); ++k)
                for (const LogLine& l : phones[k]->app().LogSink().Lines()) std::printf("%zu: %s\n", k, l.text.c_str());
    }

    // Index 0 is the host and index i the joiner "Bot" + i. Strangers are appended behind them, so
    // the indices of the seated phones stay as they were.
    std::vector<std::unique_ptr<Phone>> phones;
    std::string address;

private:
    long frames_ = 0;
};

class ComingBack : public ::testing::TestWithParam<Case> {
protected:
    // Runs before `rig` is destroyed, while the phones' logs can still be read.
    void TearDown() override {
        if (HasFailure()) rig.PrintWarnings();
    }
    Rig rig;
};

// Phone 1 is the one that drops. The steps build on each other: drop, check that the others stand
// still, rejoin, check that the same turn goes on, then compare the board at the next turn and the
// whole list of turns at the end.
TEST_P(ComingBack, TheDroppedPlayerTakesBackItsSeatAndTheMatchGoesOnAlikeOnEveryPeer) {
    const Case c = GetParam();
    ASSERT_TRUE(rig.Open(c.seats, kHoldSeconds)) << "the match never started";
    Phone& gone = *rig.phones[1];
    const int seat = gone.Seat();
    ASSERT_TRUE(RejoinTicket::Of(gone.app()).For(rig.address)) << "the joiner was given no way back";
    EXPECT_FALSE(RejoinTicket::Of(rig.Host().app()).For("local")) << "the host needs none";

    // The moment of the drop.
    switch (c.moment) {
        case Moment::OwnTurn:
            ASSERT_TRUE(rig.UntilTurn(gone, [&](const auto& t) { return t.seat == seat; }, 600));
            break;
        case Moment::OthersTurn:
            // The turn number above 1 keeps the drop out of the opening turn, so at least one turn
            // has been played before it.
            ASSERT_TRUE(rig.UntilTurn(gone, [&](const auto& t) { return t.seat != seat && t.turn > 1; }, 600));
            break;
        case Moment::AfterAStrike:
            ASSERT_TRUE(rig.UntilTurn(gone, [&](const auto& t) { return t.seat != seat && t.turn > 1; }, 600));
            // The striking phone knows first.
            ASSERT_TRUE(rig.Until([&] {
                for (auto& p : rig.phones)
                    if (p->StrikeUnderWay()) return true;
                return false;
            }, 60)) << "the other seat never struck";
            break;
    }
    // The host's count at the drop. It has to be the same after the comeback, which shows that no
    // turn was handed on while the seat was empty.
    const int turnsBefore = static_cast<int>(rig.Host().turns.size());
    gone.watch->comingBack = true;
    gone.app().Service<NetworkClient>().Drop();

    // Everyone else waits, the match standing still.
    for (std::size_t k = 0; k < rig.phones.size(); ++k) {
        if (k == 1) continue;
        Phone& p = *rig.phones[k];
        ASSERT_TRUE(rig.Until([&] { return p.WaitingShown(); }, 15)) << "phone " << k << " never waited";
        // A search from position 0 that finds its text at 0 is a "starts with" test; the seconds
        // behind the bracket change and are checked separately below.
        EXPECT_EQ(p.WaitingText().rfind("Waiting for Bot1 to come back (", 0), 0u) << p.WaitingText();
    }
    // Runs 2.5 s with nothing to wait for. Of the 20 s hold about 17.5 s are then left, which the
    // line is expected to show as 18.
    rig.Until([] { return false; }, 2.5f);
    for (std::size_t k = 0; k < rig.phones.size(); ++k)
        if (k != 1) EXPECT_EQ(rig.phones[k]->app().time.timeScale, 0.0f) << "phone " << k << " went on";
    EXPECT_NE(rig.phones[0]->WaitingText().find("(18 s)"), std::string::npos) << rig.phones[0]->WaitingText();

    // It comes back; the time from its new connection to its first frame of play.
    ASSERT_TRUE(rig.Rejoin(gone));
    NetworkClient& client = gone.app().Service<NetworkClient>();
    ASSERT_TRUE(rig.Until([&] { return client.connected(); }, 15)) << "it never reconnected";
    const auto connectedAt = std::chrono::steady_clock::now();
    int frames = 0;
    // The condition counts its own calls, and Until() makes one before each step, so a phone
    // already playing at the first check reports 1 frame. The increment is never 0 here, so
    // Playing() is asked each time.
    ASSERT_TRUE(rig.Until([&] { return ++frames && PeerComeback::Playing(gone.app()); }, 15)) << "it never played again";
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - connectedAt).count();
    std::printf("[ figures  ] %d seats: back in play %.0f ms (%d frames) after reconnecting\n", c.seats, ms, frames);
    gone.watch->comingBack = false;
    // One more second lets the news of the return reach each phone before the states are compared.
    rig.Until([] { return false; }, 1);
    EXPECT_EQ(gone.app().time.timeScale, 1.0f) << "the returning phone's match stands still";
    EXPECT_EQ(gone.Seat(), seat);
    EXPECT_EQ(gone.lastTurn.turn, rig.Host().turns.back().first) << "its screen shows the turn under way";
    for (std::size_t k = 0; k < rig.phones.size(); ++k) {
        if (k == 1) continue;
        ASSERT_TRUE(rig.Until([&] { return !rig.phones[k]->WaitingShown(); }, 5)) << "phone " << k << " still waits";
        // Comparing the whole list also catches a second announcement of the same drop, which a
        // search for the name would let through.
        EXPECT_EQ(rig.phones[k]->waited, std::vector<std::string>{"Bot1"}) << "phone " << k;
        EXPECT_EQ(rig.phones[k]->back, std::vector<std::string>{"Bot1"}) << "phone " << k;
    }
    EXPECT_EQ(static_cast<int>(rig.Host().turns.size()), turnsBefore) << "a turn began while the seat waited";
    // Its chat reaches the room again.
    std::vector<std::string> heard;
    // `heard` is declared before the subscription whose handler writes to it, so it is destroyed
    // after it.
    Subscription chat = ChatManager::S(rig.Host().app()).onMsgRecv.Subscribe(
        [&](const std::string& name, const std::string& line) { heard.push_back(name + ": " + line); });
    // Raises the event of the send box itself, so the line takes the way a typed one would. The
    // name in front comes from what the host received, which shows that the room knows the new
    // connection as Bot1.
    ClassEventTestAccess::Raise(HostingScreen::S(gone.app()).onMsgSend, std::string("back again"));
    EXPECT_TRUE(rig.Until([&] { return !heard.empty(); }, 5)) << "its chat line never reached the host";
    if (!heard.empty()) EXPECT_EQ(heard.front(), "Bot1: back again");

    // At the next turn the returning board is the host's.
    const int next = rig.Host().turns.back().first + 1;
    ASSERT_TRUE(rig.Until([&] { return gone.lastTurn.turn >= next && rig.Host().lastTurn.turn >= next; }, 120));
    rig.ExpectSameBoard(gone, "turn " + std::to_string(next));

    ASSERT_TRUE(rig.PlayToTheEnd()) << "the match did not go on to its end";
    std::printf("[ figures  ] %d seats: dropped at turn %d, %zu turns, %.0f game s\n", c.seats, turnsBefore,
                rig.Host().turns.size(), rig.Host().app().time.unscaledTime);
    // Holds for the returner too: its list lives outside the match scene, and the match stood
    // still while it was away, so it has missed no turn.
    for (std::size_t k = 1; k < rig.phones.size(); ++k)
        EXPECT_EQ(rig.phones[k]->turns, rig.Host().turns) << "phone " << k << "'s turns";
    EXPECT_FALSE(rig.Host().app().LogSink().Contains("the turn passes")) << "a turn passed unplayed";
}

// Each of the three moments with two seats and with four, where more than one phone has to wait.
INSTANTIATE_TEST_SUITE_P(Drops, ComingBack,
                         ::testing::Values(Case{2, Moment::OwnTurn}, Case{2, Moment::OthersTurn},
                                           Case{2, Moment::AfterAStrike}, Case{4, Moment::OwnTurn},
                                           Case{4, Moment::OthersTurn}, Case{4, Moment::AfterAStrike}),
                         Name);

}  // namespace

namespace {

// Looks through the whole tree below the plugin controller; a panel that is not found counts as
// not shown.
bool PanelShown(Phone& phone, const char* panel) {
    GameObject* o = PeerWatch::FindDeep(phone.app().FindWithTag("PluginController"), panel);
    return o && o->ActiveInHierarchy();
}

// A 2-seat match whose joiner has just dropped in another's turn, every other phone waiting.
class AWaitingSeat : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.Open(2, Hold())) << "the match never started";
        Phone& gone = *rig.phones[1];
        // The predicate runs on the joiner's own screen, so the joiner has seen the turn begin
        // before its connection goes.
        ASSERT_TRUE(rig.UntilTurn(gone, [](const auto& t) { return t.seat == 0 && t.turn > 1; }, 600));
        gone.watch->comingBack = true;
        gone.app().Service<NetworkClient>().Drop();
        ASSERT_TRUE(rig.Until([&] { return rig.Host().WaitingShown(); }, 15)) << "the host never waited";
    }
    void TearDown() override {
        if (HasFailure()) rig.PrintWarnings();
    }
    // Asked from SetUp(), not from a constructor, so a derived fixture's override takes effect.
    virtual double Hold() const { return kHoldSeconds; }
    Rig rig;
};

// Both refusals and the real player's return have to fit into the 20 s for which the seat is held,
// as the match goes on waiting throughout.
TEST_F(AWaitingSeat, AStrangerWithTheSameNameButNotTheSeatsTokenIsRefusedAndThePlayerStillComesBack) {
    // No token at all: a plain join of a running match.
    rig.phones.push_back(rig.Join("Bot1", 91));
    // The phone is held by a unique_ptr, so this pointer stays good when the next push_back moves
    // the vector's storage.
    Phone* plain = rig.phones.back().get();
    ASSERT_TRUE(rig.Until([&] { return PanelShown(*plain, "Panel_MatchStarted"); }, 15)) << "the stranger got in";
    EXPECT_EQ(plain->Seat(), -1);
    // A token of its own making, under the seat's name.
    rig.phones.push_back(rig.Join("Bot1", 92));
    Phone* forged = rig.phones.back().get();
    // Put in place before the new phone's first step. It names the right room and player and has
    // the length of a real token, so only the token's value is wrong.
    RejoinTicket::Of(forged->app()).Keep(rig.address, "Bot1", "00112233445566778899aabbccddeeff");
    ASSERT_TRUE(rig.Until([&] { return PanelShown(*forged, "Panel_MatchStarted"); }, 15)) << "the forger got in";
    EXPECT_EQ(forged->Seat(), -1);
    EXPECT_TRUE(rig.Host().app().LogSink().Contains("without that seat's rejoin token"));
    EXPECT_FALSE(RejoinTicket::Of(forged->app()).For(rig.address)) << "a refused ticket is forgotten";
    // Nobody's token reached a log.
    const std::string token = RejoinTicket::Of(rig.phones[1]->app()).token();
    // Makes sure there is a real token to look for; a search for an empty one would say nothing
    // about the logs.
    ASSERT_EQ(token.size(), 32u);
    for (auto& p : rig.phones) EXPECT_FALSE(p->app().LogSink().Contains(token));
    EXPECT_TRUE(rig.Host().WaitingShown()) << "the seat still waits";
    EXPECT_EQ(rig.Host().back, std::vector<std::string>{});

    Phone& gone = *rig.phones[1];
    ASSERT_TRUE(rig.Rejoin(gone));
    ASSERT_TRUE(rig.Until([&] { return !rig.Host().back.empty(); }, 15)) << "the player never came back";
    gone.watch->comingBack = false;
    // The two strangers have seat -1 and are passed over, so the match can end without them.
    ASSERT_TRUE(rig.PlayToTheEnd()) << "the match did not go on to its end";
    EXPECT_EQ(gone.turns, rig.Host().turns);
    EXPECT_TRUE(plain->turns.empty() && forged->turns.empty()) << "a stranger saw the match";
}

class ASeatWaitingInVain : public AWaitingSeat {
protected:
    // Short enough to run out within the test, while the bounds below still tell it from the 20 s
    // used elsewhere.
    double Hold() const override { return 5; }
};

TEST_F(ASeatWaitingInVain, ShowsThePlayerLeftDialogOnceItsTimeRunsOutAndTakesNobodyAfter) {
    // Taken once the host already shows its waiting line, so slightly less than the full 5 s may
    // remain; the lower bound of 4.5 s allows for that.
    const float heldAt = rig.Host().app().time.unscaledTime;
    ASSERT_TRUE(rig.Until([&] { return rig.Host().leftShown; }, 15)) << "the player-left dialog never came";
    const float waited = rig.Host().app().time.unscaledTime - heldAt;
    EXPECT_GT(waited, 4.5f);
    EXPECT_LT(waited, 6.0f);
    EXPECT_FALSE(rig.Host().WaitingShown());
    EXPECT_EQ(rig.Host().Local()->playerLeftText->text, "Bot1 left the match");
    EXPECT_EQ(rig.Host().back, std::vector<std::string>{});
    // Too late: the room's match takes nobody now, its own player neither.
    Phone& gone = *rig.phones[1];
    ASSERT_TRUE(rig.Until([&] { return PeerWatch::OnMainMenu(gone.app()); }, 20));
    EXPECT_TRUE(PanelShown(gone, "Panel_ConnectionLost"));
    // Enters directly instead of through Rig::Rejoin(), as the menu has been waited for above and
    // `comingBack` is still set from SetUp().
    ASSERT_TRUE(NetPeer::EnterRoom(gone.app(), gone.cmd()));
    EXPECT_TRUE(rig.Until([&] { return PanelShown(gone, "Panel_MatchStarted"); }, 15));
    EXPECT_EQ(gone.Seat(), -1);
}

}  // namespace

namespace {

// Two of four seats drop between the same two steps and return one after the other. The first
// return must shorten the waiting text without starting the match.
TEST(TwoSeatsWaiting, TheMatchStandsStillUntilTheLastOfThemIsBack) {
    Rig rig;
    ASSERT_TRUE(rig.Open(4, kHoldSeconds)) << "the match never started";
    Phone& ann = *rig.phones[1];
    Phone& bob = *rig.phones[2];
    ASSERT_TRUE(rig.UntilTurn(rig.Host(), [](const auto& t) { return t.seat == 0 && t.turn > 1; }, 600));
    for (Phone* p : {&ann, &bob}) {
        p->watch->comingBack = true;
        p->app().Service<NetworkClient>().Drop();
    }
    Phone& host = rig.Host();
    // The host announces each missing player by itself, so two entries mean that both drops were
    // noticed, and only then does the line name both.
    ASSERT_TRUE(rig.Until([&] { return host.waited.size() == 2; }, 15)) << "the host did not wait for both";
    EXPECT_EQ(host.WaitingText().rfind("Waiting for Bot1 and Bot2 to come back (", 0), 0u) << host.WaitingText();
    const int turns = static_cast<int>(host.turns.size());

    ASSERT_TRUE(rig.Rejoin(ann));
    ASSERT_TRUE(rig.Until([&] { return host.back.size() == 1; }, 15)) << "Bot1 never came back";
    EXPECT_EQ(host.back, std::vector<std::string>{"Bot1"});
    // Three seconds in which a match wrongly resumed after the first return would show itself, by
    // its time scale or by a new turn.
    rig.Until([] { return false; }, 3);
    EXPECT_TRUE(host.WaitingShown()) << "Bot2's seat still waits";
    EXPECT_EQ(host.WaitingText().rfind("Waiting for Bot2 to come back (", 0), 0u) << host.WaitingText();
    // Bot1 is back in the room but has to stand still with the host until Bot2 has returned as
    // well.
    for (Phone* p : {&host, &ann}) EXPECT_EQ(p->app().time.timeScale, 0.0f) << "the match went on without Bot2";
    EXPECT_EQ(static_cast<int>(host.turns.size()), turns);

    // Bot2's hold has been running since the common drop, so Bot1's return and the 3 s above come
    // out of the same 20 s.
    ASSERT_TRUE(rig.Rejoin(bob));
    ASSERT_TRUE(rig.Until([&] { return host.back.size() == 2 && !host.WaitingShown(); }, 15)) << "Bot2 never came back";
    ann.watch->comingBack = bob.watch->comingBack = false;
    ASSERT_TRUE(rig.PlayToTheEnd()) << "the match did not go on to its end";
    for (std::size_t k = 1; k < rig.phones.size(); ++k) EXPECT_EQ(rig.phones[k]->turns, host.turns) << "phone " << k;
}

}  // namespace
