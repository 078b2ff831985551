#pragma once
// The host's listening socket and its remote peers, with the connection numbering rules
// (ConnectionNumbers). Everything happens when Poll is called from the main loop; events come out
// of Drain in the order they happened.
#include <asio.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/ConnectionNumbers.h"
#include "platform/net/TcpPeer.h"
#include "platform/net/TransportEvent.h"

class TcpServerTransport {
public:
    TcpServerTransport() = default;
    ~TcpServerTransport();
    TcpServerTransport(const TcpServerTransport&) = delete;
    TcpServerTransport& operator=(const TcpServerTransport&) = delete;

    // Port 0 takes any free port; Port() then tells which. Only 127.0.0.1 unless `everyInterface`.
    // On failure `error` says why.
    bool Listen(std::uint16_t port, bool everyInterface, std::string& error);
    void Stop();
    bool Listening() const { return acceptor_ != nullptr; }
    std::uint16_t Port() const { return port_; }

    // Runs ready handlers without blocking; `now` (real seconds) is the clock for the budgets.
    void Poll(double now);
    std::vector<TransportEvent> Drain();

    void Send(std::uint64_t serial, std::span<const std::uint8_t> payload);
    // Closes a peer; with `flush`, what was sent to it still goes out first (a Bye).
    void Disconnect(std::uint64_t serial, bool flush);

    // Called by the game's manager when a player's connection has closed.
    void ResetCounter() { numbers_.ResetCounter(); }
    void QueueForReuse(int number) { numbers_.QueueForReuse(number); }
    // Called by the network layer for a connection that closed without ever owning a player.
    void ReleaseUnused(int number) { numbers_.ReleaseUnused(number); }
    const ConnectionNumbers& Numbers() const { return numbers_; }
    // Everything moved to and from every peer since this transport was made.
    const TrafficCount& Traffic() const { return traffic_; }

private:
    void AcceptNext();
    void Forget(std::uint64_t serial);

    // Declared first so it is destroyed last: sockets and handlers go before it.
    asio::io_context io_;
    std::vector<TransportEvent> events_;
    TrafficCount traffic_;
    double clock_ = 0;
    std::unique_ptr<asio::ip::tcp::acceptor> acceptor_;
    std::map<std::uint64_t, std::shared_ptr<TcpPeer>> peers_;
    ConnectionNumbers numbers_;
    std::uint64_t nextSerial_ = 1;
    std::uint16_t port_ = 0;
};
