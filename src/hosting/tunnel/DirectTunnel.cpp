#include "hosting/tunnel/DirectTunnel.h"

#include <random>

#include "hosting/tunnel/PortForwarder.h"
#include "hosting/tunnel/TunnelSettings.h"
#include "platform/core/Log.h"

using asio::ip::tcp;

DirectTunnel::DirectTunnel(asio::io_context& io, std::uint16_t publicPort, const std::atomic<std::uint16_t>& gamePort)
    : wantedPort_(publicPort), forwarder_(std::make_shared<PortForwarder>(io, gamePort)) {}

void DirectTunnel::Open(Opened opened) {
    Close();
    std::optional<std::uint16_t> port = Listen();
    if (port) forwarder_->Start();
    opened({port});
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
        std::uint16_t port = forwarder_->Port();
        if (port >= TunnelSettings::kLowestPublicPort) return port;
        forwarder_->Close();
    }
    Log::Error("The tunnel found no free five-digit port to listen on");
    return std::nullopt;
}

bool DirectTunnel::ListenOn(std::uint16_t port) {
    const Status listening = forwarder_->Listen(tcp::endpoint(asio::ip::address_v4::any(), port));
    if (listening) return true;
    if (port != 0 && port == wantedPort_) Log::Error("The tunnel cannot listen on port {}: {}", port, listening.Error());
    return false;
}

void DirectTunnel::Close() { forwarder_->Close(); }
