// A host `carrom` process whose settings put its room behind an OpenSSH server's remote forward
// (a real sshd on 127.0.0.1, started by the test), and a joiner that reaches it only through the
// port the room ID carries.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PeerProcesses.h"
#include "support/Environment.h"
#include "support/SshServer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class SshTunnelPeers : public PeerProcesses {
protected:
    void SetUp() override {
        CARROM_REQUIRE(SshServer::CanRun(), "the SSH tunnel's process test makes a throwaway account: run it as root");
        server_ = std::make_unique<SshServer>();
        ASSERT_TRUE(server_->Running()) << "sshd did not start:\n" << server_->Log();
    }
    void TearDown() override {
        PeerProcesses::TearDown();
        server_.reset();
    }

    // Server "0" is this machine for everybody; the host reaches it over SSH with its key.
    nlohmann::json HostSettings() const {
        return {{"tunnelMode", "ssh"},
                {"tunnelHosts", {{"0", "127.0.0.1"}}},
                {"tunnelSshPort", server_->Port()},
                {"tunnelUser", server_->User()},
                {"tunnelKeyFile", server_->ClientKeyFile()},
                {"tunnelHostKey", server_->HostKeyLine()}};
    }
    static nlohmann::json JoinerSettings() { return {{"tunnelHosts", {{"0", "127.0.0.1"}}}}; }

    static double Seconds(Clock::time_point since) {
        return std::chrono::duration<double>(Clock::now() - since).count();
    }

    // A room of `size` bot processes whose joiners reach the host only through the port the room
    // ID carries: all of them in the lobby, then a few turns told alike by everyone, then the
    // host leaves and the public port closes.
    void PlayThroughTheTunnel(int size) {
        auto started = Clock::now();
        PeerProcess& host =
            Start(HostSettings(), {"--host", std::to_string(size), "--bot", "--name", "Host", "--speed", "4"});
        auto room = host.WaitForEvent("room", 60);
        ASSERT_TRUE(room.has_value()) << "the host never opened its room through the SSH server; its last line: "
                                      << host.Last() << "\n" << server_->Log();
        RecordProperty("secondsToRoom", std::to_string(Seconds(started)));
        const std::string roomId = (*room)["room_id"];
        ASSERT_EQ(roomId.size(), 6u);
        ASSERT_EQ(roomId[0], '0');
        const auto publicPort = static_cast<std::uint16_t>(std::stoi(roomId.substr(1)));

        auto joining = Clock::now();
        std::vector<PeerProcess*> everyone{&host};
        for (int i = 1; i < size; ++i)
            everyone.push_back(&Start(JoinerSettings(), {"--join", roomId, "--bot", "--name", "Guest" + std::to_string(i),
                                                         "--speed", "4"}));
        auto lobby = everyone[1]->WaitFor(
            [](const nlohmann::json& j) { return j.value("event", "") == "lobby" && !j["names"].empty(); }, 60);
        ASSERT_TRUE(lobby.has_value()) << "the first joiner never reached the lobby";
        RecordProperty("secondsToFirstJoinersLobby", std::to_string(Seconds(joining)));

        for (PeerProcess* peer : everyone) {
            auto scene = peer->WaitForEvent("match_scene", 60);
            ASSERT_TRUE(scene.has_value()) << "a peer never reached the match scene; the host's last lobby: "
                                           << host.Last("lobby");
            EXPECT_EQ((*scene)["seats"].size(), static_cast<std::size_t>(size));
            EXPECT_EQ((*scene)["seats"][0], "Host");
        }
        // A few turns, told alike on every side: the match's traffic goes through the tunnel.
        auto third = [](const nlohmann::json& j) { return j.value("event", "") == "turn" && j["turn"] == 3; };
        auto hostTurn = host.WaitFor(third, 120);
        ASSERT_TRUE(hostTurn.has_value()) << "the match did not reach its third turn";
        for (std::size_t i = 1; i < everyone.size(); ++i) {
            auto turn = everyone[i]->WaitFor(third, 60);
            ASSERT_TRUE(turn.has_value()) << "joiner " << i << " never saw the third turn";
            EXPECT_EQ(*turn, *hostTurn) << "joiner " << i;
        }

        EXPECT_EQ(host.Stop(10), 0) << "the host did not leave cleanly";
        EXPECT_TRUE(SshServer::StopsAccepting(publicPort)) << "the room's public port outlives its host";
    }

    std::unique_ptr<SshServer> server_;
};

TEST_F(SshTunnelPeers, TwoProcessesPlayThroughTheServersPortAndTheHostLeavingClosesIt) { PlayThroughTheTunnel(2); }

TEST_F(SshTunnelPeers, FourProcessesPlayThroughTheServersPortAndTheHostLeavingClosesIt) { PlayThroughTheTunnel(4); }

// The token an earlier run's sign-in kept is the account's password: the host logs in with it
// alone, no key, and a joiner reaches its lobby through the forward.
TEST_F(SshTunnelPeers, TheTokenKeptBySignInLogsTheHostInByPassword) {
    nlohmann::json settings = HostSettings();
    settings.erase("tunnelKeyFile");
    const std::string hostDir = DataDir(settings);
    {
        std::ofstream(hostDir + "/tunnel-token") << server_->Password() << "\n";
        fs::permissions(hostDir + "/tunnel-token", fs::perms::owner_read | fs::perms::owner_write);
    }
    peers_.push_back(std::make_unique<PeerProcess>(
        std::vector<std::string>{"--headless", "--data-dir", hostDir, "--host", "2", "--bot", "--name", "Host"}));
    PeerProcess& host = *peers_.back();
    auto room = host.WaitForEvent("room", 60);
    ASSERT_TRUE(room.has_value()) << "the host never logged in with its kept token:\n" << server_->Log();
    const std::string roomId = (*room)["room_id"];
    PeerProcess& guest = Start(JoinerSettings(), {"--join", roomId, "--bot", "--name", "Guest"});
    auto lobby = guest.WaitFor(
        [](const nlohmann::json& j) {
            return j.value("event", "") == "lobby" && j["names"].size() == 2 && j["names"][0] == "Host";
        },
        60);
    EXPECT_TRUE(lobby.has_value()) << "the joiner never reached the host's lobby through the forward";
}

// What the host's player sees when the tunnel server will not have it: the server-error image,
// well within the time limit, and the host stops without opening a room.
TEST_F(SshTunnelPeers, AServerThatWillNotForwardShowsTheHostTheServerErrorImage) {
    struct Case {
        const char* name;
        nlohmann::json change;
    };
    ClosedPort closed;
    const Case cases[] = {
        {"a host key other than the one the settings name", {{"tunnelHostKey", server_->OtherKeyLine()}}},
        {"no server on the port", {{"tunnelSshPort", closed.Port()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json settings = HostSettings();
        settings.update(c.change);
        auto started = Clock::now();
        PeerProcess& host = Start(settings, {"--host", "2", "--bot", "--name", "Host"});
        auto panel = host.WaitForEvent("panel", 30);
        ASSERT_TRUE(panel.has_value()) << "the host showed no dialog image";
        EXPECT_EQ((*panel)["name"], "Image_ServerError");
        EXPECT_LT(Seconds(started), 15.0);
        EXPECT_FALSE(host.WaitForEvent("room", 0.5).has_value());
    }
}

// A host that crashes takes its ssh along: the room's public port does not stay open to nobody.
TEST_F(SshTunnelPeers, AHostKilledOutrightLeavesNoPublicPortBehind) {
    // Its tunnel's private folder cannot go with it: it goes in a folder of the test's instead.
    const std::string scratch = DataDir(nlohmann::json::object());
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string before = tmpdir ? tmpdir : "";
    setenv("TMPDIR", scratch.c_str(), 1);
    PeerProcess& host = Start(HostSettings(), {"--host", "2", "--bot", "--name", "Host"});
    if (tmpdir)
        setenv("TMPDIR", before.c_str(), 1);
    else
        unsetenv("TMPDIR");
    auto room = host.WaitForEvent("room", 60);
    ASSERT_TRUE(room.has_value()) << "the host never opened its room through the SSH server";
    const std::string roomId = (*room)["room_id"];
    ASSERT_EQ(roomId.size(), 6u);
    const auto publicPort = static_cast<std::uint16_t>(std::stoi(roomId.substr(1)));
    ASSERT_FALSE(SshServer::StopsAccepting(publicPort, 0.2)) << "the room's public port does not answer";
    host.Kill();
    EXPECT_TRUE(SshServer::StopsAccepting(publicPort)) << "ssh outlived the host that started it";
}

}  // namespace
