// Separate `carrom` processes on this machine, one of which stops (SIGSTOP, as a frozen machine or
// a pulled cable would leave it: its sockets stay open and nothing comes through them), or runs
// out of file descriptors under a flood of connections. The others are told within the silence
// time-out of the wall clock: a stopped player's seat waits for it, a stopped host's clients
// have lost their connection; a joiner gives up on a stopped host; a host out
// of descriptors neither spins nor floods its log and lets a real player in once the flood stops.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <asio.hpp>

#include "PeerProcesses.h"
#include "support/FreePort.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

bool IsEvent(const nlohmann::json& j, const char* event) { return j.value("event", "") == event; }

class RoomProcesses : public PeerProcesses {
protected:
    // Joiners resolve the room ID's server "0" to this machine.
    nlohmann::json Settings() const { return {{"tunnelHosts", {{"0", "127.0.0.1"}}}}; }

    // A bot host of a room of `size`; its room ID, or empty (with a failure).
    std::string Open(int size, const nlohmann::json& settings, const std::string& logPath = {}) {
        PeerProcess& host = Start(settings, {"--host", std::to_string(size), "--bot", "--name", "Host", "--speed", "4"},
                                  logPath);
        auto room = host.WaitForEvent("room", 60);
        if (!room) {
            ADD_FAILURE() << "the host never opened its room";
            return {};
        }
        return (*room)["room_id"];
    }
    PeerProcess& Join(const std::string& roomId, const std::string& name) {
        return Start(Settings(), {"--join", roomId, "--bot", "--name", name, "--speed", "4"});
    }
};

// One peer that stops, where, and what the others show for it.
struct Silence {
    const char* name;
    int size;             // players in the room
    const char* where;    // "lobby", "first turn" (seat 0, the host, strikes) or "seat 1's turn"
    bool hostStops;       // otherwise the first joiner stops
    const char* told;     // "waiting", "Panel_ConnectionLost" or "left the lobby"
};

void PrintTo(const Silence& s, std::ostream* os) { *os << s.name; }

class SilentPeers : public RoomProcesses, public ::testing::WithParamInterface<Silence> {};

TEST_P(SilentPeers, TheOthersAreToldWithinTheSilenceTimeOut) {
    const Silence& row = GetParam();
    const std::string roomId = Open(row.size, Settings());
    ASSERT_FALSE(roomId.empty());
    PeerProcess& host = *peers_[0];
    PeerProcess& guest = Join(roomId, "Guest");
    const std::string where = row.where;
    if (where == "lobby") {
        // Room for more: the host waits in the lobby with its guest.
        ASSERT_TRUE(host.WaitFor([](const nlohmann::json& j) { return IsEvent(j, "lobby") && j["names"][1] == "Guest"; }, 60));
    } else {
        ASSERT_TRUE(host.WaitForEvent("turn", 60)) << "the match never started";
        ASSERT_TRUE(guest.WaitForEvent("turn", 30));
        if (where == "seat 1's turn")
            ASSERT_TRUE(host.WaitFor([](const nlohmann::json& j) { return IsEvent(j, "turn") && j["seat"] == 1; }, 60))
                << "the turn never reached the guest";
    }
    PeerProcess& stops = row.hostStops ? host : guest;
    PeerProcess& other = row.hostStops ? guest : host;
    const std::size_t seen = other.Lines().size();
    const auto stoppedAt = Clock::now();
    stops.Signal(SIGSTOP);
    const std::string told = row.told;
    auto line = other.WaitFor(
        [&](const nlohmann::json& j) {
            if (told == "left the lobby") return IsEvent(j, "lobby") && j["names"][1] != "Guest";
            if (told == "waiting") return IsEvent(j, "waiting") && j["name"] == "Guest" && j["seconds"] == 60;
            return IsEvent(j, "panel") && j["name"] == told;
        },
        30, seen);
    const double waited = SecondsSince(stoppedAt);
    stops.Signal(SIGCONT);
    ASSERT_TRUE(line.has_value()) << "nobody was told within 30 s";
    std::printf("[ figures  ] %s: the others were told after %.1f s\n", row.name, waited);
    // Ten seconds after it was last heard: at most a keepalive period (2 s) before it stopped,
    // plus a few frames of a loaded machine.
    EXPECT_GT(waited, 7.5);
    EXPECT_LT(waited, 14.0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SilentPeers,
    ::testing::Values(Silence{"a client stopped in the lobby", 4, "lobby", false, "left the lobby"},
                      Silence{"the host stopped in the lobby", 4, "lobby", true, "Panel_ConnectionLost"},
                      Silence{"a client stopped in someone else's turn", 2, "first turn", false, "waiting"},
                      Silence{"a client stopped in its own turn", 2, "seat 1's turn", false, "waiting"},
                      Silence{"the host stopped in its own turn", 2, "first turn", true, "Panel_ConnectionLost"}),
    [](const ::testing::TestParamInfo<Silence>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST_F(RoomProcesses, JoiningAStoppedHostGivesUpWithTheInvalidRoomPanel) {
    const std::string roomId = Open(2, Settings());
    ASSERT_FALSE(roomId.empty());
    peers_[0]->Signal(SIGSTOP);
    const auto start = Clock::now();
    // At the game's own pace: its patience is the wall clock's either way.
    PeerProcess& late = Start(Settings(), {"--join", roomId, "--bot", "--name", "Late"});
    auto panel = late.WaitForEvent("panel", 40);
    const double waited = SecondsSince(start);
    peers_[0]->Signal(SIGCONT);
    ASSERT_TRUE(panel.has_value()) << "the joiner kept waiting";
    EXPECT_EQ((*panel)["name"], "Panel_InvalidRoomId");
    std::printf("[ figures  ] joining a stopped host: the invalid room panel after %.1f s (start-up included)\n", waited);
    EXPECT_GT(waited, 9.5);
    EXPECT_LT(waited, 20.0);
    EXPECT_EQ(late.WaitExit(10), 1);
}

// CPU seconds the process has used so far.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::vector<std::string> fields;
    for (std::string f; rest >> f;) fields.push_back(f);
    if (fields.size() < 13) return -1;
    // After the name: state is field 3 of stat, utime and stime are 14 and 15.
    return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::size_t OpenDescriptors(pid_t pid) {
    std::size_t n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd");
         it != std::filesystem::directory_iterator(); ++it)
        ++n;
    return n;
}

std::size_t LinesIn(const std::string& path) {
    std::ifstream in(path);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

TEST_F(RoomProcesses, AHostOutOfDescriptorsNeitherSpinsNorFloodsItsLogAndLetsAPlayerInAfterwards) {
    const std::uint16_t gamePort = FreePort();
    nlohmann::json settings = Settings();
    settings["gamePort"] = gamePort;
    const std::string log = DataDir({}) + "/host.log";
    const std::string roomId = Open(2, settings, log);
    ASSERT_FALSE(roomId.empty());
    PeerProcess& host = *peers_[0];
    // A limit a few descriptors above what the host holds, set on the host alone.
    const rlim_t limit = OpenDescriptors(host.pid()) + 8;
    const rlimit low{limit, limit};
    ASSERT_EQ(prlimit(host.pid(), RLIMIT_NOFILE, &low, nullptr), 0);

    const std::size_t linesBefore = LinesIn(log);
    const double cpuBefore = CpuSeconds(host.pid());
    asio::io_context io;
    std::vector<std::unique_ptr<asio::ip::tcp::socket>> flood;
    for (int i = 0; i < 200; ++i) {
        auto s = std::make_unique<asio::ip::tcp::socket>(io);
        asio::error_code ec;
        s->connect({asio::ip::make_address("127.0.0.1"), gamePort}, ec);
        if (!ec) flood.push_back(std::move(s));
    }
    EXPECT_GT(flood.size(), 100u) << "the flood never reached the game port";
    const double floodSeconds = 4;
    std::this_thread::sleep_for(std::chrono::duration<double>(floodSeconds));
    const double cpu = CpuSeconds(host.pid()) - cpuBefore;
    const std::size_t lines = LinesIn(log) - linesBefore;
    const std::size_t flooded = flood.size();
    flood.clear();

    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Too many open files"), std::string::npos) << "the flood never ran the host out";
    std::printf("[ figures  ] a flood of %zu connections for %.0f s at a limit of %ju descriptors: %zu log lines, "
                "%.2f s of CPU\n",
                flooded, floodSeconds, static_cast<std::uintmax_t>(limit), lines, cpu);
    EXPECT_LT(lines, 40u) << "the log is flooded";
    EXPECT_LT(cpu, floodSeconds / 2) << "the host spins";

    // The host lets go of the flood's sockets as their ends close; a player who comes before it
    // has would find no descriptor left for the tunnel and the game, as the limit intends.
    const auto start = Clock::now();
    const auto released = [&] { return OpenDescriptors(host.pid()) + 6 <= limit; };
    while (!released() && Clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(released()) << "the host kept the flood's sockets: " << OpenDescriptors(host.pid()) << " open of "
                            << limit;
    PeerProcess& guest = Join(roomId, "Guest");
    ASSERT_TRUE(guest.WaitForEvent("match_scene", 60)) << "no real player got in after the flood";
    if (HasFailure()) std::printf("--- the host's log\n%s\n", text.c_str());
    std::printf("[ figures  ] after the flood a player was in the match %.1f s after it started\n", SecondsSince(start));
}

}  // namespace

namespace {

TEST_F(RoomProcesses, AFiveSecondCutHealsWithNothingButAPause) {
    const std::string roomId = Open(2, Settings());
    ASSERT_FALSE(roomId.empty());
    PeerProcess& host = *peers_[0];
    PeerProcess& guest = Join(roomId, "Guest");
    ASSERT_TRUE(host.WaitForEvent("turn", 60)) << "the match never started";
    ASSERT_TRUE(guest.WaitForEvent("turn", 30));
    guest.Signal(SIGSTOP);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    guest.Signal(SIGCONT);
    // The match goes on: both peers tell the turns after the cut, and nobody is told of a loss.
    auto later = [](const nlohmann::json& j) { return IsEvent(j, "turn") && j["turn"].get<int>() >= 3; };
    EXPECT_TRUE(host.WaitFor(later, 90).has_value()) << "the match stalled after the cut";
    EXPECT_TRUE(guest.WaitFor(later, 30).has_value());
    for (PeerProcess* p : {&host, &guest}) {
        EXPECT_FALSE(p->WaitForEvent("player_left", 0).has_value());
        EXPECT_FALSE(p->WaitForEvent("panel", 0).has_value());
    }
}

}  // namespace
