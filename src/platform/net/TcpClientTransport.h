#pragma once
// A client's one socket to its host: resolve, connect, frames both ways. Polled from the main loop
// like the server's transport.
#include <asio.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/ClassEvent.h"
#include "platform/net/TcpPeer.h"
#include "platform/net/TransportEvent.h"

class NetworkClient;

class TcpClientTransport {
public:
    TcpClientTransport() = default;
    ~TcpClientTransport();
    TcpClientTransport(const TcpClientTransport&) = delete;
    TcpClientTransport& operator=(const TcpClientTransport&) = delete;

    // Starts resolving and connecting; the outcome comes out of Drain as Connected or
    // ConnectFailed.
    void Connect(const std::string& host, std::uint16_t port);
    void Disconnect(bool flush = false);

    void Poll();
    std::vector<TransportEvent> Drain();
    void Send(std::span<const std::uint8_t> payload);
    // Sends what was sent since the last flush; Poll flushes first too.
    void Flush();
    // Primes the deflate streams of the connections made from now on; both ends must give the same
    // bytes (a peer primed otherwise is dropped at its first deflated frame).
    void SetStreamDictionary(std::vector<std::uint8_t> dictionary) { dictionary_ = std::move(dictionary); }
    // Everything moved to and from the host since this transport was made, over every attempt.
    const TrafficCount& Traffic() const { return traffic_; }

    // Raised on the main loop when the client could not reach the address it was given (the name
    // did not resolve, nobody listens there, or it is unreachable), before the disconnect.
    ClassEvent<NetworkClient> wrongAddress;

private:
    void Fail(std::string reason);

    asio::io_context io_;
    std::vector<TransportEvent> events_;
    TrafficCount traffic_;
    std::vector<std::uint8_t> dictionary_;
    double clock_ = 0;  // clients do not budget their host
    std::unique_ptr<asio::ip::tcp::resolver> resolver_;
    std::unique_ptr<asio::ip::tcp::socket> socket_;
    std::shared_ptr<TcpPeer> peer_;
    std::uint64_t attempt_ = 0;
    bool connecting_ = false;
};
