#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LobbyPeer.h"
#include "model/HostingScreen.h"
#include "netplay/GamePlayerCore.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/ClassEventTestAccess.h"

using hostingtest::LobbyPeer;

namespace {

// The lobby's chat as a room player opens it, with the desktop plugin drawing into the in-game
// window; every line the user hands over is recorded as the chat relays would receive it.
class ChatTest : public ::testing::Test {
protected:
    void SetUp() override {
        sub = HostingScreen::S(peer.app()).onMsgSend.Subscribe([this](const std::string& l) { sent.push_back(l); });
        peer.screen().SetUpChatUiForRoomPlayer(96, 40, 120);
        peer.Step();
    }
    InputField& Field() { return *peer.chat().inputField.Get(); }
    Button& ChatButton() { return *peer.chat().chatButton->GetComponent<Button>(); }
    void Type(const std::string& text) {
        Input::Of(peer.app()).TypeText(text);
        peer.Step();
    }

    LobbyPeer peer;
    std::vector<std::string> sent;
    Subscription sub;
};

}  // namespace

TEST_F(ChatTest, TheButtonSitsWhereTheRoomPlayerAskedInPixels) {
    ChatWindow& chat = peer.chat();
    ASSERT_TRUE(chat.ButtonShown());
    EXPECT_FALSE(chat.WindowOpen());
    Rect r = chat.chatButton->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.width, 96, 1);
    EXPECT_NEAR(r.x, 40, 1);
    // Screen rectangles count up from the bottom; the plugin's top margin counts down from the top.
    EXPECT_NEAR(r.y + r.height, Input::Of(peer.app()).ScreenHeight() - 120, 1);

    // The match scene moves it.
    peer.screen().SetChatUiForGamePlayer(60, 300, 10);
    peer.screen().DisplayChatUiForGamePlayer();
    peer.Step();
    r = chat.chatButton->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.width, 60, 1);
    EXPECT_NEAR(r.x, 300, 1);
}

TEST_F(ChatTest, TheGamePlayersScreenPlacesTheButtonOnceTheMatchCameraIsOn) {
    ChatWindow& chat = peer.chat();
    ClassEventTestAccess::Raise(GamePlayerCore::S(peer.app()).onEnableGamePlayer, 64, 220, 30);
    peer.Step();
    Rect r = chat.chatButton->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.width, 96, 1) << "the window stays where it was until the match camera is on";
    peer.screen().DisplayChatUiForGamePlayer();
    peer.Step(2);
    r = chat.chatButton->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.width, 64, 1);
    EXPECT_NEAR(r.x, 220, 1);
    EXPECT_NEAR(r.y + r.height, Input::Of(peer.app()).ScreenHeight() - 30, 1);
}

TEST_F(ChatTest, ALineTypedWithReturnOrSendReachesTheRelaysOnceAndShowsAsTheUsersOwn) {
    ChatButton().Press();
    peer.Step();
    ASSERT_TRUE(peer.chat().WindowOpen());
    ASSERT_TRUE(Field().isFocused());
    Type("good shot\n");
    EXPECT_EQ(sent, std::vector<std::string>{"good shot"});
    peer.Step(5);
    EXPECT_EQ(sent.size(), 1u) << "a line is handed over once";
    EXPECT_EQ(Field().text(), "");
    EXPECT_EQ(peer.chat().History().back(), "You: good shot");

    // The field keeps the focus, so the next line follows at once; this one goes by the button.
    Type("again");
    peer.chat().Send();
    peer.Step();
    EXPECT_EQ(sent, (std::vector<std::string>{"good shot", "again"}));

    // Blank lines are nobody's message, and a tap elsewhere leaves the field without sending.
    Type("   \n");
    Type("half a thought");
    Field().DeactivateInputField();
    peer.Step(2);
    EXPECT_EQ(sent.size(), 2u);
}

// Lines sent within one frame (a quick typist, a paste of several) all go, in the order sent, each
// as it is sent: none waits for the next frame, and none is lost to the one after it.
TEST_F(ChatTest, EveryLineSentWithinOneFrameIsPassedOnAtOnceInOrder) {
    ChatButton().Press();
    peer.Step();
    for (const std::vector<std::string>& burst :
         {std::vector<std::string>{"first", "second"}, std::vector<std::string>{"one", "two", "three"}}) {
        sent.clear();
        for (const std::string& line : burst) {
            Field().SetText(line);
            peer.chat().Send();
        }
        EXPECT_EQ(sent, burst);
        peer.Step(3);
        EXPECT_EQ(sent, burst) << "each line is handed over once";
        EXPECT_EQ(peer.chat().History().back(), "You: " + burst.back());
    }
}

TEST_F(ChatTest, ALineFromAnotherPlayerRingsAndWaitsOnTheBadgeWhileTheWindowIsClosed) {
    peer.screen().notificationVolume = 0.5f;
    peer.screen().MsgRecv("Asha", "your turn");
    peer.Step();
    std::vector<AudioRecord> rings = peer.Plays("Notification");
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_FLOAT_EQ(rings[0].volume, 0.5f * 0.2f);
    ChatWindow& chat = peer.chat();
    EXPECT_EQ(chat.History().back(), "Asha: your turn");
    EXPECT_EQ(chat.Unread(), 1);
    EXPECT_TRUE(LobbyPeer::Shown(chat.badge.Get()));
    EXPECT_EQ(chat.badgeText->text, "1");
    for (int i = 0; i < 10; ++i) peer.screen().MsgRecv("Asha", "line " + std::to_string(i));
    EXPECT_EQ(chat.badgeText->text, "9+");

    // Opening the window reads them: the newest line is in the last slot.
    ChatButton().Press();
    peer.Step();
    EXPECT_EQ(chat.Unread(), 0);
    EXPECT_FALSE(LobbyPeer::Shown(chat.badge.Get()));
    EXPECT_EQ(chat.lines.back()->text, "Asha: line 9");
    // A line that arrives while the window is open is read at once.
    peer.screen().MsgRecv("Ravi", "hi");
    EXPECT_EQ(chat.Unread(), 0);
    EXPECT_EQ(chat.lines.back()->text, "Ravi: hi");
}

TEST_F(ChatTest, ASceneChangeClosesTheWindowAndALeavingClientRemovesTheChat) {
    ChatButton().Press();
    peer.Step();
    peer.screen().CloseChatOnSceneChange();
    EXPECT_FALSE(peer.chat().WindowOpen());
    EXPECT_TRUE(peer.chat().ButtonShown());

    peer.screen().MsgRecv("Asha", "bye");
    peer.screen().CloseChatUi();
    EXPECT_FALSE(peer.chat().ButtonShown());
    EXPECT_FALSE(LobbyPeer::Shown(peer.chat().badge.Get()));
    EXPECT_TRUE(peer.chat().History().empty());
    // Nothing typed after the room is gone goes anywhere.
    Field().SetText("anyone?");
    peer.chat().Send();
    peer.Step();
    EXPECT_TRUE(sent.empty());
}
