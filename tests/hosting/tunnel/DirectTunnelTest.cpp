#include <gtest/gtest.h>

#include <asio/ip/tcp.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "EchoServer.h"
#include "QuietGame.h"
#include "TestClient.h"
#include "hosting/ChatView.h"
#include "hosting/DesktopHostPlugin.h"
#include "hosting/tunnel/ForwardedConnection.h"
#include "hosting/PluginReplies.h"
#include "hosting/tunnel/PortForwarder.h"
#include "hosting/RoomIdCodec.h"
#include "support/FreePort.h"

namespace {

// The reply the main loop would pick up, polled as the hosting screen does, within a bounded time.
std::optional<std::string> AwaitReply(PluginReplies& replies) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto reply = replies.roomId.Take()) return reply;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

// Descriptors this process holds; every test runs in a process of its own.
int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// The public port of a reply in the plugin's address format, 0 when it is none.
std::uint16_t PortOf(const std::string& reply) {
    HostReply read = RoomIdCodec::ReadHostReply(reply);
    if (read.kind != HostReply::Kind::RoomOpen) return 0;
    return static_cast<std::uint16_t>(std::stoi(read.roomId.substr(1)));
}

class DirectTunnelTest : public ::testing::Test {
protected:
    // Opens a room on `plugin` and returns the plugin's reply.
    std::optional<std::string> Host(DesktopHostPlugin& plugin) {
        if (!plugin.getRoomId(replies->RoomIdCallbackInto())) return std::nullopt;
        return AwaitReply(*replies);
    }

    // Opens a room on `plugin` and returns its public port; 0, failing the test with the reply, when
    // no room opened.
    std::uint16_t HostedPort(DesktopHostPlugin& plugin) {
        std::optional<std::string> reply = Host(plugin);
        if (!reply) {
            ADD_FAILURE() << "the plugin never replied";
            return 0;
        }
        const std::uint16_t port = PortOf(*reply);
        if (port == 0) ADD_FAILURE() << *reply;
        return port;
    }

    EchoServer game;
    TunnelSettings settings;
    std::shared_ptr<PluginReplies> replies = PluginReplies::Create();
};

TEST_F(DirectTunnelTest, ForwardsPlayersToTheGameBothWaysUntilTheServerCloses) {
    DesktopHostPlugin plugin(settings);
    plugin.SetGamePort(game.Port());
    std::thread::id callbackThread;
    ASSERT_TRUE(plugin.getRoomId([&, into = replies->RoomIdCallbackInto()](const std::string& reply) {
        callbackThread = std::this_thread::get_id();
        into(reply);
    }));
    std::optional<std::string> reply = AwaitReply(*replies);
    ASSERT_TRUE(reply);
    EXPECT_NE(callbackThread, std::this_thread::get_id()) << "the reply must come from the plugin's thread";
    EXPECT_EQ(reply->substr(0, 15), "0.carrom.local:");
    std::uint16_t port = PortOf(*reply);
    ASSERT_GE(port, 10000) << *reply;

    TestClient first, second;
    ASSERT_TRUE(first.Connect(port));
    ASSERT_TRUE(second.Connect(port));
    ExpectBothPlayersServed(first, second, game, 300000);

    // A player that says its last word and finishes sending still hears the game's answer, then the end.
    first.Exchange("last word", 0);
    first.FinishSending();
    EXPECT_EQ(first.Receive(9), "last word");
    EXPECT_TRUE(first.ClosedByPeer());

    TestClient idle;
    ASSERT_TRUE(idle.Connect(port));
    EXPECT_EQ(idle.Receive(7), EchoServer::kGreeting);
    plugin.closeServer();
    EXPECT_TRUE(idle.ClosedByPeer()) << "closing the server must cut the connections it forwards";
    EXPECT_TRUE(second.ClosedByPeer());
    TestClient late;
    EXPECT_FALSE(late.Connect(port)) << "the public port still accepts after closeServer";
}

TEST_F(DirectTunnelTest, TurnsPlayersAwayWhileTheGameCannotBeReachedAndServesThemOnceItCan) {
    DesktopHostPlugin plugin(settings);
    const std::uint16_t port = HostedPort(plugin);
    ASSERT_NE(port, 0);

    TestClient early;  // the transport has not told its port yet
    ASSERT_TRUE(early.Connect(port));
    EXPECT_TRUE(early.ClosedByPeer());

    ClosedPort closed;
    plugin.SetGamePort(closed.Port());
    TestClient unanswered;
    ASSERT_TRUE(unanswered.Connect(port));
    EXPECT_TRUE(unanswered.ClosedByPeer());

    plugin.SetGamePort(game.Port());
    TestClient served;
    ASSERT_TRUE(served.Connect(port));
    EXPECT_EQ(served.Receive(7), EchoServer::kGreeting);
    EXPECT_EQ(served.Exchange("ping", 4), "ping");
}

TEST_F(DirectTunnelTest, AConnectionTheGameHasFinishedWithClosesThoughThePlayerNeverDoes) {
    QuietGame quiet;
    DesktopHostPlugin plugin(settings);
    plugin.SetGamePort(quiet.Port());
    const std::uint16_t port = HostedPort(plugin);
    ASSERT_NE(port, 0);

    // One the game never answers and one it turns away with a word: neither player ever closes.
    TestClient silent, refused;
    const int before = OpenDescriptors();
    ASSERT_TRUE(silent.Connect(port));
    ASSERT_TRUE(quiet.AwaitAccepted(1));
    ASSERT_TRUE(refused.Connect(port));
    ASSERT_TRUE(quiet.AwaitAccepted(2));
    quiet.Say(0, "", true);
    quiet.Say(1, "full", true);
    EXPECT_TRUE(silent.ClosedByPeer());
    EXPECT_EQ(refused.Receive(4), "full") << "the game's last word must still reach the player";
    EXPECT_TRUE(refused.ClosedByPeer());
    // Hearing the end is not enough: the tunnel must let go of both its sockets of each, so that
    // only the players' own two are left.
    const auto deadline =
        std::chrono::steady_clock::now() + ForwardedConnection::kGameGoneGrace + std::chrono::seconds(8);
    while (OpenDescriptors() > before + 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(OpenDescriptors(), before + 2) << "the tunnel holds on to connections the game has closed";
}

TEST_F(DirectTunnelTest, ConnectionsTheGameHasNotAnsweredAreLimitedAndTheOldestGoFirst) {
    QuietGame quiet;
    DesktopHostPlugin plugin(settings);
    plugin.SetGamePort(quiet.Port());
    const std::uint16_t port = HostedPort(plugin);
    ASSERT_NE(port, 0);

    // The oldest of all is a player the game has answered: it is no candidate, however old. The
    // next one the game spoke to before it said anything, which is no answer.
    constexpr int kOver = 3;
    const int total = 1 + static_cast<int>(PortForwarder::kMostUnanswered) + kOver;
    std::vector<std::unique_ptr<TestClient>> players;
    for (int i = 0; i < total; ++i) {
        players.push_back(std::make_unique<TestClient>());
        ASSERT_TRUE(players.back()->Connect(port)) << "player " << i;
        // One at a time, so the game numbers them in the order the tunnel took them.
        ASSERT_TRUE(quiet.AwaitAccepted(i + 1)) << "player " << i;
        if (i == 0) {
            players[0]->Exchange("hello", 0);
            ASSERT_TRUE(quiet.AwaitHeard(0, 5));
            quiet.Say(0, "hi");
            ASSERT_EQ(players[0]->Receive(2), "hi");
        }
        if (i == 1) {
            quiet.Say(1, "anyone?");
            ASSERT_EQ(players[1]->Receive(7), "anyone?");
        }
    }
    for (int i = 1; i <= kOver; ++i) {
        EXPECT_TRUE(quiet.AwaitClosedByTunnel(i)) << "player " << i << " should have gone, oldest first";
        EXPECT_TRUE(players[static_cast<std::size_t>(i)]->ClosedByPeer()) << "player " << i;
    }
    for (int i = 0; i < total; ++i)
        if (i == 0 || i > kOver) EXPECT_FALSE(quiet.ClosedByTunnel(i)) << "player " << i << " was let go";
}

TEST_F(DirectTunnelTest, ANewRoomClosesTheOldOneAndDestroyingThePluginClosesTheLast) {
    std::uint16_t oldPort = 0, newPort = 0;
    {
        DesktopHostPlugin plugin(settings);
        plugin.SetGamePort(game.Port());
        std::optional<std::string> first = Host(plugin);
        ASSERT_TRUE(first);
        oldPort = PortOf(*first);
        TestClient stillIn;
        ASSERT_TRUE(stillIn.Connect(oldPort));
        EXPECT_EQ(stillIn.Receive(7), EchoServer::kGreeting);

        newPort = HostedPort(plugin);
        ASSERT_NE(newPort, 0);
        EXPECT_TRUE(stillIn.ClosedByPeer());
        TestClient toOld;
        EXPECT_FALSE(toOld.Connect(oldPort));
        TestClient toNew;
        EXPECT_TRUE(toNew.Connect(newPort));
    }
    TestClient afterwards;
    EXPECT_FALSE(afterwards.Connect(newPort));
}

TEST_F(DirectTunnelTest, AFixedPublicPortIsUsedAndOneTakenIsAServerError) {
    // A port free a moment ago can go to a test running beside this one before the tunnel binds
    // it; that is a server error too, and another port is tried.
    std::optional<std::string> reply;
    for (int tries = 0; tries < 5 && (!reply || *reply == HostPlugin::kServerError); ++tries) {
        settings.publicPort = FreePort();
        if (settings.publicPort < 10000) GTEST_SKIP() << "this machine hands out four-digit free ports";
        DesktopHostPlugin plugin(settings);
        plugin.SetGamePort(game.Port());
        reply = Host(plugin);
        ASSERT_TRUE(reply);
    }
    EXPECT_EQ(PortOf(*reply), settings.publicPort) << *reply;

    asio::io_context io;
    asio::ip::tcp::acceptor squatter(io, asio::ip::tcp::endpoint(asio::ip::address_v4::any(), 0));
    settings.publicPort = squatter.local_endpoint().port();
    if (settings.publicPort < 10000) GTEST_SKIP() << "this machine hands out four-digit free ports";
    DesktopHostPlugin plugin(settings);
    EXPECT_EQ(Host(plugin), std::string(HostPlugin::kServerError));
}

TEST_F(DirectTunnelTest, RefusesWhatTheRoomIdCannotCarry) {
    // A suffix of another length: the reply is a server error, given once.
    settings.domain = ".example.org";
    DesktopHostPlugin plugin(settings);
    int calls = 0;
    ASSERT_TRUE(plugin.getRoomId([&, into = replies->RoomIdCallbackInto()](const std::string& reply) {
        ++calls;
        into(reply);
    }));
    EXPECT_EQ(AwaitReply(*replies), std::string(HostPlugin::kServerError));
    plugin.closeServer();  // runs after everything posted before it
    EXPECT_EQ(calls, 1);

    TunnelSettings unknown;
    unknown.mode = TunnelSettings::Mode::Unknown;
    DesktopHostPlugin failing(unknown);
    EXPECT_FALSE(failing.getRoomId(replies->RoomIdCallbackInto()));

    TunnelSettings off;
    off.mode = TunnelSettings::Mode::Off;
    EXPECT_EQ(DesktopHostPlugin::ForSettings(off), nullptr);
    EXPECT_NE(DesktopHostPlugin::ForSettings(TunnelSettings{}), nullptr);
}

// The chat window is drawn in-game; the plugin only passes its operations on, when it has one.
class RecordingChatView : public ChatView {
public:
    void Show(std::int32_t size, std::int32_t left, std::int32_t top, ChatCallback sent) override {
        log += "show " + std::to_string(size) + "," + std::to_string(left) + "," + std::to_string(top) + ";";
        this->sent = std::move(sent);
    }
    void Move(std::int32_t size, std::int32_t left, std::int32_t top, ChatCallback) override {
        log += "move " + std::to_string(size) + "," + std::to_string(left) + "," + std::to_string(top) + ";";
    }
    void Close() override { log += "close;"; }
    void CloseWindow() override { log += "window;"; }
    void Receive(const std::string& name, const std::string& message) override { log += name + ":" + message + ";"; }
    std::string log;
    ChatCallback sent;
};

TEST(DesktopHostPluginChat, PassesChatToTheGamesViewAndIsHarmlessWithoutOne) {
    DesktopHostPlugin plugin{TunnelSettings{}};
    auto replies = PluginReplies::Create();
    plugin.showChatView(1, 2, 3, replies->ChatCallbackInto());
    plugin.msgRecv("Asha", "hi");
    plugin.closeChatView();

    RecordingChatView view;
    plugin.SetChatView(&view);
    plugin.showChatView(48, 10, 20, replies->ChatCallbackInto());
    plugin.orientationChanged(40, 5, 6, replies->ChatCallbackInto());
    plugin.msgRecv("Asha", "hi");
    plugin.closeOnSceneChange();
    plugin.closeChatView();
    EXPECT_EQ(view.log, "show 48,10,20;move 40,5,6;Asha:hi;window;close;");
    ASSERT_TRUE(view.sent);
    view.sent("typed line");
    EXPECT_EQ(replies->chatLine.Take(), std::string("typed line"));

    plugin.SetChatView(nullptr);
    plugin.msgRecv("Ravi", "gone");
    EXPECT_EQ(view.log.find("Ravi"), std::string::npos);
}

}  // namespace
