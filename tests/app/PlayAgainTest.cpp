// PLAY AGAIN on the end card of an online match: whole game Apps in one process (RoomApps.h), two
// or four of them. When every player still in the room chose it, the room goes back to its lobby
// with the same room ID, players, names, seats and chat, every ready mark cleared, and plays its
// next match; a player who went to the menu instead leaves a free seat that a newcomer takes; the
// host going to the menu ends the room as it always has.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "RoomApps.h"
#include "hosting/ChatWindow.h"
#include "hosting/PluginController.h"
#include "model/HostingPanels.h"
#include "netplay/ChatManager.h"
#include "netplay/PlayAgainLine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace {

using namespace roomapps;

constexpr ButtonAt kPlayAgain{"BTN_PlayAgain"};

class PlayAgain : public RoomApps, public ::testing::WithParamInterface<int> {
public:
    int Seats() const { return GetParam(); }

    void EndTheMatch(int winner) {
        Host().Referee()->GameEnd(winner);
        ASSERT_TRUE(Until([&] { return Every([](Player& p) { return p.EndShown(); }); }, 10))
            << "the end never reached every screen" << Describe();
    }
    static GameObject* EndCard(Player& p) { return p.Game() ? p.Game()->gameEndImage.Get() : nullptr; }
    static std::string WaitingLine(Player& p) {
        Text* line = p.Game() ? p.Game()->playAgainText.Get() : nullptr;
        return line ? line->text : "(no line)";
    }
    // What the card of the player named `own` reads while, of the players `seats` (seat order),
    // `undecided` have not chosen.
    static std::string Waiting(const std::vector<std::string>& seats, const std::vector<std::string>& undecided,
                               const std::string& own) {
        std::vector<std::string> waiting, chose;
        bool ownChose = true;
        for (const std::string& n : seats) {
            const bool open = std::find(undecided.begin(), undecided.end(), n) != undecided.end();
            if (n == own)
                ownChose = !open;
            else
                (open ? waiting : chose).push_back(n);
        }
        return PlayAgainLine::Text(waiting, chose, ownChose);
    }
    static std::string NameOf(Player& p) { return p.Game() ? p.Game()->displayName.Value() : ""; }

    // Each of `who` in the lobby scene again, its own room player shown with `slots` filled in.
    bool BackInTheLobby(const std::vector<Player*>& who, int filled) {
        return Until([&] {
            for (Player* p : who) {
                if (p->app().Scenes().Loading() || p->app().Scenes().ActiveSceneName() != SceneNames::kLobby) return false;
                RoomPlayerCore* r = p->Room();
                if (!r) return false;
                int named = 0;
                for (const auto& slot : r->DisplayedSlots())
                    if (slot.name != RoomPlayerCore::kWaiting && slot.name != RoomPlayerCore::kLoading) ++named;
                if (named != filled) return false;
            }
            return true;
        }, 20);
    }
    // Whether the bots play their lobby (get ready, the host starts); they play their turns anyway.
    void BotsInTheLobby(bool play) {
        for (auto& p : players) {
            if (play) p->watch->bot.emplace();
            else p->watch->bot.reset();
        }
    }
    static ChatWindow* Chat(Player& p) { return PluginController::pluginControllerInstance(p.app())->chatWindow.Get(); }
};

TEST_P(PlayAgain, EveryoneChoosesItAndTheSameRoomPlaysItsNextMatchToTheEnd) {
    Open(Seats());
    if (HasFatalFailure()) return;
    const std::vector<std::string> seats = Host().Manager()->SeatNames();
    ASSERT_EQ(seats.size(), std::size_t(Seats()));

    // A line of chat during the match, which every peer keeps.
    Player& talker = *players[1];
    ASSERT_NE(Chat(talker), nullptr);
    Chat(talker)->inputField->SetText("good game");
    Chat(talker)->Send();
    const auto said = [](Player& p) {
        for (const std::string& line : Chat(p)->History())
            if (line.ends_with(": good game")) return true;
        return false;
    };
    ASSERT_TRUE(Until([&] { return Every(said); }, 10)) << "the chat line never reached every peer";
    std::vector<std::deque<std::string>> chats;
    for (auto& p : players) chats.push_back(Chat(*p)->History());

    // Nobody gets ready by itself in the lobby to come: its ready marks are looked at first.
    BotsInTheLobby(false);
    EndTheMatch(0);
    if (HasFatalFailure()) return;
    for (auto& p : players) {
        SCOPED_TRACE(NameOf(*p));
        EXPECT_TRUE(Showing(EndCard(*p), kPlayAgain)) << "the end card has no PLAY AGAIN";
        EXPECT_TRUE(Showing(EndCard(*p), kDialogYes)) << "the end card has no BACK TO MENU";
        EXPECT_EQ(WaitingLine(*p), Waiting(seats, seats, NameOf(*p)));
    }

    // All but the last choose it: they wait for the last, who reads that the others will play.
    Player& last = *players.back();
    const std::string lastName = NameOf(last);
    PressOnEvery(Others(players.size() - 1), EndCard, kPlayAgain, "PLAY AGAIN");
    if (HasFatalFailure()) return;
    const std::string othersPlay = Waiting(seats, {lastName}, lastName);
    EXPECT_TRUE(othersPlay.ends_with(" will play again")) << othersPlay;
    ASSERT_TRUE(Until([&] { return WaitingLine(last) == othersPlay; }, 10)) << WaitingLine(last);
    for (Player* p : Others(players.size() - 1)) {
        SCOPED_TRACE(NameOf(*p));
        // The others' choices reach each peer in their own time.
        const std::string waitingForLast = Waiting(seats, {lastName}, NameOf(*p));
        EXPECT_TRUE(Until([&] { return WaitingLine(*p) == waitingForLast; }, 10)) << WaitingLine(*p);
        EXPECT_TRUE(Until([&] { return !PressShown(EndCard(*p), kPlayAgain); }, 10)) << "a choice made is not offered again";
    }
    EXPECT_NE(Host().app().Scenes().ActiveSceneName(), SceneNames::kLobby) << "the room went back with a choice missing";

    PressOnEvery({&last}, EndCard, kPlayAgain, "the last PLAY AGAIN");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(BackInTheLobby(Everyone(), Seats())) << "the room never came back to its lobby" << Describe();
    for (std::size_t k = 0; k < players.size(); ++k) {
        Player& p = *players[k];
        App& a = p.app();
        SCOPED_TRACE("peer " + std::to_string(k));
        RoomPlayerCore* room = p.Room();
        EXPECT_EQ(room->ShownRoomId(), roomId_) << "the room's ID";
        std::vector<std::string> names;
        for (const auto& slot : room->DisplayedSlots()) {
            names.push_back(slot.name);
            EXPECT_FALSE(slot.ready) << slot.name << " is still marked ready";
            EXPECT_TRUE(slot.notReady) << slot.name;
        }
        EXPECT_EQ(names, seats) << "the same players in the same seats";
        EXPECT_TRUE(a.Service<NetworkClient>().connected());
        EXPECT_EQ(a.time.timeScale, 1.0f) << "the match's freeze lasts into the lobby";
        EXPECT_EQ(Live<GamePlayerCore>(a), 0) << "a game player outlived the match";
        EXPECT_EQ(Live<RoomPlayerCore>(a), Seats());
        EXPECT_EQ(Live<ChatManager>(a), Seats()) << "the chat relays go on";
        EXPECT_EQ(Chat(p)->History(), chats[k]) << "the chat history";
        EXPECT_TRUE(Chat(p)->ButtonShown());
        EXPECT_TRUE(Chat(p)->chatButton->GetComponentInChildren<Button>(true)->interactable)
            << "the chat button is still held by the end card";
        EXPECT_EQ(p.watch->MenusReached(), 0) << "the peer went through the menu";
        // Under the room's screen the menu waits on the panel rooms are entered from.
        EXPECT_EQ(a.FindWithTag("MainUi")->GetComponent<Animator>()->GetInteger("AnimeInt"),
                  NetworkManegerLobby::kMenuJoinPanel);
        GameObject* curtain = Under(p.Hosting(), HostingPanels::kUnLoadingLine);
        ASSERT_NE(curtain, nullptr);
        EXPECT_EQ(curtain->GetComponent<Text>()->text, NetworkManegerLobby::kBackToRoomLine) << "the curtain's line";
    }
    EXPECT_TRUE(Host().Room()->isLeaderOnServer());
    EXPECT_FALSE(Host().Room()->startGameButton->IsInteractable()) << "START before anyone is ready";

    // The leader starts the next match as before, once everybody is ready.
    BotsInTheLobby(true);
    ASSERT_TRUE(IntoTheMatch()) << "the next match never began: " << Describe();
    for (auto& p : players) EXPECT_EQ(p->Manager()->SeatNames(), seats);
    int shownTurn = 0;
    Subscription turns = GamePlayerCore::S(Host().app()).onTurnShown.Subscribe(
        [&](const GamePlayerCore::TurnShown& t) { shownTurn = t.turn; });
    // A strike played to its end by the bot in seat 0, then the match's end.
    ASSERT_TRUE(Until([&] { return shownTurn >= 2; }, 120)) << "the next match's first strike never ended";
    EndTheMatch(1);
    if (HasFatalFailure()) return;
    for (auto& p : players) {
        const int seat = p->Game()->seat.Value();
        EXPECT_EQ(p->Game()->gameEndWinner->text, seat % 2 == 1 ? GameScreenCore::kWon : GameScreenCore::kLost);
        EXPECT_EQ(WaitingLine(*p), Waiting(seats, seats, NameOf(*p))) << "the choice is the new match's";
    }
    PressOnEvery(Everyone(), EndCard, kDialogYes, "BACK TO MENU");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Until([&] { return Every([](Player& p) { return p.watch->MenusReached() == 1; }); }, 10))
        << "not every peer came back to the menu";
}

TEST_P(PlayAgain, AllButOneChooseItAndANewcomerTakesTheFreedSeat) {
    Open(Seats());
    if (HasFatalFailure()) return;
    const std::vector<std::string> seats = Host().Manager()->SeatNames();
    EndTheMatch(0);
    if (HasFatalFailure()) return;

    const std::size_t last = players.size() - 1;
    const std::string leaver = NameOf(*players[last]);
    const std::size_t freed = std::size_t(players[last]->Game()->seat.Value());
    PressOnEvery(Others(last), EndCard, kPlayAgain, "PLAY AGAIN");
    if (HasFatalFailure()) return;
    // The others wait for the one still to choose, who goes to the menu instead.
    for (Player* p : Others(last))
        ASSERT_TRUE(Until([&] { return WaitingLine(*p) == Waiting(seats, {leaver}, NameOf(*p)); }, 10))
            << WaitingLine(*p);
    PressOnEvery({players[last].get()}, EndCard, kDialogYes, "BACK TO MENU");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Until([&] { return players[last]->watch->MenusReached() == 1; }, 10)) << "the leaver never reached the menu";
    players.pop_back();

    ASSERT_TRUE(BackInTheLobby(Everyone(), Seats() - 1)) << "the others never came back to the lobby" << Describe();
    std::vector<std::string> waiting = seats;
    waiting[freed] = RoomPlayerCore::kWaiting;
    for (auto& p : players) {
        SCOPED_TRACE(p->Room()->DisplayName.Value());
        std::vector<std::string> names;
        for (const auto& slot : p->Room()->DisplayedSlots()) names.push_back(slot.name);
        EXPECT_EQ(names, waiting) << "the leaver's seat is free, the others keep theirs";
        EXPECT_EQ(p->Room()->ShownRoomId(), roomId_);
    }

    // The room ID still leads to the room: a newcomer takes the free seat and the match begins.
    Join("Newbie");
    ASSERT_TRUE(IntoTheMatch()) << "the room never started with its newcomer: " << Describe();
    std::vector<std::string> next = seats;
    next[freed] = "Newbie";
    for (auto& p : players) EXPECT_EQ(p->Manager()->SeatNames(), next);
    EXPECT_TRUE(Until([&] { return Host().Referee() && Host().Referee()->CurrentDisk(); }, 20))
        << "the next match's first turn never began";
}

TEST_P(PlayAgain, TheHostGoingToTheMenuEndsTheRoomForThoseWhoChoseIt) {
    Open(Seats());
    if (HasFatalFailure()) return;
    EndTheMatch(1);
    if (HasFatalFailure()) return;
    PressOnEvery(Others(0), EndCard, kPlayAgain, "PLAY AGAIN");
    if (HasFatalFailure()) return;
    PressOnEvery({&Host()}, EndCard, kDialogYes, "the host's BACK TO MENU");
    if (HasFatalFailure()) return;
    // As after any host's departure: the panel, its OK, the menu.
    PressOnEvery(Others(0), [](Player& p) { return p.Hosting(); }, ButtonAt{"BTN_Close", "Panel_HostLeaving"},
                 "the host-leaving panel's OK");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Until([&] { return Every([](Player& p) { return p.watch->MenusReached() == 1; }); }, 10))
        << "not every peer came back to the menu" << Describe();
    for (auto& p : players) EXPECT_FALSE(p->app().Service<NetworkClient>().active());
}

INSTANTIATE_TEST_SUITE_P(Rooms, PlayAgain, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Seats"; });

}  // namespace
