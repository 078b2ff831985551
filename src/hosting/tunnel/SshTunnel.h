#pragma once
// The tunnel through an OpenSSH server: OpenSSH's own client logs in to the server and asks it
// for a remote forward of a port of the server's choosing; the server's players reach that port,
// and ssh carries each connection to a loopback listener of ours, which hands it to the game.
// The room ID carries the server's port. (A server that is to serve players from elsewhere needs
// "GatewayPorts yes" or "clientspecified"; without it the port listens on its loopback only.)
//
//   player -> server:public port ==ssh==> 127.0.0.1:local (PortForwarder) -> 127.0.0.1:game port
//
// The server's host key must be the one the settings pin: any other is refused, never added.
// The plugin's token is the password where the server asks for one. It reaches ssh only through
// a password helper's environment: never on a command line (which every user may read), in a
// file, or in the log.
//
// Lives on the plugin's thread; its pending operations keep it alive.
#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/steady_timer.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosting/tunnel/TunnelBackend.h"
#include "hosting/tunnel/TunnelSettings.h"

class ChildProcess;
class PortForwarder;
class PrivateTempDir;

class SshTunnel : public TunnelBackend, public std::enable_shared_from_this<SshTunnel> {
public:
    static constexpr char kSshProgram[] = "/usr/bin/ssh";

    // Logs in to `settings`' server (its server character resolved as joiners resolve it) with
    // `token` as the password; `gamePort` is read as each player arrives.
    SshTunnel(asio::io_context& io, const TunnelSettings& settings, std::string token,
              const std::atomic<std::uint16_t>& gamePort);
    ~SshTunnel() override;

    void Open(Opened opened) override;
    void Close() override;

    // What one line of ssh's standard error tells: the port the server allocated
    // ("Allocated port 41215 for remote forward to 127.0.0.1:45555"), or none.
    static std::optional<std::uint16_t> AllocatedPort(std::string_view line);
    // Whether a line says the server speaks a protocol version, or offers only algorithms, that
    // this client cannot use.
    static bool TellsOfAnotherVersion(std::string_view line);

private:
    enum class State { Closed, Opening, Open };

    // Longest line of ssh's kept whole; the rest of a longer one is dropped.
    static constexpr std::size_t kLongestLine = 1024;

    bool Launch();
    std::vector<std::string> Arguments(const std::string& knownHosts, std::uint16_t localPort) const;
    std::vector<std::string> Environment(const std::string& askPass) const;
    void ReadErrors();
    void TakeBytes(std::string_view bytes);
    void OnLine(std::string_view line);
    void OnSshGone();
    void OnTimeout();
    // Ends the child, the listener and the private folder; tells a pending Open `failure`.
    void Shut(Failure failure);

    const std::string host_;
    const TunnelSettings settings_;
    const std::string token_;
    std::shared_ptr<PortForwarder> forwarder_;
    asio::steady_timer deadline_;
    asio::posix::stream_descriptor errors_;
    std::array<char, 512> readBuffer_{};
    std::string partialLine_;

    State state_ = State::Closed;
    // Counts shuts, so a handler of an earlier session does nothing to the next one.
    unsigned session_ = 0;
    bool anotherVersion_ = false;
    bool hostKeyRefused_ = false;
    Opened pending_;
    std::unique_ptr<ChildProcess> ssh_;
    std::unique_ptr<PrivateTempDir> dir_;
};
