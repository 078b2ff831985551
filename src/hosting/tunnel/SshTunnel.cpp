#include "hosting/tunnel/SshTunnel.h"

#include <asio/ip/tcp.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <utility>

#include "hosting/os/ChildProcess.h"
#include "hosting/tunnel/PortForwarder.h"
#include "hosting/os/PrivateTempDir.h"
#include "platform/core/Log.h"

extern char** environ;

namespace {

// The name the pinned host key is filed under, whatever the server is reached by.
constexpr char kHostAlias[] = "carrom-tunnel-server";
// The password helper's only source of the token.
constexpr char kSecretVariable[] = "CARROM_TUNNEL_SECRET";
// ssh leaves at once on SIGTERM; this only bounds a wedged one.
constexpr std::chrono::milliseconds kStopGrace{2000};
// Keep-alives, so a server that vanished is noticed within a minute or so.
constexpr char kAliveInterval[] = "ServerAliveInterval=15";
constexpr char kAliveCount[] = "ServerAliveCountMax=3";

// Prints the token from its environment: the script itself holds no secret.
constexpr char kAskPassScript[] = "#!/bin/sh\nprintf '%s\\n' \"$CARROM_TUNNEL_SECRET\"\n";

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Environment variables of ours that must not reach ssh: another password helper, an agent
// that would offer keys the settings did not name, an earlier secret.
bool Withheld(std::string_view entry) {
    for (std::string_view name : {"SSH_ASKPASS", "SSH_ASKPASS_REQUIRE", "SSH_AUTH_SOCK", kSecretVariable})
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') return true;
    return false;
}

}  // namespace

SshTunnel::SshTunnel(asio::io_context& io, const TunnelSettings& settings, std::string token,
                     const std::atomic<std::uint16_t>& gamePort)
    : host_(settings.ServerHost(settings.server)),
      settings_(settings),
      token_(std::move(token)),
      forwarder_(std::make_shared<PortForwarder>(io, gamePort)),
      deadline_(io),
      errors_(io) {}

SshTunnel::~SshTunnel() {
    // Whoever waited has gone with its owner; only the child and the folder are left to end.
    pending_ = nullptr;
    if (state_ != State::Closed) Shut(Failure::ServerError);
}

std::optional<std::uint16_t> SshTunnel::AllocatedPort(std::string_view line) {
    constexpr std::string_view kBefore = "Allocated port ", kAfter = " for remote forward";
    line = Trimmed(line);
    if (!line.starts_with(kBefore)) return std::nullopt;
    line.remove_prefix(kBefore.size());
    unsigned port = 0;
    auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), port);
    if (ec != std::errc() || end == line.data() || port == 0 || port > 65535) return std::nullopt;
    if (!std::string_view(end, static_cast<std::size_t>(line.data() + line.size() - end)).starts_with(kAfter))
        return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

bool SshTunnel::TellsOfAnotherVersion(std::string_view line) {
    return line.find("Protocol major versions differ") != std::string_view::npos ||
           line.find("Unable to negotiate") != std::string_view::npos;
}

void SshTunnel::Open(Opened opened) {
    Close();
    pending_ = std::move(opened);
    state_ = State::Opening;
    anotherVersion_ = false;
    hostKeyRefused_ = false;
    partialLine_.clear();
    if (!Launch()) {
        Shut(Failure::ServerError);
        return;
    }
    Log::Info("The SSH tunnel is logging in to its server for a public port");
    deadline_.expires_after(settings_.openTimeout);
    deadline_.async_wait([self = shared_from_this(), session = session_](const asio::error_code& ec) {
        if (!ec && session == self->session_) self->OnTimeout();
    });
    ReadErrors();
}

bool SshTunnel::Launch() {
    if (settings_.sshHostKey.empty()) {
        Log::Error("The SSH tunnel has no host key to know its server by (build setting 'tunnelHostKey')");
        return false;
    }
    if (settings_.sshUser.empty()) {
        Log::Error("The SSH tunnel has no account to log in with (build setting 'tunnelUser')");
        return false;
    }
    if (token_.empty() && settings_.sshKeyFile.empty())
        Log::Warn("The SSH tunnel has neither a token nor a key (build setting 'tunnelKeyFile'); "
                  "only a server that asks for neither lets it in");
    dir_ = PrivateTempDir::Make("carrom-tunnel-");
    if (!dir_) {
        Log::Error("The SSH tunnel cannot make its private folder: {}", std::strerror(errno));
        return false;
    }
    // ssh reads these paths from option text, where quotes and percent signs mean something.
    if (dir_->Path().find_first_of("\"%") != std::string::npos) {
        Log::Error("The SSH tunnel's private folder has a quote or percent sign in its path; "
                   "point TMPDIR at a plainer folder");
        return false;
    }
    std::string knownHosts = dir_->Write("known_hosts", std::string(kHostAlias) + " " + settings_.sshHostKey + "\n", 0600);
    std::string askPass = dir_->Write("askpass", kAskPassScript, 0700);
    if (knownHosts.empty() || askPass.empty()) {
        Log::Error("The SSH tunnel cannot write into its private folder: {}", std::strerror(errno));
        return false;
    }
    if (const Status listening = forwarder_->Listen(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
        !listening) {
        Log::Error("The SSH tunnel cannot listen on this machine's loopback: {}", listening.Error());
        return false;
    }
    auto started = ChildProcess::Start(Arguments(knownHosts, forwarder_->Port()), Environment(askPass));
    if (!started) {
        Log::Error("The SSH tunnel cannot start {}: {}", kSshProgram, started.Error());
        return false;
    }
    ssh_ = std::move(started).Value();
    asio::error_code ec;
    errors_.assign(ssh_->TakeStderr(), ec);
    if (ec) {
        Log::Error("The SSH tunnel cannot read what ssh reports: {}", ec.message());
        return false;
    }
    forwarder_->Start();
    return true;
}

std::vector<std::string> SshTunnel::Arguments(const std::string& knownHosts, std::uint16_t localPort) const {
    auto seconds = std::chrono::ceil<std::chrono::seconds>(settings_.openTimeout).count();
    // No configuration file of the user's or the system's: the session is exactly this.
    std::vector<std::string> a{kSshProgram, "-F", "/dev/null", "-N", "-T",
                               "-p", std::to_string(settings_.sshPort), "-l", settings_.sshUser};
    auto option = [&a](std::string text) {
        a.push_back("-o");
        a.push_back(std::move(text));
    };
    // The pinned key only: a server showing another one is refused, and nothing is ever added.
    option("UserKnownHostsFile=\"" + knownHosts + "\"");
    option("GlobalKnownHostsFile=/dev/null");
    option(std::string("HostKeyAlias=") + kHostAlias);
    option("StrictHostKeyChecking=yes");
    option("UpdateHostKeys=no");
    option("CheckHostIP=no");
    // A refused forward ends ssh, rather than leaving a session that carries nobody.
    option("ExitOnForwardFailure=yes");
    option("IdentityAgent=none");
    option("ForwardAgent=no");
    option("ForwardX11=no");
    option("ConnectTimeout=" + std::to_string(seconds));
    option(kAliveInterval);
    option(kAliveCount);
    option("NumberOfPasswordPrompts=1");
    // The allocated port is reported at this level.
    option("LogLevel=INFO");
    if (settings_.sshKeyFile.empty()) {
        option("PubkeyAuthentication=no");
    } else {
        option("PubkeyAuthentication=yes");
        option("IdentitiesOnly=yes");
        a.push_back("-i");
        a.push_back(settings_.sshKeyFile);
    }
    if (token_.empty()) {
        option("PasswordAuthentication=no");
        option("KbdInteractiveAuthentication=no");
    }
    // "*": every interface of the server, where its GatewayPorts lets a client ask for that
    // (otherwise it binds its loopback); port 0: one of the server's choosing.
    a.push_back("-R");
    a.push_back("*:0:127.0.0.1:" + std::to_string(localPort));
    // A host can never be read as an option.
    a.push_back("--");
    a.push_back(host_);
    return a;
}

std::vector<std::string> SshTunnel::Environment(const std::string& askPass) const {
    std::vector<std::string> env;
    for (char** entry = environ; entry && *entry; ++entry)
        if (!Withheld(*entry)) env.emplace_back(*entry);
    env.push_back("SSH_ASKPASS=" + askPass);
    // The helper answers even with a terminal or no display at hand.
    env.emplace_back("SSH_ASKPASS_REQUIRE=force");
    env.push_back(std::string(kSecretVariable) + "=" + token_);
    return env;
}

void SshTunnel::ReadErrors() {
    errors_.async_read_some(asio::buffer(readBuffer_), [self = shared_from_this(), session = session_](
                                                           const asio::error_code& ec, std::size_t bytes) {
        if (session != self->session_) return;
        if (ec) {
            // ssh has exited (or closed its standard error, which it does only on leaving).
            if (!self->partialLine_.empty()) self->OnLine(std::exchange(self->partialLine_, {}));
            if (session == self->session_) self->OnSshGone();
            return;
        }
        self->TakeBytes(std::string_view(self->readBuffer_.data(), bytes));
        if (session == self->session_) self->ReadErrors();
    });
}

void SshTunnel::TakeBytes(std::string_view bytes) {
    unsigned session = session_;
    for (char c : bytes) {
        if (c == '\n') {
            OnLine(std::exchange(partialLine_, {}));
            // A line may have ended the session (a port the room ID cannot carry closes it).
            if (session != session_) return;
        } else if (c != '\r' && partialLine_.size() < kLongestLine) {
            partialLine_.push_back(c);
        }
    }
}

void SshTunnel::OnLine(std::string_view line) {
    if (Trimmed(line).empty()) return;
    // ssh's own words: they name the server and the account, never the password.
    Log::Info("ssh: {}", line);
    if (TellsOfAnotherVersion(line)) anotherVersion_ = true;
    if (line.find("Host key verification failed") != std::string_view::npos) hostKeyRefused_ = true;
    if (state_ != State::Opening) return;
    if (std::optional<std::uint16_t> port = AllocatedPort(line)) {
        state_ = State::Open;
        deadline_.cancel();
        if (Opened opened = std::exchange(pending_, nullptr)) opened({port});
    }
}

void SshTunnel::OnSshGone() {
    if (state_ == State::Open)
        Log::Error("The SSH tunnel's session with its server has ended; players can no longer reach the room");
    else if (hostKeyRefused_)
        Log::Error("The SSH tunnel refused its server: the server's host key is not the one build setting "
                   "'tunnelHostKey' pins");
    else
        Log::Error("ssh ended before its server gave a public port");
    Shut(anotherVersion_ ? Failure::VersionError : Failure::ServerError);
}

void SshTunnel::OnTimeout() {
    if (state_ != State::Opening) return;
    Log::Error("The SSH tunnel's server gave no public port within {} ms", settings_.openTimeout.count());
    Shut(Failure::ServerError);
}

void SshTunnel::Close() {
    if (state_ != State::Closed) Shut(Failure::ServerError);
}

void SshTunnel::Shut(Failure failure) {
    ++session_;
    state_ = State::Closed;
    deadline_.cancel();
    if (ssh_) {
        ssh_->Stop(kStopGrace);
        ssh_.reset();
    }
    asio::error_code ignored;
    errors_.close(ignored);
    forwarder_->Close();
    dir_.reset();
    if (Opened opened = std::exchange(pending_, nullptr)) opened({std::nullopt, failure});
}
