#include "hosting/DirectTunnel.h"

#include <algorithm>
#include <random>

#include "hosting/ForwardedConnection.h"
#include "hosting/TunnelSettings.h"
#include "platform/core/Log.h"

using asio::ip::tcp;

DirectTunnel::DirectTunnel(asio::io_context& io, std::uint16_t publicPort, const std::atomic<std::uint16_t>& gamePort)
    : acceptor_(io), wantedPort_(publicPort), gamePort_(gamePort) {}

void DirectTunnel::Open(Opened opened) {
    Close();
    std::optional<std::uint16_t> port = Listen();
    if (port) Accept();
    opened(port);
}

std::optional<std::uint16_t> DirectTunnel::Listen() {
    if (wantedPort_ != 0) {
        if (ListenOn(wantedPort_)) return wantedPort_;
        return std::nullopt;
    }
    // The kernel's own pick is nearly always five digits; the room ID needs exactly five, so a
    // shorter one is given back and random ones are tried instead.
    std::minstd_rand pick(std::random_device{}());
    std::uniform_int_distribution<int> fiveDigits(TunnelSettings::kLowestPublicPort, 65535);
    for (int attempt = 0; attempt < kPortTries; ++attempt) {
        std::uint16_t candidate = attempt == 0 ? 0 : static_cast<std::uint16_t>(fiveDigits(pick));
        if (!ListenOn(candidate)) continue;
        std::uint16_t port = acceptor_.local_endpoint().port();
        if (port >= TunnelSettings::kLowestPublicPort) return port;
        asio::error_code ignored;
        acceptor_.close(ignored);
    }
    Log::Error("The tunnel found no free five-digit port to listen on");
    return std::nullopt;
}

bool DirectTunnel::ListenOn(std::uint16_t port) {
    asio::error_code ec;
    tcp::endpoint everywhere(asio::ip::address_v4::any(), port);
    acceptor_.open(everywhere.protocol(), ec);
    // So the host's fixed port is free again at once after a room closes.
    if (!ec) acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor_.bind(everywhere, ec);
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (!ec) return true;
    if (port != 0 && port == wantedPort_) Log::Error("The tunnel cannot listen on port {}: {}", port, ec.message());
    asio::error_code ignored;
    acceptor_.close(ignored);
    return false;
}

void DirectTunnel::Accept() {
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

void DirectTunnel::Forward(tcp::socket player) {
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

void DirectTunnel::Close() {
    ++opening_;
    asio::error_code ignored;
    acceptor_.close(ignored);
    for (auto& weak : connections_)
        if (auto connection = weak.lock()) connection->Close();
    connections_.clear();
}
