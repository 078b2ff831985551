#include "hosting/PortForwarder.h"

#include <algorithm>

#include "hosting/ForwardedConnection.h"
#include "platform/core/Log.h"

using asio::ip::tcp;

PortForwarder::PortForwarder(asio::io_context& io, const std::atomic<std::uint16_t>& gamePort)
    : acceptor_(io), gamePort_(gamePort) {}

bool PortForwarder::Listen(const tcp::endpoint& at, asio::error_code& error) {
    Close();
    acceptor_.open(at.protocol(), error);
    // So the host's fixed port is free again at once after a room closes.
    if (!error) acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor_.bind(at, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (!error) return true;
    asio::error_code ignored;
    acceptor_.close(ignored);
    return false;
}

std::uint16_t PortForwarder::Port() const {
    asio::error_code ec;
    if (!acceptor_.is_open()) return 0;
    tcp::endpoint at = acceptor_.local_endpoint(ec);
    return ec ? 0 : at.port();
}

void PortForwarder::Start() {
    if (acceptor_.is_open()) Accept();
}

void PortForwarder::Accept() {
    acceptor_.async_accept([self = shared_from_this(), opening = opening_](const asio::error_code& ec,
                                                                            tcp::socket player) {
        if (opening != self->opening_ || ec == asio::error::operation_aborted || !self->acceptor_.is_open()) return;
        if (ec)
            Log::Warn("The tunnel could not take a player's connection: {}", ec.message());
        else
            self->Forward(std::move(player));
        self->Accept();
    });
}

void PortForwarder::Forward(tcp::socket player) {
    std::uint16_t gamePort = gamePort_.load(std::memory_order_acquire);
    if (gamePort == 0) {
        Log::Warn("A player reached the tunnel before the game's port was known; the connection is closed");
        asio::error_code ignored;
        player.close(ignored);
        return;
    }
    auto connection = std::make_shared<ForwardedConnection>(std::move(player));
    std::erase_if(connections_, [](const std::weak_ptr<ForwardedConnection>& c) { return c.expired(); });
    connections_.push_back(connection);
    connection->Start(gamePort);
}

void PortForwarder::Close() {
    ++opening_;
    asio::error_code ignored;
    acceptor_.close(ignored);
    for (auto& weak : connections_)
        if (auto connection = weak.lock()) connection->Close();
    connections_.clear();
}
