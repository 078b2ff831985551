// The game players' match screens over loopback: the seats' names on every phone, the striking
// panel and queen mark at each turn, the foul notice's three seconds, who reads "You Won" at the
// end (by side, also after a departure), the player-left dialog, and the leave button. The
// referee's news is announced on the host as the real referee would, through its class events.
// News that does not come from the host's own player, or that names no seat, changes no screen.
// The score goes with each turn's news into every seat's name box; a forged or broken one is
// refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LobbyRig.h"
#include "model/HostingScreen.h"
#include "model/SoundPlayer.h"
#include "netplay/Game2PManeger.h"
#include "netplay/Game4Maneger.h"
#include "platform/core/QuitRequest.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "support/ClassEventTestAccess.h"
#include "support/NetworkedCounts.h"

using namespace lobbytest;

namespace {

// Counts the sounds a peer plays.
class RecordingSounds final : public SoundPlayer {
public:
    std::vector<std::string> played;
    void Awake() override { Register(app(), this); }
    void Play(const std::string& name, float) override { played.push_back(name); }
    void PlayTimer() override {}
    void StopTimer() override {}
};

// The persistent hosting screen as far as a game player reaches it: it keeps timed calls alive
// after the player has gone, and counts the adverts it was asked for.
class RecordingHostingScreen final : public HostingScreen {
public:
    int adverts = 0;
    void Awake() override { Register(app(), this); }
    void EasyMode() override {}
    void HardMode() override {}
    void PracticeMode() override {}
    void Host2Players() override {}
    void Host4Players() override {}
    void DisableUnloadingScreen() override {}
    void PlayeVideo() override {}
    void ShowAdvert() override { ++adverts; }
    std::string RoomId() const override { return {}; }
    void LobbySearchShow() override {}
    void LobbySearchClose() override {}
    void ActiveDialogePanel() override {}
};

template <class T>
T* Persistent(Peer& p, const char* name) {
    GameObject* o = p.app().CreateObject(name);
    p.app().DontDestroyOnLoad(o);
    return o->AddComponent<T>();
}

struct Match {
    Rig rig;
    std::vector<Peer*> peers;  // in seat order (connection numbers 0, 1, ...)
    std::vector<RecordingSounds*> sounds;

    explicit Match(int seats) {
        const char* names[] = {"Hostess", "Ann", "Bob", "Cid"};
        peers.push_back(&rig.Host(seats));
        for (int i = 1; i < seats; ++i) peers.push_back(&rig.Join(names[i]));
        for (Peer* p : peers) sounds.push_back(Persistent<RecordingSounds>(*p, "Sounds"));
        for (Peer* p : peers) p->Room()->ReadyPressed();
        EXPECT_TRUE(rig.Until([&] {
            for (Peer* p : peers)
                if (!p->Room() || !p->Room()->IsReady.Value()) return false;
            return true;
        }));
        peers[0]->Room()->StartPressed();
        // Every screen up: the players replaced, the match scene in, the takeover's delay over.
        EXPECT_TRUE(rig.Until(
            [&] {
                const char* scene = seats == 2 ? SceneNames::kTwoPlayers : SceneNames::kFourPlayers;
                for (Peer* p : peers)
                    if (p->app().Scenes().ActiveSceneName() != scene || !p->Game() || !p->Game()->gameUI ||
                        !p->Game()->gameUI->activeSelf())
                        return false;
                for (NetworkConnection* c : peers[0]->server().Connections())
                    if (!c->isReady) return false;
                return true;
            },
            3000));
    }
    GamePlayerCore& Game(int seat) { return *peers[static_cast<std::size_t>(seat)]->Game(); }
    NetRefereeEvents& Referee() {
        App& host = peers[0]->app();
        if (peers.size() == 4) return Game4Maneger::S(host);
        return Game2PManeger::S(host);
    }
    void Settle() { rig.Frames(40); }
    bool EveryScreen(const std::function<bool(GamePlayerCore&)>& shows) {
        return rig.Until([&] {
            for (Peer* p : peers)
                if (p->Game() && !shows(*p->Game())) return false;
            return true;
        });
    }
};

bool Shown(const Handle<GameObject>& o) { return o && o->activeSelf(); }

std::string ShownResult(GamePlayerCore& g) {
    if (!Shown(g.gameEndImage) || !Shown(g.dialogePanel)) return "none";
    return g.gameEndWinner->text;
}

Color TurnColor(GamePlayerCore& g, int panel) {
    return g.players[static_cast<std::size_t>(panel)]->GetComponentInChildren<UiImage>(true)->color;
}

bool QueenShown(GamePlayerCore& g, int panel) {
    Transform* q = g.players[static_cast<std::size_t>(panel)]->transform().Find(GameScreenCore::kQueenMarker);
    return q && q->gameObject().activeSelf();
}

// What a peer's screen shows, to tell that a refused or broken message changed nothing.
std::string Screen(GamePlayerCore& g) {
    std::string s = ShownResult(g) + (Shown(g.foulStrikeText) ? " foul" : "") + (Shown(g.playerLeftImage) ? " left" : "");
    for (int i = 0; i < static_cast<int>(g.players.size()); ++i)
        s += std::string(" ") + (TurnColor(g, i) == Color::Red() ? "R" : "w") + (QueenShown(g, i) ? "Q" : "");
    return s;
}

std::vector<std::string> ScoreLines(GamePlayerCore& g) {
    std::vector<std::string> lines;
    for (const auto& t : g.scoreTexts) lines.push_back(t->text);
    return lines;
}


// Each peer's turns as its screen reported them.
struct TurnRecorder {
    std::vector<std::vector<std::string>> turns;
    std::vector<std::string> ends;
    SubscriptionSet subs;
    explicit TurnRecorder(Match& m) : turns(m.peers.size()), ends(m.peers.size()) {
        for (std::size_t i = 0; i < m.peers.size(); ++i) {
            auto& screen = GamePlayerCore::S(m.peers[i]->app());
            subs += screen.onTurnShown.Subscribe([this, i](const GamePlayerCore::TurnShown& t) {
                turns[i].push_back(std::to_string(t.turn) + " seat " + std::to_string(t.seat) + (t.foul ? " foul" : "") +
                                   " queen " + std::to_string(static_cast<int>(t.queen)) + " " +
                                   std::to_string(t.white) + "-" + std::to_string(t.black));
            });
            subs += screen.onEndShown.Subscribe(
                [this, i](int winner, bool won) { ends[i] = std::to_string(winner) + (won ? " won" : " lost"); });
        }
    }
};

int Count(const std::vector<std::string>& v, const std::string& what) {
    return static_cast<int>(std::count(v.begin(), v.end(), what));
}

}  // namespace

TEST(GamePlayerMatch, TwoPlayersSeeTheSeatsInOrderAndTheSeatOfTheWinningSideWins) {
    Match m(2);
    for (int seat = 0; seat < 2; ++seat) {
        std::vector<std::string> lines;
        for (const auto& t : m.Game(seat).playerNameTexts) lines.push_back(t->text);
        // The player's own box says "You".
        std::vector<std::string> expected{"Hostess", "Ann"};
        expected[static_cast<std::size_t>(seat)] = GamePlayerCore::kYou;
        EXPECT_EQ(lines, expected) << "on seat " << seat << "'s phone";
        EXPECT_FALSE(Shown(m.Game(seat).dialogePanel));
    }
    ClassEventTestAccess::Raise(m.Referee().GameEnds, 1);
    ASSERT_TRUE(m.EveryScreen([](GamePlayerCore& g) { return ShownResult(g) != "none"; }));
    EXPECT_EQ(ShownResult(m.Game(0)), "You Lost");
    EXPECT_EQ(ShownResult(m.Game(1)), "You Won");
    for (int seat = 0; seat < 2; ++seat) EXPECT_EQ(Count(m.sounds[static_cast<std::size_t>(seat)]->played, "DialogButtons"), 1);
}

TEST(GamePlayerMatch, FourPlayersBothPartnersOfTheWinningSideWinAlsoAfterADeparture) {
    struct Case {
        int winner;
        int leaver;  // seat that leaves before the end, -1 for none
        std::vector<std::string> results;
    };
    const Case cases[] = {
        {0, -1, {"You Won", "You Lost", "You Won", "You Lost"}},
        {1, -1, {"You Lost", "You Won", "You Lost", "You Won"}},
        // The lists shrink with the departure; the sides stay.
        {0, 1, {"You Won", "", "You Won", "You Lost"}},
        {1, 2, {"You Lost", "You Won", "", "You Won"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("winner " + std::to_string(c.winner) + ", leaver " + std::to_string(c.leaver));
        Match m(4);
        if (c.leaver >= 0) {
            m.peers[static_cast<std::size_t>(c.leaver)]->manager()->StopClient();
            ASSERT_TRUE(m.rig.Until([&] { return m.peers[0]->manager()->GameList(4).size() == 3; }));
        }
        ClassEventTestAccess::Raise(m.Referee().GameEnds, c.winner);
        m.Settle();
        for (int seat = 0; seat < 4; ++seat) {
            if (seat == c.leaver) continue;
            EXPECT_EQ(ShownResult(m.Game(seat)), c.results[static_cast<std::size_t>(seat)]) << "seat " << seat;
        }
    }
}

TEST(GamePlayerMatch, ATurnMarksTheStrikingPanelOnlyAndAFoulNoticeLastsThreeSeconds) {
    Match m(2);
    // The client (connection 1) strikes with its queen waiting, after a foul.
    ClassEventTestAccess::Raise(m.Referee().OnDiskSpawnGamePlayer, 1, true, true);
    ASSERT_TRUE(m.EveryScreen([](GamePlayerCore& g) { return Shown(g.foulStrikeText); }));
    for (int seat = 0; seat < 2; ++seat) {
        GamePlayerCore& g = m.Game(seat);
        EXPECT_EQ(TurnColor(g, 1), Color::Red());
        EXPECT_TRUE(QueenShown(g, 1));
        EXPECT_EQ(TurnColor(g, 0), Color::White());
        EXPECT_FALSE(QueenShown(g, 0));
    }
    m.rig.Frames(static_cast<int>(2.5f / kFixedStep));
    EXPECT_TRUE(Shown(m.Game(0).foulStrikeText) && Shown(m.Game(1).foulStrikeText)) << "gone before three seconds";
    m.rig.Frames(static_cast<int>(1.0f / kFixedStep));
    EXPECT_FALSE(Shown(m.Game(0).foulStrikeText) || Shown(m.Game(1).foulStrikeText)) << "still up after three seconds";

    // The next turn goes to the host, clean: the marks move with it.
    ClassEventTestAccess::Raise(m.Referee().OnDiskSpawnGamePlayer, 0, false, false);
    ASSERT_TRUE(m.EveryScreen([](GamePlayerCore& g) { return TurnColor(g, 0) == Color::Red(); }));
    for (int seat = 0; seat < 2; ++seat) EXPECT_EQ(Screen(m.Game(seat)), "none R w");
}

TEST(GamePlayerMatch, APlayerLeavingShowsItsDialogUnlessTheEndIsUpAndLeavingRestartsTheClock) {
    Match m(2);
    Peer& client = *m.peers[1];
    // The host's end dialog is up when the client's departure is announced; the client has none.
    ClassEventTestAccess::Raise(m.Referee().GameEnds, 0);
    ASSERT_TRUE(m.EveryScreen([](GamePlayerCore& g) { return ShownResult(g) != "none"; }));
    auto& hostSounds = m.sounds[0]->played;
    const int before = Count(hostSounds, "DialogButtons");
    ClassEventTestAccess::Raise(m.Referee().OnGamePlayerLeft);
    EXPECT_EQ(Count(hostSounds, "DialogButtons"), before + 1);
    EXPECT_FALSE(Shown(m.Game(0).playerLeftImage)) << "the end dialog stays";
    EXPECT_EQ(ShownResult(m.Game(0)), "You Won");

    // On the client the player-left dialog comes up over a frozen match, and its button leaves.
    auto* screen = Persistent<RecordingHostingScreen>(client, "HostingScreen");
    m.Game(1).gameEndImage->SetActive(false);
    m.Game(1).dialogePanel->SetActive(false);
    client.app().time.timeScale = 0;
    ClassEventTestAccess::Raise(Game2PManeger::S(client.app()).OnGamePlayerLeft);
    ASSERT_TRUE(Shown(m.Game(1).playerLeftImage));
    ASSERT_TRUE(Shown(m.Game(1).dialogePanel));
    Button* yes = m.Game(1).playerLeftImage->GetComponentInChildren<Button>(true);
    ASSERT_NE(yes, nullptr);
    yes->Press();
    EXPECT_EQ(client.app().time.timeScale, 1.0f);
    // The player goes with the client; the advert still comes, a second later.
    ASSERT_TRUE(m.rig.Until([&] { return client.Game() == nullptr && !client.client().active(); }));
    m.rig.Frames(static_cast<int>(1.2f / kFixedStep));
    EXPECT_EQ(screen->adverts, 1);
}

TEST(GamePlayerMatch, NewsFromAClientOrNamingNoSeatIsRefusedAndChangesNoScreen) {
    Match m(2);
    Peer& host = *m.peers[0];
    const std::string untouched = Screen(m.Game(0));
    ASSERT_EQ(untouched, "none w w");
    // A client declares itself the winner and its own turn, on its own player.
    m.Game(1).CmdOnGameEnds(1);
    m.Game(1).CmdAdjustNonPlayerDisplay(1, true, true);
    m.Settle();
    EXPECT_TRUE(host.app().LogSink().Contains("CmdOnGameEnds refused"));
    EXPECT_TRUE(host.app().LogSink().Contains("CmdAdjustNonPlayerDisplay refused"));
    // The host's own news naming no seat or side, and broken values reaching a peer directly.
    ClassEventTestAccess::Raise(m.Referee().OnDiskSpawnGamePlayer, 7, true, true);
    ClassEventTestAccess::Raise(m.Referee().OnDiskSpawnGamePlayer, -1, true, true);
    ClassEventTestAccess::Raise(m.Referee().GameEnds, 2);
    ClassEventTestAccess::Raise(m.Referee().GameEnds, -5);
    m.Game(0).RpcAdjustNonPlayerDisplay(1 << 30, true, true);
    m.Game(0).RpcOnGameEnds(99);
    m.Settle();
    EXPECT_TRUE(m.peers[1]->app().LogSink().Contains("Refused RPC RpcOnGameEnds"));
    for (int seat = 0; seat < 2; ++seat) EXPECT_EQ(Screen(m.Game(seat)), untouched) << "seat " << seat;
    // Both peers are still in the match and still take the host's real news.
    ASSERT_TRUE(m.peers[1]->client().connected());
    ClassEventTestAccess::Raise(m.Referee().GameEnds, 1);
    ASSERT_TRUE(m.EveryScreen([](GamePlayerCore& g) { return ShownResult(g) != "none"; }));
    EXPECT_EQ(ShownResult(m.Game(0)), "You Lost");
    EXPECT_EQ(ShownResult(m.Game(1)), "You Won");
}

TEST(GamePlayerMatch, TwoPlayersAfterTheClientLeftTheHostStillReadsItsSide) {
    Match m(2);
    m.peers[1]->manager()->StopClient();
    ASSERT_TRUE(m.rig.Until([&] { return m.peers[0]->manager()->GameList(2).size() == 1; }));
    ClassEventTestAccess::Raise(m.Referee().GameEnds, 1);
    m.Settle();
    EXPECT_EQ(ShownResult(m.Game(0)), "You Lost");
}

TEST(GamePlayerMatch, TheScreenPublishesTheChatButtonOnceItIsUp) {
    Rig rig;
    Peer& host = rig.Host(2);
    std::vector<std::vector<int>> published;
    auto sub = GamePlayerCore::S(host.app()).onEnableGamePlayer.Subscribe(
        [&](int w, int x, int y) { published.push_back({w, x, y}); });
    Peer& ann = rig.Join("Ann");
    for (Peer* p : {&host, &ann}) p->Room()->ReadyPressed();
    ASSERT_TRUE(rig.Until([&] { return host.Room() && ann.Room() && host.Room()->IsReady.Value() && ann.Room()->IsReady.Value(); }));
    host.Room()->StartPressed();
    ASSERT_TRUE(rig.Until([&] { return host.Game() != nullptr; }));
    EXPECT_TRUE(published.empty()) << "not before the screen is up";
    ASSERT_TRUE(rig.Until([&] { return !published.empty(); }, 3000));
    ASSERT_EQ(published.size(), 1u);
    RectTransform* chat = host.Game()->chatButton.Get();
    ASSERT_NE(chat, nullptr);
    // A rectangle on the screen, to the right of and below the top-left corner.
    EXPECT_GT(published[0][0], 0);
    EXPECT_GT(published[0][1], 0);
    EXPECT_GT(published[0][2], 0);
    EXPECT_TRUE(host.Game()->gameUI->activeSelf());
}

TEST(GamePlayerMatch, TheScoreGoesWithEachTurnIntoEverySeatsNameBoxOnEveryPhone) {
    Match m(4);
    TurnRecorder seen(m);
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_EQ(ScoreLines(m.Game(seat)), std::vector<std::string>(4, "0 of 9, queen on board")) << "seat " << seat;
    struct Step {
        int turn;
        MatchState counts;
        int strikes;  // the seat about to strike
        bool foul;
        std::vector<std::string> boxes;
        std::string reported;
    };
    const Step steps[] = {
        {1, NetworkedCounts(0, 0, QueenState::OnBoard), 0, false, std::vector<std::string>(4, "0 of 9, queen on board"),
         "1 seat 0 queen 0 0-0"},
        // Seat 0 pocketed the queen and keeps the turn to cover it: both boxes of its side say so.
        {2, NetworkedCounts(0, 0, QueenState::Waiting), 0, false,
         {"0 of 9, queen to cover", "0 of 9", "0 of 9, queen to cover", "0 of 9"},
         "2 seat 0 queen 1 0-0"},
        // Covered with a white; black's last strike cost it a piece below zero: the boxes show none,
        // the turn reports the count the referee keeps.
        {3, NetworkedCounts(1, -1, QueenState::Covered), 1, true,
         {"1 of 9, queen covered", "0 of 9", "1 of 9, queen covered", "0 of 9"},
         "3 seat 1 foul queen 2 1--1"},
        {4, NetworkedCounts(4, 2, QueenState::Covered), 2, false,
         {"4 of 9, queen covered", "2 of 9", "4 of 9, queen covered", "2 of 9"},
         "4 seat 2 queen 2 4-2"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("turn " + std::to_string(step.turn));
        ClassEventTestAccess::Raise(m.Referee().ScoreChanged, step.turn, step.counts);
        ClassEventTestAccess::Raise(m.Referee().OnDiskSpawnGamePlayer, step.strikes, step.counts.redInHole, step.foul);
        ASSERT_TRUE(m.EveryScreen([&](GamePlayerCore& g) { return TurnColor(g, step.strikes) == Color::Red(); }));
        m.Settle();
        for (int seat = 0; seat < 4; ++seat) {
            EXPECT_EQ(ScoreLines(m.Game(seat)), step.boxes) << "on seat " << seat << "'s phone";
            EXPECT_EQ(QueenShown(m.Game(seat), step.strikes), step.counts.redInHole);
        }
    }
    // The end brings the final counts before its dialog.
    ClassEventTestAccess::Raise(m.Referee().ScoreChanged, 4, NetworkedCounts(9, 2, QueenState::Covered));
    ClassEventTestAccess::Raise(m.Referee().GameEnds, 0);
    ASSERT_TRUE(m.EveryScreen([](GamePlayerCore& g) { return ShownResult(g) != "none"; }));
    for (int seat = 0; seat < 4; ++seat) {
        const auto i = static_cast<std::size_t>(seat);
        EXPECT_EQ(ScoreLines(m.Game(seat))[0], "9 of 9, queen covered");
        ASSERT_EQ(seen.turns[i].size(), 4u) << "seat " << seat;
        for (std::size_t t = 0; t < 4; ++t) EXPECT_EQ(seen.turns[i][t], steps[t].reported) << "seat " << seat;
        EXPECT_EQ(seen.ends[i], seat % 2 == 0 ? "0 won" : "0 lost");
    }
    // The end card counts from each phone's own side, naming the other side.
    const char* endLines[] = {"You 9 - 2 Ann and Cid", "You 2 - 9 Hostess and Bob"};
    for (int seat = 0; seat < 4; ++seat) {
        Text* line = m.Game(seat).gameEndScore.Get();
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->gameObject().activeSelf()) << "seat " << seat;
        EXPECT_EQ(line->text, endLines[seat % 2]) << "seat " << seat;
    }
}

TEST(GamePlayerMatch, PlayAgainCountsOnlyOnceTheMatchHasEndedAndTheRoomWaitsForEveryChoice) {
    Match m(2);
    Peer& host = *m.peers[0];
    // Asked during the match, by both players: refused, nobody marked, the match goes on.
    m.Game(0).CmdPlayAgain();
    m.Game(1).CmdPlayAgain();
    m.Settle();
    EXPECT_TRUE(host.app().LogSink().Contains("CmdPlayAgain refused"));
    for (int seat = 0; seat < 2; ++seat) EXPECT_FALSE(m.Game(seat).playAgain.Value()) << "seat " << seat;
    EXPECT_EQ(host.app().Scenes().ActiveSceneName(), SceneNames::kTwoPlayers);

    ClassEventTestAccess::Raise(m.Referee().GameEnds, 0);
    ASSERT_TRUE(m.EveryScreen([](GamePlayerCore& g) { return ShownResult(g) != "none"; }));
    const auto line = [](GamePlayerCore& g) { return g.playAgainText->text; };
    EXPECT_EQ(line(m.Game(0)), "Waiting for Ann to choose");
    // After the end one choice counts and every screen follows it; the room waits for the other.
    Button* again = m.Game(1).playAgainButton.Get();
    ASSERT_TRUE(again && again->IsInteractable());
    again->Press();
    ASSERT_TRUE(m.rig.Until([&] { return line(m.Game(0)) == "Ann will play again"; })) << line(m.Game(0));
    EXPECT_EQ(line(m.Game(1)), "Waiting for Hostess to choose");
    EXPECT_FALSE(again->IsInteractable()) << "a choice made is offered again";
    m.Settle();
    EXPECT_EQ(host.app().Scenes().ActiveSceneName(), SceneNames::kTwoPlayers) << "the room went with a choice missing";
}

TEST(GamePlayerMatch, AScoreFromAClientOrOutOfRangeIsRefusedAndChangesNoScreen) {
    Match m(2);
    Peer& host = *m.peers[0];
    TurnRecorder seen(m);
    const auto q = [](QueenState s) { return static_cast<std::int32_t>(s); };
    // A client claims the whole board for white on its own player.
    m.Game(1).CmdShowScore(1, 9, 9, q(QueenState::Covered));
    m.Settle();
    EXPECT_TRUE(host.app().LogSink().Contains("CmdShowScore refused"));
    // Broken values from the host's own player, and reaching a peer directly.
    struct Bad {
        std::int32_t turn, white, black, queen;
    };
    const Bad bad[] = {
        {0, 1, 1, 0},          {-3, 1, 1, 0},         {1, 10, 0, 0}, {1, 0, 1 << 30, 0},
        {1, -101, 0, 0},       {1, 0, 0, 3},          {1, 0, 0, -1},
    };
    for (const Bad& b : bad) {
        m.Game(0).CmdShowScore(b.turn, b.white, b.black, b.queen);
        m.Game(0).RpcShowScore(b.turn, b.white, b.black, b.queen);
    }
    m.Settle();
    // The host's next turn comes without a score of its own: the boxes keep the opening one.
    ClassEventTestAccess::Raise(m.Referee().OnDiskSpawnGamePlayer, 1, false, false);
    ASSERT_TRUE(m.EveryScreen([](GamePlayerCore& g) { return TurnColor(g, 1) == Color::Red(); }));
    for (int seat = 0; seat < 2; ++seat) {
        EXPECT_EQ(ScoreLines(m.Game(seat)), std::vector<std::string>(2, "0 of 9, queen on board")) << "seat " << seat;
        EXPECT_EQ(seen.turns[static_cast<std::size_t>(seat)], std::vector<std::string>{"1 seat 1 queen 0 0-0"});
    }
    // The host's real score still gets through, to both phones.
    ClassEventTestAccess::Raise(m.Referee().ScoreChanged, 2, NetworkedCounts(2, 3, QueenState::OnBoard));
    ClassEventTestAccess::Raise(m.Referee().OnDiskSpawnGamePlayer, 0, false, false);
    ASSERT_TRUE(m.EveryScreen([](GamePlayerCore& g) { return TurnColor(g, 0) == Color::Red(); }));
    m.Settle();
    for (int seat = 0; seat < 2; ++seat)
        EXPECT_EQ(ScoreLines(m.Game(seat)), (std::vector<std::string>{"2 of 9, queen on board", "3 of 9, queen on board"}));
}

// The referee's news of each strike, told on every phone in the same words from its own seat:
// the host relays what the strike did with the score, and each screen's notice says it.
TEST(GamePlayerMatch, EveryPhoneTellsEachStrikeInTheSameWordsFromItsOwnSeat) {
    Match m(4);
    TurnRecorder seen(m);
    std::vector<std::vector<std::string>> notices(4);
    SubscriptionSet subs;
    for (std::size_t i = 0; i < 4; ++i)
        subs += GamePlayerCore::S(m.peers[i]->app()).onTurnShown.Subscribe(
            [&notices, i](const GamePlayerCore::TurnShown& t) { notices[i].push_back(t.notice); });
    NetRefereeEvents& referee = m.Referee();
    struct Step {
        const char* what;
        std::function<void()> strike;  // the referee's news while the strike ran
        MatchState counts;
        int next;
        bool foul;
        std::vector<std::string> notices;  // on seats 0 to 3
    };
    const Step steps[] = {
        {"the first turn", [] {}, NetworkedCounts(0, 0, QueenState::OnBoard), 0, false,
         {"Your turn", "Hostess's turn", "Your partner Hostess's turn", "Hostess's turn"}},
        {"two whites pocketed",
         [&] {
             ClassEventTestAccess::Raise(referee.PiecePocketed, 12);
             ClassEventTestAccess::Raise(referee.PiecePocketed, 14);
         },
         NetworkedCounts(2, 0, QueenState::OnBoard), 0, false,
         {"You pocketed 2 white\nYour turn again", "Hostess pocketed 2 white\nHostess's turn again",
          "Your partner Hostess pocketed 2 white\nYour partner Hostess's turn again",
          "Hostess pocketed 2 white\nHostess's turn again"}},
        {"a foul puts a white back",
         [&] {
             ClassEventTestAccess::Raise(referee.PiecePocketed, 15);
             ClassEventTestAccess::Raise(referee.PiecePutBack, 15);
         },
         NetworkedCounts(2, 0, QueenState::OnBoard), 1, true,
         {"Your foul! 1 white back on the board\nAnn's turn", "Foul by Hostess! 1 white back on the board\nYour turn",
          "Foul by your partner Hostess! 1 white back on the board\nAnn's turn",
          "Foul by Hostess! 1 white back on the board\nYour partner Ann's turn"}},
        {"time up", [&] { ClassEventTestAccess::Raise(referee.TurnTimedOut, 1); }, NetworkedCounts(2, 0, QueenState::OnBoard), 2,
         false,
         {"Time up for Ann!\nYour partner Bob's turn", "Your time is up!\nBob's turn", "Time up for Ann!\nYour turn",
          "Time up for your partner Ann!\nBob's turn"}},
    };
    int turn = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.strike();
        ClassEventTestAccess::Raise(referee.ScoreChanged, ++turn, step.counts);
        ClassEventTestAccess::Raise(referee.OnDiskSpawnGamePlayer, step.next, step.counts.redInHole, step.foul);
        ASSERT_TRUE(m.EveryScreen([&](GamePlayerCore& g) { return TurnColor(g, step.next) == Color::Red(); }));
        m.Settle();
        for (std::size_t seat = 0; seat < 4; ++seat) {
            GamePlayerCore& g = m.Game(static_cast<int>(seat));
            ASSERT_EQ(notices[seat].size(), static_cast<std::size_t>(turn)) << "seat " << seat;
            EXPECT_EQ(notices[seat].back(), step.notices[seat]) << "on seat " << seat << "'s phone";
            // The same card the single-player screen shows.
            EXPECT_TRUE(Shown(g.noticePanel)) << "seat " << seat;
            EXPECT_EQ(g.noticeText->text, step.notices[seat]) << "seat " << seat;
        }
    }
    // A client cannot forge the news: its strike report is refused and the next notice tells none.
    m.Game(1).CmdStrikeNews(9, 0, 0, 0, 0, 0, false);
    m.Settle();
    ClassEventTestAccess::Raise(referee.ScoreChanged, ++turn, NetworkedCounts(2, 0, QueenState::OnBoard));
    ClassEventTestAccess::Raise(referee.OnDiskSpawnGamePlayer, 3, false, false);
    ASSERT_TRUE(m.EveryScreen([](GamePlayerCore& g) { return TurnColor(g, 3) == Color::Red(); }));
    m.Settle();
    EXPECT_EQ(m.Game(0).noticeText->text, "Cid's turn");
    EXPECT_EQ(m.Game(3).noticeText->text, "Your turn");
}

// Each screen's own box says "You"; in four seats the boxes carry their side, and the partner's
// box says so.
TEST(GamePlayerMatch, FourPlayersSeeThemselvesTheirPartnerAndTheSides) {
    Match m(4);
    const std::vector<std::string> names{"Hostess", "Ann", "Bob", "Cid"};
    for (int seat = 0; seat < 4; ++seat) {
        GamePlayerCore& g = m.Game(seat);
        ASSERT_EQ(g.sideTags.size(), 4u);
        for (int box = 0; box < 4; ++box) {
            const auto b = static_cast<std::size_t>(box);
            EXPECT_EQ(g.playerNameTexts[b]->text, box == seat ? GamePlayerCore::kYou : names[b])
                << "box " << box << " on seat " << seat << "'s phone";
            const char* tag = box != seat && box % 2 == seat % 2 ? GamePlayerCore::kPartnerTag
                              : box % 2 == 0                     ? GamePlayerCore::kWhiteTag
                                                                 : GamePlayerCore::kBlackTag;
            EXPECT_EQ(g.sideTags[b]->text, tag) << "box " << box << " on seat " << seat << "'s phone";
        }
    }
}

// A player who leaves is named on every other phone, whether the news that it left comes before
// or after its player has gone.
TEST(GamePlayerMatch, ThePlayerLeftDialogNamesWhoLeft) {
    Match m(4);
    m.peers[2]->manager()->StopClient();
    ASSERT_TRUE(m.rig.Until([&] {
        for (int seat : {0, 1, 3})
            if (m.peers[static_cast<std::size_t>(seat)]->manager()->GameList(4).size() != 3) return false;
        return true;
    }));
    for (int seat : {0, 1, 3}) ClassEventTestAccess::Raise(Game4Maneger::S(m.peers[static_cast<std::size_t>(seat)]->app()).OnGamePlayerLeft);
    for (int seat : {0, 1, 3}) {
        ASSERT_TRUE(Shown(m.Game(seat).playerLeftImage)) << "seat " << seat;
        EXPECT_EQ(m.Game(seat).playerLeftText->text, "Bob left the match") << "seat " << seat;
    }
}

// LEAVE MATCH and the window's close ask first; STAY and Escape take the question back; Escape
// opens the settings of the local screen only, and once the match is over the window closes freely.
TEST(GamePlayerMatch, LeavingMidMatchAsksFirstAndEscapeOpensTheSettings) {
    Match m(2);
    Peer& client = *m.peers[1];
    GamePlayerCore& g = m.Game(1);
    Transform* area = &g.panelSafeArea->transform();
    GameObject& settings = area->Find("Panel_Settings")->gameObject();
    GameObject& question = area->Find("Panel_LeaveQuestion")->gameObject();
    auto press = [&](const char* path) {
        Transform* t = area->Find(path);
        ASSERT_NE(t, nullptr) << path;
        t->gameObject().GetComponent<Button>()->Press();
    };
    std::vector<bool> dialogs;
    SubscriptionSet heard;
    heard += GamePlayerCore::S(client.app()).onDialogShown.Subscribe([&](bool up) { dialogs.push_back(up); });
    auto back = [&] {
        Input::Of(client.app()).PressBack();
        m.rig.Frames(2);
    };
    back();
    EXPECT_TRUE(settings.activeSelf()) << "Escape opens the settings";
    EXPECT_EQ(client.app().time.timeScale, 1.0f) << "the match does not wait online";
    press("Panel_Settings/Card/Face/BTN_Leave");
    EXPECT_TRUE(question.activeSelf());
    EXPECT_FALSE(settings.activeSelf());
    EXPECT_EQ(question.transform().Find("Card/Face/Text_Detail")->gameObject().GetComponent<Text>()->text,
              "It ends for everyone.");
    // The controls beside the dialog refuse presses meanwhile, the chat among them.
    EXPECT_FALSE(g.settingsButton->interactable);
    EXPECT_EQ(dialogs, (std::vector<bool>{true}));
    back();
    EXPECT_FALSE(question.activeSelf()) << "Escape answers STAY";
    EXPECT_TRUE(client.Game() != nullptr && client.client().active());

    // The window's close asks on the screen the player sees, and STAY keeps the game open.
    EXPECT_TRUE(QuitRequest::Of(client.app()).AskBeforeClosing());
    EXPECT_TRUE(question.activeSelf());
    press("Panel_LeaveQuestion/Card/Face/BTN_Stay");
    EXPECT_FALSE(question.activeSelf());
    EXPECT_FALSE(QuitRequest::Of(client.app()).Requested());
    EXPECT_TRUE(g.settingsButton->interactable);

    // Over: nothing to ask.
    ClassEventTestAccess::Raise(m.Referee().GameEnds, 0);
    ASSERT_TRUE(m.EveryScreen([](GamePlayerCore& s) { return ShownResult(s) != "none"; }));
    EXPECT_FALSE(QuitRequest::Of(client.app()).AskBeforeClosing());
    EXPECT_FALSE(question.activeSelf());
    EXPECT_FALSE(g.settingsButton->interactable);
    EXPECT_EQ(dialogs, (std::vector<bool>{true, false, true, false, true}));
}

// Leaving on the window's close leaves the match, then closes the game.
TEST(GamePlayerMatch, LeavingOnTheWindowsCloseLeavesThenQuits) {
    Match m(2);
    Peer& client = *m.peers[1];
    Persistent<RecordingHostingScreen>(client, "HostingScreen");
    ASSERT_TRUE(QuitRequest::Of(client.app()).AskBeforeClosing());
    Transform* leave = m.Game(1).panelSafeArea->transform().Find("Panel_LeaveQuestion/Card/Face/BTN_LeaveMatch");
    ASSERT_NE(leave, nullptr);
    leave->gameObject().GetComponent<Button>()->Press();
    EXPECT_TRUE(QuitRequest::Of(client.app()).Requested());
    ASSERT_TRUE(m.rig.Until([&] { return client.Game() == nullptr && !client.client().active(); }));
}
