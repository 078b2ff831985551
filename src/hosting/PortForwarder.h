#pragma once
// The accepting half of every tunnel: a listener whose connections each go to the game's
// transport port on 127.0.0.1 through a ForwardedConnection. The direct tunnel listens with it on
// the public port; the SSH tunnel on a loopback port the server's remote forward reaches.
//
// Lives on the plugin's thread; its pending operations keep it alive.
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class ForwardedConnection;

class PortForwarder : public std::enable_shared_from_this<PortForwarder> {
public:
    // `gamePort` is read as each player arrives, since the transport may bind only after the
    // tunnel has opened; 0 means not yet known.
    PortForwarder(asio::io_context& io, const std::atomic<std::uint16_t>& gamePort);

    // Listens anew on `at` (port 0: one the system picks), closing whatever was open; false,
    // with `error` set and nothing left open, when it cannot.
    bool Listen(const asio::ip::tcp::endpoint& at, asio::error_code& error);
    // The port listened on; 0 when not listening.
    std::uint16_t Port() const;
    // Takes players, one after another, until Close.
    void Start();
    // Stops listening and closes every connection forwarded so far; Listen may follow.
    void Close();

private:
    void Accept();
    void Forward(asio::ip::tcp::socket player);

    asio::ip::tcp::acceptor acceptor_;
    // Counts closes, so an accept that completed just before one is not taken for the next room.
    unsigned opening_ = 0;
    const std::atomic<std::uint16_t>& gamePort_;
    std::vector<std::weak_ptr<ForwardedConnection>> connections_;
};
