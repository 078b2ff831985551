#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ListeningAddresses.h"
#include "LobbyPeer.h"
#include "hosting/HostPlugin.h"
#include "hosting/os/LanAddress.h"
#include "model/HostingScreen.h"

using hostingtest::LobbyPeer;
using hostingtest::Until;

namespace {

// A plugin that answers getRoomId with a reply the test chooses, from a thread of its own as the
// phone's plugin does, and remembers what the game told it.
class ScriptedPlugin : public HostPlugin {
public:
    bool callFails = false;
    std::optional<std::string> reply;
    std::uint16_t gamePort = 0;
    int roomIdCalls = 0;
    int closeServerCalls = 0;
    // The callback of a call with no reply chosen yet, for the test to answer later.
    RoomIdCallback pending;

    void configure(const std::string&) override {}
    bool getRoomId(RoomIdCallback callback) override {
        ++roomIdCalls;
        if (callFails) return false;
        if (reply)
            std::thread([callback, r = *reply] { callback(r); }).join();
        else
            pending = std::move(callback);
        return true;
    }
    void closeServer() override { ++closeServerCalls; }
    void showChatView(std::int32_t, std::int32_t, std::int32_t, ChatCallback) override {}
    void orientationChanged(std::int32_t, std::int32_t, std::int32_t, ChatCallback) override {}
    void closeChatView() override {}
    void closeOnSceneChange() override {}
    void msgRecv(const std::string&, const std::string&) override {}
    void showWebView(const std::string&, std::int32_t, BrowserCallback) override {}
    void SetGamePort(std::uint16_t port) override { gamePort = port; }
};

constexpr int kBack = 3;
constexpr int kJoinPanel = 2;

}  // namespace

TEST(Hosting, EveryPluginReplyThatIsNoRoomShowsItsImageAndOpensNoRoom) {
    struct Row {
        const char* name;
        std::optional<std::string> reply;
        bool callFails;
        int image;
    };
    const Row rows[] = {
        {"hotspot", std::string(HostPlugin::kHotsPot), false, PluginController::kHotsPotImage},
        {"server error", std::string(HostPlugin::kServerError), false, PluginController::kServerErrorImage},
        {"version error", std::string(HostPlugin::kVersionError), false, PluginController::kVersionErrorImage},
        // A four-digit port gives a room ID nobody could join with.
        {"four-digit port", std::string("0.carrom.local:1369"), false, PluginController::kServerErrorImage},
        {"no colon after the suffix", std::string("0.carrom.local-13695"), false, PluginController::kServerErrorImage},
        {"some other text", std::string("tunnel says no"), false, PluginController::kServerErrorImage},
        {"the call fails", std::nullopt, true, PluginController::kCallFailedImage},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LobbyPeer host;
        auto plugin = std::make_shared<ScriptedPlugin>();
        plugin->reply = row.reply;
        plugin->callFails = row.callFails;
        PluginController::UsePlugin(host.app(), plugin);
        host.screen().Host2Players();
        host.Step(3);
        EXPECT_TRUE(LobbyPeer::Shown(host.screen().roomIdDialogPanel.Get()));
        EXPECT_EQ(host.DialogImages(), std::vector<int>{row.image});
        EXPECT_EQ(host.AnimeInt(), kBack);
        EXPECT_FALSE(host.Hosting());
        EXPECT_EQ(host.screen().RoomId(), "");
        EXPECT_EQ(host.DialogText(), "");
        EXPECT_EQ(plugin->roomIdCalls, 1);
    }
}

TEST(Hosting, TheWaitingDialogTurnsIntoTheOpenRoomWhenTheTunnelAnswers) {
    for (int players : {2, 4}) {
        SCOPED_TRACE(players);
        LobbyPeer host;
        auto plugin = std::make_shared<ScriptedPlugin>();
        PluginController::UsePlugin(host.app(), plugin);
        players == 2 ? host.screen().Host2Players() : host.screen().Host4Players();
        // Nothing has answered yet: the dialog waits, and so does the room.
        host.Step(30);
        EXPECT_EQ(host.DialogImages(), std::vector<int>{PluginController::kWaitingImage});
        EXPECT_FALSE(host.Hosting());
        ASSERT_TRUE(plugin->pending);
        std::thread([&] { plugin->pending("7.carrom.local:13695"); }).join();
        host.Step(2);
        EXPECT_EQ(host.DialogImages(), std::vector<int>{PluginController::kRoomOpenImage});
        EXPECT_EQ(host.screen().RoomId(), "713695");
        EXPECT_EQ(host.DialogText(), "Share this Room Id with Your Friends\n713695");
        ASSERT_TRUE(host.Hosting());
        EXPECT_EQ(host.manager()->maxConnections, players);
        // The tunnel forwards to the port the room really listens on.
        EXPECT_NE(plugin->gamePort, 0);
        EXPECT_EQ(plugin->gamePort, host.manager()->server().Port());
        EXPECT_NE(host.AnimeInt(), kBack);

        // Stopping the server closes the tunnel.
        host.screen().ShutDownNgrok();
        EXPECT_EQ(plugin->closeServerCalls, 1);
    }
}

TEST(Hosting, ATunnelThatAnswersBeforeTheScreensFirstFrameStillOpensTheRoom) {
    // A headless host asks as soon as the menu's objects exist, before the screen has started;
    // a direct tunnel answers from its thread within microseconds, before the next frame.
    for (int players : {2, 4}) {
        SCOPED_TRACE(players);
        LobbyPeer host(nlohmann::json::object(), 1);
        auto plugin = std::make_shared<ScriptedPlugin>();
        PluginController::UsePlugin(host.app(), plugin);
        players == 2 ? host.screen().Host2Players() : host.screen().Host4Players();
        ASSERT_TRUE(plugin->pending);
        std::thread([&] { plugin->pending("0.carrom.local:13695"); }).join();
        host.Step(3);
        EXPECT_TRUE(host.Hosting()) << "the reply was lost";
        EXPECT_EQ(host.DialogImages(), std::vector<int>{PluginController::kRoomOpenImage});
        EXPECT_EQ(host.screen().RoomId(), "013695");
        EXPECT_EQ(plugin->roomIdCalls, 1);
    }
}

TEST(Hosting, ASecondHostingWhileTheFirstRoomIsOpenIsRefused) {
    LobbyPeer host;
    auto plugin = std::make_shared<ScriptedPlugin>();
    plugin->reply = "0.carrom.local:13695";
    PluginController::UsePlugin(host.app(), plugin);
    host.screen().Host2Players();
    host.Step(2);
    ASSERT_TRUE(host.Hosting());
    host.screen().Host4Players();
    host.Step(2);
    EXPECT_EQ(plugin->roomIdCalls, 1);
    EXPECT_EQ(host.manager()->maxConnections, 2);
}

TEST(Hosting, WithoutThePluginTheRoomOpensAtOnceWithTheFixedRoomIdForTwo) {
    const nlohmann::json off = {{"tunnelMode", "off"}};
    {
        LobbyPeer host(off);
        host.screen().Host4Players();
        EXPECT_EQ(host.DialogImages(), std::vector<int>{PluginController::kRoomOpenImage});
        EXPECT_TRUE(host.Hosting());
        EXPECT_EQ(host.manager()->maxConnections, 4);
        // A fresh start has no room ID to show for four.
        EXPECT_EQ(host.screen().RoomId(), "");
        EXPECT_EQ(host.DialogText(), "");
    }
    {
        LobbyPeer host(off);
        host.screen().Host2Players();
        EXPECT_EQ(host.DialogImages(), std::vector<int>{PluginController::kRoomOpenImage});
        EXPECT_TRUE(host.Hosting());
        EXPECT_EQ(host.manager()->maxConnections, 2);
        EXPECT_EQ(host.screen().RoomId(), "013695");
        EXPECT_EQ(host.DialogText(), "");
    }
}

TEST(Hosting, TheGamePortListensOnThisMachineOnlyWhereATunnelBringsThePlayersIn) {
    struct Row {
        const char* mode;
        bool gamePortEverywhere;  // players reach it directly, without a tunnel
    };
    const std::string lan = LanAddress::Find();
    for (const Row& row : {Row{"direct", false}, Row{"off", true}}) {
        SCOPED_TRACE(row.mode);
        LobbyPeer host(nlohmann::json{{"tunnelMode", row.mode}});
        host.screen().Host2Players();
        ASSERT_TRUE(Until({&host}, [&] { return host.Hosting(); })) << "the room never opened";
        const std::uint16_t gamePort = host.manager()->server().Port();
        EXPECT_EQ(ListeningAddresses(gamePort),
                  std::set<std::string>{row.gamePortEverywhere ? "0.0.0.0" : "127.0.0.1"});
        if (!row.gamePortEverywhere) {
            // The tunnel's public port is the one open to the network.
            const std::string roomId = host.screen().RoomId();
            ASSERT_EQ(roomId.size(), 6u);
            EXPECT_EQ(ListeningAddresses(static_cast<std::uint16_t>(std::stoi(roomId.substr(1)))),
                      std::set<std::string>{"0.0.0.0"});
        }
        if (lan == LanAddress::kFallback) continue;
        // Where nothing listens for this machine's network address, a socket may take that address
        // and port itself; it is let go at once, nothing sent.
        asio::io_context io;
        asio::ip::tcp::acceptor probe(io);
        asio::error_code ec;
        probe.open(asio::ip::tcp::v4(), ec);
        ASSERT_FALSE(ec) << ec.message();
        probe.bind(asio::ip::tcp::endpoint(asio::ip::make_address_v4(lan), gamePort), ec);
        EXPECT_EQ(ec == asio::error::address_in_use, row.gamePortEverywhere)
            << "binding " << lan << ":" << gamePort << ": " << ec.message();
    }
}

TEST(Hosting, ASuffixOfTheWrongLengthIsAServerErrorOfTheRealPlugin) {
    LobbyPeer host(nlohmann::json{{"tunnelDomain", ".carrom.lan"}});
    host.screen().Host2Players();
    ASSERT_TRUE(Until({&host}, [&] { return host.DialogImages() != std::vector<int>{0}; }));
    EXPECT_EQ(host.DialogImages(), std::vector<int>{PluginController::kServerErrorImage});
    EXPECT_FALSE(host.Hosting());
    EXPECT_EQ(host.AnimeInt(), kBack);
}

TEST(Hosting, AFriendJoinsThroughTheRealTunnelWithTheRoomIdTheDialogShows) {
    const nlohmann::json local = {{"tunnelHosts", {{"0", "127.0.0.1"}}}};
    LobbyPeer host(local);
    LobbyPeer guest(local);
    host.screen().Host2Players();
    ASSERT_TRUE(Until({&host}, [&] { return host.Hosting(); })) << "the room never opened";
    EXPECT_EQ(host.DialogImages(), std::vector<int>{PluginController::kRoomOpenImage});
    std::string roomId = host.screen().RoomId();
    ASSERT_EQ(roomId.size(), 6u);
    EXPECT_EQ(host.DialogText(), PluginController::kShareRoomId + roomId);
    // A "direct" room also tells players on this network where it is.
    Text* lan = host.screen().lanAddressText.Get();
    ASSERT_TRUE(LobbyPeer::Shown(&lan->gameObject()));
    EXPECT_NE(lan->text.find(":" + roomId.substr(1)), std::string::npos) << lan->text;

    guest.roomIdField().SetText(roomId);
    guest.joinMenu().JoinLobby();
    EXPECT_EQ(guest.AnimeInt(), JoinLobbyMenu::kAnimeJoin);
    ASSERT_TRUE(Until({&host, &guest}, [&] { return guest.Joining(); }, 200)) << "the join never started";
    EXPECT_TRUE(LobbyPeer::Shown(guest.screen().lobbySearchPanel.Get()));
    ASSERT_TRUE(Until({&host, &guest}, [&] { return guest.manager()->client().connected(); }))
        << "the guest never got through the tunnel";
    EXPECT_FALSE(LobbyPeer::Shown(guest.screen().dialogPanel.Get()));
}

TEST(Joining, AnEntryThatNamesNoRoomShowsTheWrongRoomIdDialogAndJoinsNothing) {
    const char* entries[] = {"01369", "0136950", "01a695", "+13695", "-13695", " 13695", "13695 ", "099999",
                             "065536", "000000", "", "localhost", "127.0.0.1:70000", "127.0.0.1:"};
    LobbyPeer guest(nlohmann::json{{"tunnelHosts", {{"0", "127.0.0.1"}}}});
    for (const char* entry : entries) {
        SCOPED_TRACE(std::string("\"") + entry + "\"");
        guest.screen().dialogPanel->SetActive(false);
        guest.roomIdField().SetText(entry);
        // The field keeps only what a room ID or HOST:PORT may hold; that much stays to be corrected.
        const std::string held = guest.roomIdField().text();
        guest.joinMenu().JoinLobby();
        guest.Step(60);
        EXPECT_TRUE(LobbyPeer::Shown(guest.screen().dialogPanel.Get()));
        EXPECT_FALSE(LobbyPeer::Shown(guest.screen().lobbySearchPanel.Get()));
        EXPECT_EQ(guest.AnimeInt(), kJoinPanel) << "back where the ID was typed";
        EXPECT_EQ(guest.roomIdField().text(), held) << "the typing is kept to be corrected";
        EXPECT_FALSE(guest.Joining());
    }
}

TEST(Joining, ARoomIdOrHostAndPortStartsAClientToThatRoom) {
    LobbyPeer host(nlohmann::json{{"tunnelMode", "off"}});
    host.screen().Host2Players();
    ASSERT_TRUE(host.Hosting());
    std::uint16_t port = host.manager()->server().Port();
    std::vector<std::string> entries = {"127.0.0.1:" + std::to_string(port)};
    // A room ID names the port in five digits; the system's free ports nearly always have five.
    if (port >= 10000) entries.push_back("0" + std::to_string(port));
    for (const std::string& entry : entries) {
        SCOPED_TRACE(entry);
        LobbyPeer guest(nlohmann::json{{"tunnelHosts", {{"0", "127.0.0.1"}}}});
        guest.roomIdField().SetText(entry);
        guest.joinMenu().JoinLobby();
        ASSERT_TRUE(Until({&host, &guest}, [&] { return guest.manager()->client().connected(); }))
            << "the guest never reached the room";
        EXPECT_FALSE(LobbyPeer::Shown(guest.screen().dialogPanel.Get()));
        guest.manager()->StopClient();
        Until({&host, &guest}, [&] { return false; }, 20);
    }
}
