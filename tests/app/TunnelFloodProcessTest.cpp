// A host `carrom` process with few file descriptors to spare (a limit the test sets on it alone),
// and a flood of idle connections to its tunnel's public port from this process, all on
// 127.0.0.1: the host's log stays small, and a real player gets in past the flood's idle sockets
// and after them.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "PeerProcesses.h"

namespace {

using Clock = std::chrono::steady_clock;

// Connections to 127.0.0.1:port that never say anything, opened without waiting for any and
// held until Stop.
class Flood {
public:
    Flood(std::uint16_t port, int count) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int i = 0; i < count; ++i) {
            int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) break;
            fds_.push_back(fd);
            if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) break;
        }
    }
    ~Flood() { Stop(); }
    int Opened() const { return static_cast<int>(fds_.size()); }
    void Stop() {
        for (int fd : fds_) close(fd);
        fds_.clear();
    }

private:
    std::vector<int> fds_;
};

std::size_t LinesOf(const std::string& path) {
    std::ifstream in(path);
    return static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
}

std::string Read(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string Tail(const std::string& text) { return text.size() > 4000 ? text.substr(text.size() - 4000) : text; }

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

struct Flooding {
    rlim_t openFiles;  // the host's limit
    int connections;
    // Whether the descriptors run out during the flood (the tunnel then says so, now and then).
    bool runsOut;
};

void PrintTo(const Flooding& f, std::ostream* os) {
    *os << f.connections << " connections against a limit of " << f.openFiles << " files";
}

class TunnelFlood : public PeerProcesses, public ::testing::WithParamInterface<Flooding> {};

TEST_P(TunnelFlood, LeavesTheHostsLogSmallAndRealPlayersStillJoin) {
    const Flooding row = GetParam();
    rlimit own{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &own), 0);
    if (own.rlim_cur < static_cast<rlim_t>(row.connections) + 64)
        GTEST_SKIP() << "this test runner may open too few files";

    const nlohmann::json local = {{"tunnelHosts", {{"0", "127.0.0.1"}}}};
    const std::string log = DataDir({}) + "/host.log";
    PeerProcess& host = Start(local, {"--host", "4", "--bot", "--name", "Host"}, log);
    ASSERT_TRUE(host.started());
    const rlimit limit{row.openFiles, row.openFiles};
    ASSERT_EQ(prlimit(host.pid(), RLIMIT_NOFILE, &limit, nullptr), 0) << std::strerror(errno);
    auto room = host.WaitForEvent("room", 60);
    ASSERT_TRUE(room.has_value()) << "the host never opened its room:\n" << Read(log).substr(0, 4000);
    const std::string roomId = (*room)["room_id"];
    ASSERT_EQ(roomId.size(), 6u);
    const auto publicPort = static_cast<std::uint16_t>(std::stoi(roomId.substr(1)));

    // A real player joining; the seconds until the host's lobby shows it. One who meets the
    // moment the host has no descriptor to spare is turned away ("That room ID does not lead to a
    // room.") and, as a person would, tries again.
    auto join = [&](const std::string& name) {
        const auto asked = Clock::now();
        for (int attempt = 0; attempt < 3; ++attempt) {
            Start(local, {"--join", roomId, "--bot", "--name", name});
            auto shown = host.WaitFor(
                [&](const nlohmann::json& j) {
                    if (j.value("event", "") != "lobby") return false;
                    for (const auto& n : j["names"])
                        if (n == name) return true;
                    return false;
                },
                20);
            if (shown) return Seconds(asked);
        }
        return -1.0;
    };

    const std::size_t before = LinesOf(log);
    Flood flood(publicPort, row.connections);
    ASSERT_EQ(flood.Opened(), row.connections);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const std::size_t written = LinesOf(log) - before;
    RecordProperty("logLinesDuringFlood", std::to_string(written));
    // A few lines for each connection at most, however long the flood lasts; a loop that spins on
    // a failing accept writes hundreds of thousands a second.
    EXPECT_LE(written, 2u * static_cast<std::size_t>(row.connections) + 100) << Read(log).substr(0, 4000);

    if (row.runsOut)
        EXPECT_NE(Read(log).find("The tunnel could not take a player's connection"), std::string::npos);
    // The flood's sockets still open, then closed.
    const double whileHeld = join("Held");
    EXPECT_GE(whileHeld, 0) << "no real player got in past the flood's idle connections:\n" << Tail(Read(log));
    RecordProperty("secondsToJoinPastTheIdleFlood", std::to_string(whileHeld));
    flood.Stop();
    const double afterwards = join("After");
    EXPECT_GE(afterwards, 0) << "no real player got in after the flood";
    RecordProperty("secondsToJoinAfterTheFlood", std::to_string(afterwards));
    // The host's log names where the players really came from, not only the tunnel's own end.
    EXPECT_NE(Read(log).find("A player from 127.0.0.1:"), std::string::npos);
}

// The usual limit, with room for every connection of the flood but not for what an unlimited
// tunnel would hold; and a limit so low that the descriptors run out all the same.
INSTANTIATE_TEST_SUITE_P(Limits, TunnelFlood,
                         ::testing::Values(Flooding{1024, 700, false}, Flooding{32, 300, true}),
                         [](const ::testing::TestParamInfo<Flooding>& info) {
                             return std::to_string(info.param.openFiles) + "Files" +
                                    std::to_string(info.param.connections) + "Connections";
                         });

}  // namespace
