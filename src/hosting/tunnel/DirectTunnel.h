#pragma once
// The tunnel without a tunnel service: the plugin listens on a five-digit public port on every
// interface and forwards each player's connection to the game's transport port on 127.0.0.1.
// It serves players on one network, or behind a router port the host forwarded.
//
// Lives on the plugin's thread.
#include <asio/io_context.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "hosting/tunnel/TunnelBackend.h"

class PortForwarder;

class DirectTunnel : public TunnelBackend {
public:
    // `publicPort` 0 picks a free one; `gamePort` is read as each player arrives, since the
    // transport may bind only after the tunnel has opened.
    DirectTunnel(asio::io_context& io, std::uint16_t publicPort, const std::atomic<std::uint16_t>& gamePort);

    void Open(Opened opened) override;
    void Close() override;

private:
    // Enough tries that a handful of busy ports never fail a hosting.
    static constexpr int kPortTries = 64;

    std::optional<std::uint16_t> Listen();
    bool ListenOn(std::uint16_t port);

    std::uint16_t wantedPort_;
    std::shared_ptr<PortForwarder> forwarder_;
};
