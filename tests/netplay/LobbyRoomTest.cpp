// The room on the host and on every peer: who gets in, the numbers they get, the names the host
// lets through, the start rule and the difficulty.
#include <gtest/gtest.h>

#include "model/PlayerName.h"

#include "LobbyRig.h"
#include "model/HostingScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/render/Clipboard.h"
#include "platform/ui/Text.h"
#include "sync/nrbf/Utf8Text.h"

using namespace lobbytest;

namespace {

int NewestId(Peer& host) {
    auto ids = host.ConnectionIds();
    return ids.empty() ? -1 : *std::max_element(ids.begin(), ids.end());
}

void Leave(Rig& rig, Peer& host, Peer& client, std::size_t remaining) {
    client.manager()->StopClient();
    ASSERT_TRUE(rig.Until([&] { return host.ConnectionIds().size() == remaining; }));
}

}  // namespace

TEST(LobbyRoom, TwoPlayerRoomShowsBothAndRefusesAThirdThatSeesTheRoomFullPanel) {
    Rig rig;
    Peer& host = rig.Host(2);
    Peer& ann = rig.Join("Ann");
    ASSERT_TRUE(rig.Until([&] { return host.SlotNames() == std::vector<std::string>{"Hostess", "Ann"}; }));
    EXPECT_EQ(ann.SlotNames(), (std::vector<std::string>{"Hostess", "Ann"}));
    auto slots = ann.Room()->DisplayedSlots();
    EXPECT_TRUE(slots[0].notReady && !slots[0].ready);

    Peer& late = rig.StartJoin("Late");
    ASSERT_TRUE(rig.Until([&] { return late.Shown(Lobby::kRoomFull); }));
    EXPECT_FALSE(late.Shown(Lobby::kWaitPanel));
    EXPECT_FALSE(late.Shown(Lobby::kInvalidRoomId)) << "the room ID was right";
    EXPECT_EQ(late.Room(), nullptr);
    EXPECT_EQ(host.manager()->CurrentRoomList().size(), 2u);
}

TEST(LobbyRoom, TwoClientsArrivingTogetherCannotOverfillATwoPlayerRoom) {
    Rig rig;
    Peer& host = rig.Host(2);
    Peer& a = rig.StartJoin("Ann");
    Peer& b = rig.StartJoin("Bob");
    rig.Until([&] { return (a.Room() != nullptr) + (b.Room() != nullptr) == 1 &&
                           (a.Shown(Lobby::kRoomFull) || b.Shown(Lobby::kRoomFull)); });
    rig.Frames(60);
    EXPECT_EQ((a.Room() != nullptr) + (b.Room() != nullptr), 1);
    EXPECT_EQ(host.manager()->CurrentRoomList().size(), 2u);
    int players = 0;
    for (NetworkConnection* c : host.server().Connections()) players += c->playerObject() != nullptr;
    EXPECT_EQ(players, 2);
    for (int id : host.ConnectionIds()) EXPECT_LE(id, 1);
}

TEST(LobbyRoom, NumbersStayWithinTheRoom) {
    {
        SCOPED_TRACE("two players: a reconnecting client is 1 again, also after a refused one");
        Rig rig;
        Peer& host = rig.Host(2);
        Peer& a = rig.Join("Ann");
        EXPECT_EQ(NewestId(host), 1);
        Peer& refused = rig.StartJoin("Refused");
        ASSERT_TRUE(rig.Until([&] { return refused.Shown(Lobby::kRoomFull); }));
        Leave(rig, host, a, 1);
        rig.Join("Ann again");
        EXPECT_EQ(host.ConnectionIds(), (std::vector<int>{0, 1}));
    }
    {
        SCOPED_TRACE("four players: 2 and 3 leave, the next get 2 then 3");
        Rig rig;
        Peer& host = rig.Host(4);
        rig.Join("Ann");
        Peer& b = rig.Join("Bob");
        Peer& c = rig.Join("Cid");
        Leave(rig, host, b, 3);
        Leave(rig, host, c, 2);
        rig.Join("Dee");
        EXPECT_EQ(NewestId(host), 2);
        rig.Join("Eve");
        EXPECT_EQ(host.ConnectionIds(), (std::vector<int>{0, 1, 2, 3}));
    }
}

TEST(LobbyRoom, NamesTheHostRefusesSendThatPlayerToTheRenamePanel) {
    Rig rig;
    Peer& host = rig.Host(4);
    Peer& ann = rig.Join("Ann");
    {
        SCOPED_TRACE("the joining peer's own check: the host's exact name");
        Peer& twin = rig.StartJoin("Hostess");
        ASSERT_TRUE(rig.Until([&] { return twin.Room() && twin.Room()->renamePanel->activeSelf(); }));
        EXPECT_FALSE(twin.Room()->readyButton->interactable);
        EXPECT_EQ(twin.Room()->DisplayName.Value(), RoomPlayerCore::kLoading);
    }
    struct Row {
        std::string name;
        bool accepted;
    };
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // The host's rule is the name panels' rule.
    const std::size_t longest = PlayerName::kLongestAccepted;
    static_assert(PlayerName::kShortestAccepted == 3);
    const Row rows[] = {
        {"Hostess", false},                 // another player's name, sent past the peer's own check
        {"", false},                        // empty
        {"Al", false},                      // one short of the shortest every name panel allows
        {"Ali", true},                      // exactly the shortest
        {std::string(longest + 1, 'x'), false},  // one past the longest
        {"hostess", true},                  // differs only in letter case
        {std::string(longest, 'y'), true},  // exactly the longest
        {times("\xc3\xa9", longest), true},      // the longest in two-byte characters
        {times("\xc3\xa9", longest + 1), false}, // one past it
        {"Zo\xc3\xab \xf0\x9f\x98\x80", true},  // "Zoe" with a diaeresis and an emoji
        // Bytes that are not UTF-8.
        {"\xff\xfe\xfd", false},
        {"Ann\xc3", false},                 // cut in the middle of a character
        {"\xc0\xc1nn", false},              // overlong
        {"\xed\xa0\x80nn", false},          // a surrogate
        // Control characters, NUL among them, and their neighbours.
        {std::string("A\0nn", 4), false},
        {"Ann\n", false},
        {"\x1f" "Ann", false},              // U+001F
        {"Ann\x7f", false},                 // DEL
        {"Ann\xc2\x80", false},             // U+0080
        {"Ann\xc2\x9f", false},             // U+009F
        {"Ann\xc2\xa0Lee", true},           // U+00A0, just past the controls
        {"Ann Lee~", true},                 // U+0020 and U+007E
        // Overrides and isolates of the text direction, and their neighbours.
        {"\xe2\x80\xaennA", false},         // U+202E
        {"Ann\xe2\x80\xaa", false},         // U+202A
        {"Ann\xe2\x81\xa6", false},         // U+2066
        {"Ann\xe2\x81\xa9", false},         // U+2069
        {"Ann\xe2\x80\xaf" "B", true},      // U+202F
        {"Ann\xe2\x81\xaa" "B", true},      // U+206A
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("name '" + Utf8Text::Repaired(row.name) + "' of " + std::to_string(row.name.size()) + " bytes");
        RoomPlayerCore* r = ann.Room();
        r->renamePanel->SetActive(false);
        const std::string before = r->DisplayName.Value();
        r->CmdSetDisplayName(row.name);
        if (row.accepted) {
            ASSERT_TRUE(rig.Until([&] { return r->DisplayName.Value() == row.name; }));
            EXPECT_FALSE(r->renamePanel->activeSelf());
        } else {
            ASSERT_TRUE(rig.Until([&] { return r->renamePanel->activeSelf(); }));
            EXPECT_EQ(r->DisplayName.Value(), before);
            EXPECT_FALSE(r->readyButton->interactable);
        }
    }
    (void)host;
}

TEST(LobbyRoom, TheRenamePanelOffersItsConfirmFromThreeCharacters) {
    Rig rig;
    Peer& host = rig.Host(2);
    RoomPlayerCore* r = host.Room();
    r->renamePanel->SetActive(true);
    r->nameInputField->SetText("Al");
    rig.Frames(2);
    EXPECT_FALSE(r->setName->activeSelf());
    r->nameInputField->SetText("Ali");
    rig.Frames(2);
    EXPECT_TRUE(r->setName->activeSelf());
    // The panel states the rule every name panel states, and its field holds no more than it allows.
    Transform* body = r->renamePanel->transform().Find("Card/Face/Body");
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->gameObject().GetComponent<Text>()->text.find(PlayerName::Limits()), std::string::npos);
    EXPECT_EQ(r->nameInputField->characterLimit, PlayerName::kLongestAccepted);
}

TEST(LobbyRoom, TheLeadersStartButtonFollowsTheStartRule) {
    Rig rig;
    Peer& host = rig.Host(4);
    Button* start = host.Room()->startGameButton.Get();
    ASSERT_TRUE(start && start->gameObject().activeSelf());
    std::vector<Peer*> clients{&rig.Join("Ann"), &rig.Join("Bob")};
    auto toggle = [&](Peer& p) {
        const bool was = p.Room()->IsReady.Value();
        p.Room()->ReadyPressed();
        ASSERT_TRUE(rig.Until([&] { return p.Room()->IsReady.Value() != was; }));
    };
    toggle(host);
    for (Peer* c : clients) toggle(*c);
    EXPECT_FALSE(host.manager()->IsReadyToStart()) << "three of four, all ready";
    EXPECT_FALSE(start->interactable);
    host.manager()->StartGame();
    rig.Frames(10);
    EXPECT_TRUE(host.manager()->PlayersConn.empty());

    Peer& dee = rig.Join("Dee");
    EXPECT_FALSE(start->interactable) << "the fourth is not ready yet";
    toggle(dee);
    EXPECT_TRUE(start->interactable);
    toggle(*clients[0]);
    EXPECT_FALSE(start->interactable) << "one unready again";
    toggle(*clients[0]);
    EXPECT_TRUE(start->interactable);
    Leave(rig, host, *clients[1], 3);
    EXPECT_FALSE(start->interactable) << "one left";
    EXPECT_FALSE(clients[0]->Room()->startGameButton->gameObject().activeSelf()) << "only the leader sees start";
}

TEST(LobbyRoom, OnlyTheLeaderChoosesTheDifficultyAndALateJoinerPlaysIt) {
    Rig rig;
    Peer& host = rig.Host(4);
    Peer& ann = rig.Join("Ann");
    EXPECT_TRUE(HostingScreen::S(ann.app()).showProjectile);
    host.Room()->HardPressed();
    ASSERT_TRUE(rig.Until([&] {
        return !HostingScreen::S(ann.app()).showProjectile && !HostingScreen::S(host.app()).showProjectile;
    }));
    // A joiner reads the choice as a label, not as a lone button; every screen says what it means.
    auto readsHard = [](Peer& p) {
        RoomPlayerCore* r = p.Room();
        EXPECT_FALSE(r->hardMode->gameObject().activeSelf());
        EXPECT_FALSE(r->easyMode->gameObject().activeSelf());
        EXPECT_TRUE(r->difficultyLabelObj->activeSelf());
        EXPECT_EQ(r->difficultyLabel->text, "HARD");
        EXPECT_EQ(r->difficultyCaption->text, RoomPlayerCore::kHardCaption);
    };
    ASSERT_TRUE(rig.Until([&] { return ann.Room()->difficultyCaption->text == RoomPlayerCore::kHardCaption; }));
    readsHard(ann);
    EXPECT_EQ(host.Room()->difficultyCaption->text, RoomPlayerCore::kHardCaption);
    EXPECT_FALSE(host.Room()->difficultyLabelObj->activeSelf()) << "the leader has the buttons";
    EXPECT_FALSE(host.Room()->hardMode->interactable);
    EXPECT_TRUE(host.Room()->easyMode->interactable);
    // Chosen, not disabled: the chosen button is drawn in its full colour, the other one dimmed.
    EXPECT_EQ(host.Room()->hardMode->CurrentTint(), Color::White());
    EXPECT_LT(host.Room()->easyMode->CurrentTint().r, 0.6f);

    ann.Room()->EasyPressed();
    rig.Frames(30);
    EXPECT_FALSE(HostingScreen::S(ann.app()).showProjectile) << "a client's choice changes nothing";
    EXPECT_FALSE(HostingScreen::S(host.app()).showProjectile);

    Peer& late = rig.Join("Late");
    ASSERT_TRUE(rig.Until([&] { return !HostingScreen::S(late.app()).showProjectile; }));
    rig.Frames(5);
    readsHard(late);
}

TEST(LobbyRoom, TheReadyButtonSaysNotReadyOnceReadyAndAPressTakesTheMarkBack) {
    Rig rig;
    Peer& host = rig.Host(2);
    Peer& ann = rig.Join("Ann");
    RoomPlayerCore* r = ann.Room();
    EXPECT_EQ(r->readyLabel->text, RoomPlayerCore::kReadyLabel);
    r->ReadyPressed();
    ASSERT_TRUE(rig.Until([&] { return host.Room()->DisplayedSlots()[1].ready; }));
    EXPECT_EQ(r->readyLabel->text, RoomPlayerCore::kNotReadyLabel);
    EXPECT_EQ(host.Room()->readyLabel->text, RoomPlayerCore::kReadyLabel) << "the host is not ready";
    r->ReadyPressed();
    ASSERT_TRUE(rig.Until([&] { return host.Room()->DisplayedSlots()[1].notReady; }));
    EXPECT_EQ(r->readyLabel->text, RoomPlayerCore::kReadyLabel);
    EXPECT_FALSE(r->IsReady.Value());
}

TEST(LobbyRoom, SlotsShowTheHostThePlayersOwnAndInFourPlayerTheSideOfEachSeat) {
    Rig rig;
    Peer& host = rig.Host(4);
    Peer& ann = rig.Join("Ann");
    Peer& bob = rig.Join("Bob");
    auto roles = [](Peer& p) {
        std::vector<std::string> out;
        for (const auto& s : p.Room()->DisplayedSlots()) out.push_back(s.role);
        return out;
    };
    ASSERT_TRUE(rig.Until([&] { return bob.SlotNames()[0] == "Hostess" && ann.SlotNames()[2] == "Bob"; }));
    EXPECT_EQ(roles(host), (std::vector<std::string>{"host, you, white side", "black side", "white side", "black side"}));
    EXPECT_EQ(roles(ann), (std::vector<std::string>{"host, white side", "you, black side", "white side", "black side"}));
    EXPECT_EQ(roles(bob), (std::vector<std::string>{"host, white side", "black side", "you, white side", "black side"}));

    Rig two;
    Peer& host2 = two.Host(2);
    Peer& cid = two.Join("Cid");
    ASSERT_TRUE(two.Until([&] { return host2.SlotNames()[1] == "Cid"; }));
    EXPECT_EQ(roles(cid), (std::vector<std::string>{"host", "you"})) << "two players have no sides to show";
}

TEST(LobbyRoom, EveryoneSeesTheRoomIdAndCopyPutsItOnTheClipboard) {
    Rig rig;
    Peer& host = rig.Host(2);
    rig.typedRoomId = "013695";
    Peer& ann = rig.Join("Ann");
    RoomPlayerCore* r = ann.Room();
    EXPECT_TRUE(r->roomIdTextObj->activeSelf()) << "a joiner shows the ID it came in with";
    EXPECT_EQ(r->roomIdText->text, std::string(RoomPlayerCore::kRoomIdPrefix) + "013695");
    EXPECT_EQ(ann.app().Service<Clipboard>().LastText(), "");
    r->CopyRoomId();
    EXPECT_EQ(ann.app().Service<Clipboard>().LastText(), "013695");
    EXPECT_EQ(r->copyRoomIdLabel->text, RoomPlayerCore::kCopiedLabel);
    rig.Frames(static_cast<int>(RoomPlayerCore::kCopiedSeconds * 60) + 30);
    EXPECT_EQ(r->copyRoomIdLabel->text, RoomPlayerCore::kCopyLabel);
    // The host's own screen shows the ID it hosts under.
    EXPECT_TRUE(host.Room()->roomIdTextObj->activeSelf());
    EXPECT_EQ(host.Room()->ShownRoomId(), HostingScreen::Of(host.app()) ? HostingScreen::Of(host.app())->RoomId() : "");
}
