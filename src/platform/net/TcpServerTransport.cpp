#include "platform/net/TcpServerTransport.h"

TcpServerTransport::~TcpServerTransport() { Stop(); }

bool TcpServerTransport::Listen(std::uint16_t port, bool everyInterface, std::string& error) {
    Stop();
    asio::error_code ec;
    auto acceptor = std::make_unique<asio::ip::tcp::acceptor>(io_);
    asio::ip::address_v4 address = everyInterface ? asio::ip::address_v4::any() : asio::ip::address_v4::loopback();
    asio::ip::tcp::endpoint endpoint(address, port);
    acceptor->open(endpoint.protocol(), ec);
    if (!ec) acceptor->set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor->bind(endpoint, ec);
    if (!ec) acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    port_ = acceptor->local_endpoint(ec).port();
    acceptor_ = std::move(acceptor);
    numbers_ = ConnectionNumbers{};
    AcceptNext();
    return true;
}

void TcpServerTransport::Stop() {
    if (acceptor_) {
        asio::error_code ec;
        acceptor_->close(ec);
    }
    for (auto& [serial, peer] : peers_) peer->Close();
    peers_.clear();
    // Let the aborted handlers run so they release their peers while the io_context is whole.
    io_.restart();
    io_.poll();
    io_.restart();
    acceptor_.reset();
    events_.clear();
    port_ = 0;
}

void TcpServerTransport::AcceptNext() {
    if (!acceptor_) return;
    acceptor_->async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
        if (!acceptor_ || !acceptor_->is_open()) return;
        if (!ec) {
            std::uint64_t serial = nextSerial_++;
            int number = numbers_.Allocate();
            auto peer = std::make_shared<TcpPeer>(std::move(socket), serial, number, events_, clock_, TrafficBudget{}, traffic_);
            peers_[serial] = peer;
            TransportEvent e;
            e.kind = TransportEvent::Kind::Connected;
            e.serial = serial;
            e.number = number;
            e.address = peer->Address();
            events_.push_back(std::move(e));
            peer->Start();
        }
        AcceptNext();
    });
}

void TcpServerTransport::Poll(double now) {
    clock_ = now;
    if (io_.stopped()) io_.restart();
    io_.poll();
}

std::vector<TransportEvent> TcpServerTransport::Drain() {
    std::vector<TransportEvent> out;
    out.swap(events_);
    for (auto& e : out)
        if (e.kind == TransportEvent::Kind::Disconnected) Forget(e.serial);
    return out;
}

void TcpServerTransport::Send(std::uint64_t serial, std::span<const std::uint8_t> payload) {
    auto it = peers_.find(serial);
    if (it != peers_.end()) it->second->Send(payload);
}

void TcpServerTransport::Disconnect(std::uint64_t serial, bool flush) {
    auto it = peers_.find(serial);
    if (it == peers_.end()) return;
    if (flush)
        it->second->CloseAfterFlush();
    else
        it->second->Close();
    Forget(serial);
}

void TcpServerTransport::Forget(std::uint64_t serial) {
    auto it = peers_.find(serial);
    if (it == peers_.end()) return;
    numbers_.Closed(it->second->Number());
    peers_.erase(it);
}
