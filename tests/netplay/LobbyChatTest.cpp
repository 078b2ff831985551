// Chat lines between the peers of a room: each delivered once, in order, under the name the host
// knows the sender by, trimmed to a line's length, and never back to the sender.
#include <gtest/gtest.h>

#include "LobbyRig.h"
#include "model/HostingScreen.h"
#include "support/ClassEventTestAccess.h"

using namespace lobbytest;

namespace {

using Line = std::pair<std::string, std::string>;

struct Heard {
    std::vector<Line> lines;
    Subscription sub;
    explicit Heard(Peer& p)
        : sub(ChatManager::S(p.app()).onMsgRecv.Subscribe(
              [this](const std::string& n, const std::string& m) { lines.emplace_back(n, m); })) {}
};

void Type(Peer& p, const std::string& line) { ClassEventTestAccess::Raise(HostingScreen::S(p.app()).onMsgSend, line); }

}  // namespace

TEST(LobbyChat, LinesReachEveryOtherPeerOnceInOrderUnderTheSendersRoomName) {
    Rig rig;
    Peer& host = rig.Host(4);
    Peer& ann = rig.Join("Ann");
    Peer& bob = rig.Join("Bob");
    ASSERT_TRUE(rig.Until([&] { return host.app().FindObjectsOfType<ChatManager>().size() == 3 &&
                                       ann.app().FindObjectsOfType<ChatManager>().size() == 3 &&
                                       bob.app().FindObjectsOfType<ChatManager>().size() == 3; }));
    Heard atHost(host), atAnn(ann), atBob(bob);
    // A peer that claims another name in its records still speaks as its room player.
    ann.OwnChatRelay()->senderName = "Hostess";
    Type(ann, "one");
    Type(ann, "two");
    Type(ann, "three");
    const std::vector<Line> expected{{"Ann", "one"}, {"Ann", "two"}, {"Ann", "three"}};
    ASSERT_TRUE(rig.Until([&] { return atHost.lines.size() >= 3 && atBob.lines.size() >= 3; }));
    rig.Frames(60);
    EXPECT_EQ(atHost.lines, expected);
    EXPECT_EQ(atBob.lines, expected);
    EXPECT_TRUE(atAnn.lines.empty()) << "the sender does not hear its own lines";

    Type(host, std::string(250, 'z'));
    ASSERT_TRUE(rig.Until([&] { return atAnn.lines.size() == 1 && atBob.lines.size() == 4; }));
    rig.Frames(30);
    EXPECT_EQ(atAnn.lines[0], (Line{"Hostess", std::string(ChatManager::kLongestLine, 'z')}));
    EXPECT_EQ(atHost.lines.size(), 3u);
}
