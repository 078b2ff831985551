#pragma once
// The host's listening socket and its remote peers, with the connection numbering rules
// (ConnectionNumbers). Everything happens when Poll is called from the main loop; events come out
// of Drain in the order they happened.
//
// A peer gets its number only when the layer above has checked its handshake (AssignNumber), so
// sockets that connect and say nothing never push a player's number past the room. The sockets
// held at once are capped: past the cap the oldest one still without a number makes room, or the
// newcomer is closed at once when every one has a number. Accept failures (out of descriptors)
// are retried after a growing pause instead of at once, so the loop never spins on them.
#include <asio.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/net/ConnectionNumbers.h"
#include "platform/net/ThrottledCount.h"
#include "platform/net/TcpPeer.h"
#include "platform/net/TransportEvent.h"

class TcpServerTransport {
public:
    TcpServerTransport() = default;
    ~TcpServerTransport();
    TcpServerTransport(const TcpServerTransport&) = delete;
    TcpServerTransport& operator=(const TcpServerTransport&) = delete;

    // Port 0 takes any free port; Port() then tells which. Only 127.0.0.1 unless `everyInterface`.
    // Fails with the socket's words.
    Status Listen(std::uint16_t port, bool everyInterface);
    void Stop();
    bool Listening() const { return acceptor_ != nullptr; }
    std::uint16_t Port() const { return port_; }

    // Runs ready handlers without blocking; `now` (real seconds) is the clock for the budgets.
    void Poll(double now);
    std::vector<TransportEvent> Drain();

    void Send(std::uint64_t serial, std::span<const std::uint8_t> payload);
    // Sends what every peer was sent since the last flush; Poll flushes first too.
    void Flush();
    // Primes the deflate streams of the connections made from now on; both ends must give the same
    // bytes (a peer primed otherwise is dropped at its first deflated frame).
    void SetStreamDictionary(std::vector<std::uint8_t> dictionary) { dictionary_ = std::move(dictionary); }
    // Closes a peer; with `flush`, what was sent to it still goes out first (a Bye, or the answer
    // to a peer that half-closed). Every peer reported Disconnected is closed this way too.
    void Disconnect(std::uint64_t serial, bool flush);
    // Gives a peer whose handshake is done its connection number; -1 if the peer has gone.
    int AssignNumber(std::uint64_t serial);

    // Sockets held at once, numbered or not. Far above any room, far below the usual descriptor
    // limit.
    static constexpr std::size_t kDefaultMaxPeers = 64;
    std::size_t maxPeers = kDefaultMaxPeers;
    // Accept failures and sockets dropped over the cap since they were last logged (the layer
    // above logs them, at most once a second).
    ThrottledCount acceptFailures;
    ThrottledCount droppedOverCap;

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
    void Accepted(asio::ip::tcp::socket socket);
    void AcceptFailed(const asio::error_code& ec);
    // Makes room for one more socket; false when every held socket has a number.
    bool MakeRoom();
    void Forget(std::uint64_t serial);

    // Declared first so it is destroyed last: sockets and handlers go before it.
    asio::io_context io_;
    std::vector<TransportEvent> events_;
    TrafficCount traffic_;
    std::vector<std::uint8_t> dictionary_;
    double clock_ = 0;
    std::unique_ptr<asio::ip::tcp::acceptor> acceptor_;
    std::unique_ptr<asio::steady_timer> retry_;
    // The pause before the next accept after a failure; doubles up to kLongestAcceptPause.
    static constexpr double kFirstAcceptPause = 0.02;
    static constexpr double kLongestAcceptPause = 0.5;
    double acceptPause_ = kFirstAcceptPause;
    std::map<std::uint64_t, std::shared_ptr<TcpPeer>> peers_;
    // Peers closing once their last words are out, with the time they are closed by regardless:
    // one that stopped reading (a stopped machine) must not hold its socket for ever.
    static constexpr double kLongestFlush = 5.0;
    std::vector<std::pair<double, std::weak_ptr<TcpPeer>>> flushing_;
    ConnectionNumbers numbers_;
    std::uint64_t nextSerial_ = 1;
    std::uint16_t port_ = 0;
};
