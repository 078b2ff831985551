#pragma once
// The accepting half of every tunnel: a listener whose connections each go to the game's
// transport port on 127.0.0.1 through a ForwardedConnection. The direct tunnel listens with it on
// the public port; the SSH tunnel on a loopback port the server's remote forward reaches.
//
// Anybody can open connections to a public port and say nothing on them. So that they cannot use
// up the host's descriptors (two here and one in the game for each), the connections the game has
// not answered yet are limited, the oldest let go first, and a failing accept (the process out of
// descriptors, mostly) waits a little before trying again instead of spinning, with at most one
// log line a second about it.
//
// Lives on the plugin's thread; its pending operations keep it alive.
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/LogThrottle.h"
#include "platform/core/Result.h"

class ForwardedConnection;

class PortForwarder : public std::enable_shared_from_this<PortForwarder> {
public:
    // A room has at most three players joining at once; the rest of this is room for players
    // whose hello is on its way while idle sockets pile up. It must stay under any cap the game
    // port puts on connections, so that the game never turns away a player the tunnel let through.
    static constexpr std::size_t kMostUnanswered = 16;
    static constexpr std::chrono::milliseconds kFirstRetry{10};
    static constexpr std::chrono::milliseconds kLongestRetry{1000};
    // How often the lines held back are told, when there are any.
    static constexpr std::chrono::milliseconds kFlushEvery{1000};

    // `gamePort` is read as each player arrives, since the transport may bind only after the
    // tunnel has opened; 0 means not yet known.
    PortForwarder(asio::io_context& io, const std::atomic<std::uint16_t>& gamePort);

    // Listens anew on `at` (port 0: one the system picks), closing whatever was open; fails with
    // the socket's words, nothing left open, when it cannot.
    Status Listen(const asio::ip::tcp::endpoint& at);
    // The port listened on; 0 when not listening.
    std::uint16_t Port() const;
    // Takes players, one after another, until Close.
    void Start();
    // Stops listening and closes every connection forwarded so far; Listen may follow.
    void Close();

private:
    void Accept();
    void AcceptFailed(const asio::error_code& error);
    void Forward(asio::ip::tcp::socket player);
    // Closes the oldest open connection the game has not answered yet; false when there is none.
    bool LetGoOldestUnanswered();
    void FlushLogLater();

    asio::ip::tcp::acceptor acceptor_;
    asio::steady_timer retry_;
    asio::steady_timer flush_;
    std::chrono::milliseconds nextRetry_ = kFirstRetry;
    // Counts closes, so an accept that completed just before one is not taken for the next room.
    unsigned opening_ = 0;
    const std::atomic<std::uint16_t>& gamePort_;
    // Oldest first.
    std::vector<std::weak_ptr<ForwardedConnection>> connections_;
    LogThrottle acceptTrouble_;
    LogThrottle letGo_;
    std::shared_ptr<LogThrottle> unanswered_ = std::make_shared<LogThrottle>();
};
