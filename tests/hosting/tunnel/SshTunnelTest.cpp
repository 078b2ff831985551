// The SSH tunnel against a real OpenSSH server on 127.0.0.1, started for each test; servers that
// misbehave are stand-ins on 127.0.0.1 too.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EchoServer.h"
#include "TestClient.h"
#include "hosting/DesktopHostPlugin.h"
#include "hosting/PluginReplies.h"
#include "hosting/RoomIdCodec.h"
#include "hosting/tunnel/SshHostKey.h"
#include "hosting/tunnel/SshTunnel.h"
#include "platform/core/Log.h"
#include "support/Environment.h"
#include "support/SshServer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

TEST(SshTunnelOutput, ReadsTheAllocatedPortAndVersionTroubleFromSshsLines) {
    // 65535 is the highest port there is, so 65536 and 0 fall just outside the range. Leading
    // blanks are tolerated, but other text before the phrase, or a line that stops after the
    // number, gives no port.
    const std::pair<const char*, std::optional<std::uint16_t>> ports[] = {
        {"Allocated port 42241 for remote forward to 127.0.0.1:45555", 42241},
        {"  Allocated port 65535 for remote forward to 127.0.0.1:1", 65535},
        {"Allocated port 0 for remote forward to 127.0.0.1:45555", std::nullopt},
        {"Allocated port 65536 for remote forward to 127.0.0.1:45555", std::nullopt},
        {"Allocated port -5 for remote forward to 127.0.0.1:45555", std::nullopt},
        {"Allocated port  for remote forward to 127.0.0.1:45555", std::nullopt},
        {"Allocated port 42241", std::nullopt},
        {"Warning: Allocated port 42241 for remote forward", std::nullopt},
        {"Permission denied (publickey,password).", std::nullopt},
    };
    for (const auto& [line, port] : ports) EXPECT_EQ(SshTunnel::AllocatedPort(line), port) << line;

    EXPECT_TRUE(SshTunnel::TellsOfAnotherVersion("Protocol major versions differ: 2 vs. 1"));
    EXPECT_TRUE(SshTunnel::TellsOfAnotherVersion(
        "Unable to negotiate with 127.0.0.1 port 22: no matching host key type found. Their offer: ssh-dss"));
    // A refused host key is a failure of another kind and must not be reported as a version
    // mismatch.
    EXPECT_FALSE(SshTunnel::TellsOfAnotherVersion("Host key verification failed."));
}

// Every line the host plugin's thread logs (it has no App, so it writes to the fallback logger),
// caught by the same in-memory sink an App's logger writes through.
class LogCapture {
public:
    // The logger made here is only a way to get a sink that writes into lines_; the sink is kept
    // and the logger dropped. lines_ is declared before sink_ because this initializer already
    // uses it.
    LogCapture() : sink_(MakeAppLogger("capture", lines_, false)->sinks().front()) {
        Logger().sinks().push_back(sink_);
    }
    // The fallback logger outlives this object, so exactly the sink added by the constructor is
    // taken out again; otherwise later tests would go on writing into it.
    ~LogCapture() {
        auto& sinks = Logger().sinks();
        std::erase(sinks, sink_);
    }
    bool Contains(const std::string& text) const { return lines_->Contains(text); }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    std::size_t Count(const std::string& text) const {
        std::size_t n = 0;
        for (const LogLine& line : lines_->Lines()) n += line.text.find(text) != std::string::npos;
        return n;
    }
    std::string All() const {
        std::string all;
        for (const LogLine& line : lines_->Lines()) all += line.text + "\n";
        return all;
    }

private:
    std::shared_ptr<MemoryLogSink> lines_ = std::make_shared<MemoryLogSink>();
    spdlog::sink_ptr sink_;
};

// The processes this test process started and has not reaped yet (zombies included).
std::vector<pid_t> ChildrenNamed(const std::string& name) {
    std::vector<pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string id = entry.path().filename().string();
        // Only the all-digit entries of /proc are processes.
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The name stands in parentheses and may contain blanks or parentheses itself, so it runs
        // from the first '(' to the last ')'.
        std::size_t open = text.find('('), close = text.rfind(')');
        // A process can end between the listing and the read, which leaves the text empty; it is
        // passed over.
        if (open == std::string::npos || close == std::string::npos) continue;
        // Skips the ')' and the blank after it. For "812 (ssh) S 700 ..." the rest is "S 700 ...",
        // which gives state S and parent 700.
        std::istringstream rest(text.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == getpid() && text.substr(open + 1, close - open - 1) == name)
            children.push_back(std::stoi(id));
    }
    return children;
}

// The kernel separates the arguments with zero bytes, so each is read up to the next one and may
// hold blanks. A process that has already gone gives an empty list.
std::vector<std::string> CommandLineOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
    std::vector<std::string> args;
    for (std::string arg; std::getline(file, arg, '\0');) args.push_back(arg);
    return args;
}

std::string Contents(const fs::path& path) {
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A server on 127.0.0.1 that takes connections and sends `greeting` (nothing at all when empty),
// then holds them open.
class FakeSshServer {
public:
    explicit FakeSshServer(std::string greeting) : greeting_(std::move(greeting)) {
        // Queued before the thread starts, or run() would find no work and return.
        Accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~FakeSshServer() {
        io_.stop();
        thread_.join();
    }
    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }

private:
    void Accept() {
        acceptor_.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
            if (ec) return;
            // The socket stays here until the server is destroyed, which keeps the connection
            // open. Holding it by pointer keeps its address fixed while the vector grows, as a
            // write may still be running on it.
            held_.push_back(std::make_unique<asio::ip::tcp::socket>(std::move(socket)));
            // With an empty greeting the client is connected but hears nothing, which is how a
            // server that never answers is played.
            if (!greeting_.empty())
                asio::async_write(*held_.back(), asio::buffer(greeting_), [](const asio::error_code&, std::size_t) {});
            Accept();
        });
    }
    std::string greeting_;
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_{io_, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)};
    std::vector<std::unique_ptr<asio::ip::tcp::socket>> held_;
    std::thread thread_;
};

// Gives each test a real SSH server with its own account, a game to forward to, and settings that
// already fit both, so a test changes only what it is about. The plugin itself is made in the test
// body: it is destroyed before TearDown runs, which can then insist that no ssh is left. Host and
// Joined cover the way from opening a room to the address a player connects to.
class SshTunnelTest : public ::testing::Test {
protected:
    void SetUp() override {
        CARROM_REQUIRE(SshServer::CanRun(), "the SSH tunnel's tests make a throwaway account: run them as root");
        server_ = std::make_unique<SshServer>();
        ASSERT_TRUE(server_->Running()) << "sshd did not start:\n" << server_->Log();
        settings.mode = TunnelSettings::Mode::Ssh;
        // Joined resolves room IDs through this same table, so the "0" entry must name the address
        // the server listens on.
        settings.hosts = {{"0", "127.0.0.1"}};
        settings.sshPort = server_->Port();
        settings.sshUser = server_->User();
        // Taken from the running server, so the pinned key matches unless a test replaces it.
        settings.sshHostKey = HostKey(server_->HostKeyLine());
        settings.openTimeout = std::chrono::seconds(30);  // generous: the rows that fail fail at once
    }
    void TearDown() override {
        // Checked before the server goes away, so an ssh that would end merely because its server
        // stopped is still caught. Zombies count too, so ending ssh without waiting for it fails
        // here.
        EXPECT_TRUE(ChildrenNamed("ssh").empty()) << "an ssh process was left running or unreaped";
        server_.reset();
    }

    // Keeps only the type and the key data of the line, joined by one blank; a line that cannot be
    // parsed gives an empty string.
    static std::string HostKey(const std::string& line) {
        std::optional<SshHostKey> key = SshHostKey::FromLine(line);
        return key ? key->type + " " + key->base64 : std::string();
    }

    // The plugin's reply to a hosting, waited for up to the time limit and a few seconds more.
    std::optional<std::string> Host(DesktopHostPlugin& plugin) {
        // A hosting refused at once and a reply that never comes both give an empty result.
        if (!plugin.getRoomId(replies->RoomIdCallbackInto())) return std::nullopt;
        // With the fixture's 30 seconds this waits at most 35.
        auto deadline = Clock::now() + settings.openTimeout + std::chrono::seconds(5);
        while (Clock::now() < deadline) {
            if (auto reply = replies->roomId.Take()) return reply;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return std::nullopt;
    }

    // The public port a room ID names, read back as a joiner reads it.
    std::optional<JoinAddress> Joined(const std::string& reply) {
        HostReply read = RoomIdCodec::ReadHostReply(reply);
        // An error reply names no room, so there is no address to resolve.
        if (read.kind != HostReply::Kind::RoomOpen) return std::nullopt;
        return RoomIdCodec::ResolveJoin(read.roomId, settings);
    }

    // The one ssh this process runs, and the private folder its command line names.
    std::pair<pid_t, fs::path> SshAndItsFolder() {
        std::vector<pid_t> ssh = ChildrenNamed("ssh");
        // None or several would make the answer ambiguous; callers check for process 0 before they
        // use the result.
        if (ssh.size() != 1) return {0, {}};
        for (const std::string& arg : CommandLineOf(ssh[0])) {
            // The opening quote is part of the option text, and the closing one goes with the file
            // name: UserKnownHostsFile="/tmp/a/known" loses its prefix and then its last part,
            // leaving /tmp/a.
            const std::string option = "UserKnownHostsFile=\"";
            if (arg.starts_with(option)) return {ssh[0], fs::path(arg.substr(option.size())).parent_path()};
        }
        return {ssh[0], {}};
    }

    // Declared first, so it is already listening when the server and the plugin start and is the
    // last member to be destroyed.
    LogCapture log;
    std::unique_ptr<SshServer> server_;
    EchoServer game;
    TunnelSettings settings;
    std::shared_ptr<PluginReplies> replies = PluginReplies::Create();
};

TEST_F(SshTunnelTest, ForwardsPlayersThroughTheServersPortUntilTheServerCloses) {
    DesktopHostPlugin plugin(settings);
    plugin.configure(server_->Password());
    auto started = Clock::now();
    std::optional<std::string> reply = Host(plugin);
    ASSERT_TRUE(reply) << log.All();
    // The time is only recorded in the test report; no limit is set on it here.
    RecordProperty("msToAddress", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                       Clock::now() - started).count()));
    std::optional<JoinAddress> joined = Joined(*reply);
    ASSERT_TRUE(joined) << *reply << "\n" << log.All();
    EXPECT_EQ(joined->host, "127.0.0.1") << "joiners must find the server the room is on";
    // The log holds the port ssh itself announced, so the one decoded from the room ID is compared
    // with an independent source.
    EXPECT_TRUE(log.Contains("Allocated port " + std::to_string(joined->port))) << "the room ID carries another port";

    // The transport tells its port only after the room ID has come.
    plugin.SetGamePort(game.Port());
    TestClient first, second;
    ASSERT_TRUE(first.Connect(joined->port));
    ASSERT_TRUE(second.Connect(joined->port));
    // 200000 bytes are about 49 of the echo server's 4096-byte buffers, so the data has to pass in
    // many pieces.
    ExpectBothPlayersServed(first, second, game, 200000);

    // The folder is known only from ssh's command line, so it must be looked up while the process
    // is still alive.
    auto [ssh, folder] = SshAndItsFolder();
    ASSERT_NE(ssh, 0);
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::exists(folder));

    plugin.closeServer();
    EXPECT_TRUE(first.ClosedByPeer()) << "closing the server must cut the connections it carries";
    EXPECT_TRUE(second.ClosedByPeer());
    EXPECT_TRUE(SshServer::StopsAccepting(joined->port)) << "the server's public port still accepts after closeServer";
    // Looked at without waiting: ssh must be gone and reaped by the time closeServer returns, not
    // some time later.
    EXPECT_TRUE(ChildrenNamed("ssh").empty()) << "closeServer must end and reap ssh";
    EXPECT_FALSE(fs::exists(folder)) << "the private folder outlives the tunnel";
}

TEST_F(SshTunnelTest, TheTokenReachesSshOnlyThroughItsPasswordHelper) {
    DesktopHostPlugin plugin(settings);
    // Contains the right password, so a search for the password also finds the wrong token
    // wherever it was written out.
    const std::string wrong = "WrongToken" + server_->Password();
    plugin.configure(wrong);
    EXPECT_EQ(Host(plugin), std::string(HostPlugin::kServerError));

    // The same plugin is used again, which shows that a failed attempt does not keep a later one
    // from succeeding.
    plugin.configure(server_->Password());
    std::optional<std::string> reply = Host(plugin);
    ASSERT_TRUE(reply && Joined(*reply)) << log.All();

    auto [ssh, folder] = SshAndItsFolder();
    ASSERT_NE(ssh, 0);
    for (const std::string& arg : CommandLineOf(ssh))
        EXPECT_EQ(arg.find(server_->Password()), std::string::npos) << "the token is on ssh's command line";
    ASSERT_FALSE(folder.empty());
    struct stat info {};
    // Asked while the tunnel is up, since the folder is removed when it closes.
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    // The mask leaves the permission bits alone: the owner may do everything, group and others
    // nothing.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        ++files;
        EXPECT_EQ(Contents(entry.path()).find(server_->Password()), std::string::npos)
            << entry.path().filename() << " holds the token";
    }
    // Without a minimum, an empty folder would let the search above pass without having looked at
    // anything.
    EXPECT_GE(files, 2) << "the password helper and the pinned key";
    // Closed before the log is searched, so the lines written while shutting down are covered as
    // well.
    plugin.closeServer();
    for (const std::string& secret : {server_->Password(), wrong})
        EXPECT_FALSE(log.Contains(secret)) << "a token reached the log";
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(SshTunnelTest, EveryFailureGivesItsReplyWithinTheTimeLimit) {
    ClosedPort closed;
    FakeSshServer silent("");
    FakeSshServer oldVersion("SSH-1.5-Carrom\r\n");
    // A second server that refuses forwarding, with its own port, account, key and password; the
    // row that uses it has to swap all four, or it would fail for another reason.
    SshServer noForwards(false);
    ASSERT_TRUE(noForwards.Running()) << noForwards.Log();
    struct Row {
        const char* name;
        // Edits copies of the working settings and token, so each row departs from a setup that
        // would otherwise succeed.
        std::function<void(TunnelSettings&, std::string& token)> change;
        const char* reply;
        const char* logged;  // what tells this failure from the others
    };
    const Row rows[] = {
        {"nothing listens", [&](TunnelSettings& s, std::string&) { s.sshPort = closed.Port(); },
         HostPlugin::kServerError, "Connection refused"},
        {"wrong token", [](TunnelSettings&, std::string& token) { token += "x"; }, HostPlugin::kServerError,
         "Permission denied"},
        {"another host key",
         [&](TunnelSettings& s, std::string&) { s.sshHostKey = HostKey(server_->OtherKeyLine()); },
         HostPlugin::kServerError, "host key is not the one build setting 'tunnelHostKey' pins"},
        {"no host key", [](TunnelSettings& s, std::string&) { s.sshHostKey.clear(); }, HostPlugin::kServerError,
         "'tunnelHostKey'"},
        {"forwarding refused",
         [&](TunnelSettings& s, std::string& token) {
             s.sshPort = noForwards.Port();
             s.sshUser = noForwards.User();
             s.sshHostKey = HostKey(noForwards.HostKeyLine());
             token = noForwards.Password();
         },
         HostPlugin::kServerError, "remote port forwarding failed"},
        {"a server that never answers",
         [&](TunnelSettings& s, std::string&) {
             s.sshPort = silent.Port();
             // This row has to run the whole limit out, so it gets one second instead of the
             // fixture's thirty.
             s.openTimeout = std::chrono::seconds(1);
         },
         HostPlugin::kServerError, "gave no public port within"},
        {"an SSH-1 server", [&](TunnelSettings& s, std::string&) { s.sshPort = oldVersion.Port(); },
         HostPlugin::kVersionError, "Protocol major versions differ"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Copied afresh for each row, so no change carries over into the next.
        TunnelSettings changed = settings;
        std::string token = server_->Password();
        row.change(changed, token);
        DesktopHostPlugin plugin(changed);
        plugin.configure(token);
        auto started = Clock::now();
        ASSERT_TRUE(plugin.getRoomId(replies->RoomIdCallbackInto()));
        std::optional<std::string> reply;
        // Waits longer than the limit asserted below, so a late reply is reported as late and not
        // as missing. With a one-second limit it polls for up to 21 seconds, while anything from 9
        // seconds on fails.
        while (!reply && Clock::now() < started + changed.openTimeout + std::chrono::seconds(20)) {
            reply = replies->roomId.Take();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        auto took = Clock::now() - started;
        // An empty reply differs from any text, so a plugin that never answered fails here too.
        EXPECT_EQ(reply, std::string(row.reply)) << log.All();
        // The limit and the time to end ssh and clean up after it, on a machine that may be busy.
        EXPECT_LT(took, changed.openTimeout + std::chrono::seconds(8));
        EXPECT_TRUE(log.Contains(row.logged)) << log.All();
        // The plugin still exists at this point, so the failure itself must have cleaned up; its
        // destructor has not had the chance.
        EXPECT_TRUE(ChildrenNamed("ssh").empty()) << "a failed tunnel left ssh behind";
    }
}

TEST_F(SshTunnelTest, ASessionThatEndsWhileTheRoomIsOpenIsToldOnce) {
    // This account also takes a key, as a rented server would: no token at all.
    settings.sshKeyFile = server_->ClientKeyFile();
    // configure is not called, so the key file is all this plugin has to sign in with.
    DesktopHostPlugin plugin(settings);
    plugin.SetGamePort(game.Port());
    std::optional<std::string> reply = Host(plugin);
    ASSERT_TRUE(reply) << log.All();
    std::optional<JoinAddress> joined = Joined(*reply);
    ASSERT_TRUE(joined) << *reply << "\n" << log.All();
    TestClient player;
    ASSERT_TRUE(player.Connect(joined->port));
    // Proves the forwarding worked before ssh is killed, so the end seen later comes from losing
    // the session.
    EXPECT_EQ(player.Receive(7), EchoServer::kGreeting);

    auto [ssh, folder] = SshAndItsFolder();
    // Must stop the test here: kill with process 0 signals the whole process group, this test
    // included.
    ASSERT_NE(ssh, 0);
    // SIGKILL cannot be caught, so ssh gets no chance to say goodbye or tidy up, and the plugin
    // has to notice the end by itself.
    kill(ssh, SIGKILL);
    const std::string told = "session with its server has ended";
    // The loss is noticed on another thread at a time of its own, so the log is polled for up to
    // 15 seconds.
    auto deadline = Clock::now() + std::chrono::seconds(15);
    while (!log.Contains(told) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(player.ClosedByPeer());
    EXPECT_TRUE(SshServer::StopsAccepting(joined->port));
    // Closing a room whose session is already gone must not report the loss again, so the count is
    // taken only after this call.
    plugin.closeServer();
    EXPECT_EQ(log.Count(told), 1u) << log.All();
    // The killed ssh could not have removed its folder, so the plugin must have done it.
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
