#include "platform/net/TcpServerTransport.h"

#include <algorithm>
#include <chrono>

TcpServerTransport::~TcpServerTransport() { Stop(); }

Status TcpServerTransport::Listen(std::uint16_t port, bool everyInterface) {
    Stop();
    asio::error_code ec;
    auto acceptor = std::make_unique<asio::ip::tcp::acceptor>(io_);
    asio::ip::address_v4 address = everyInterface ? asio::ip::address_v4::any() : asio::ip::address_v4::loopback();
    asio::ip::tcp::endpoint endpoint(address, port);
    acceptor->open(endpoint.protocol(), ec);
    if (!ec) acceptor->set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor->bind(endpoint, ec);
    if (!ec) acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return Status::Failure(ec.message());
    port_ = acceptor->local_endpoint(ec).port();
    acceptor_ = std::move(acceptor);
    retry_ = std::make_unique<asio::steady_timer>(io_);
    acceptPause_ = kFirstAcceptPause;
    numbers_ = ConnectionNumbers{};
    AcceptNext();
    return Status::Success();
}

void TcpServerTransport::Stop() {
    if (acceptor_) {
        asio::error_code ec;
        acceptor_->close(ec);
    }
    if (retry_) retry_->cancel();
    for (auto& [serial, peer] : peers_) peer->Close();
    peers_.clear();
    // Peers still saying their last words (the host's goodbye, in flushing_) are not among these:
    // they finish within their time.
    // Let the aborted handlers run so they release their peers while the io_context is whole.
    io_.restart();
    io_.poll();
    io_.restart();
    acceptor_.reset();
    retry_.reset();
    events_.clear();
    port_ = 0;
}

void TcpServerTransport::AcceptNext() {
    if (!acceptor_) return;
    acceptor_->async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
        if (!acceptor_ || !acceptor_->is_open()) return;
        if (ec) {
            AcceptFailed(ec);
            return;
        }
        acceptPause_ = kFirstAcceptPause;
        Accepted(std::move(socket));
        AcceptNext();
    });
}

void TcpServerTransport::AcceptFailed(const asio::error_code& ec) {
    // Out of descriptors (or memory) the same failure comes back at once: wait before the next
    // try, longer each time, so a flood costs a few wake-ups a second instead of a spinning loop.
    acceptFailures.Add(ec.message());
    retry_->expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(acceptPause_)));
    acceptPause_ = std::min(acceptPause_ * 2, kLongestAcceptPause);
    retry_->async_wait([this](const asio::error_code& wec) {
        if (!wec) AcceptNext();
    });
}

void TcpServerTransport::Accepted(asio::ip::tcp::socket socket) {
    if (peers_.size() >= maxPeers && !MakeRoom()) {
        droppedOverCap.Add("every held connection has joined");
        asio::error_code ec;
        socket.close(ec);
        return;
    }
    std::uint64_t serial = nextSerial_++;
    auto peer = std::make_shared<TcpPeer>(std::move(socket), serial, -1, events_, clock_, TrafficBudget{}, traffic_,
                                          dictionary_);
    peers_[serial] = peer;
    TransportEvent e;
    e.kind = TransportEvent::Kind::Connected;
    e.serial = serial;
    e.address = peer->Address();
    events_.push_back(std::move(e));
    peer->Start();
}

bool TcpServerTransport::MakeRoom() {
    // Serials grow with time: the first peer without a number is the oldest one waiting.
    for (auto& [serial, peer] : peers_) {
        if (peer->Number() >= 0) continue;
        droppedOverCap.Add("the oldest connection still without a handshake made room");
        TransportEvent e;
        e.kind = TransportEvent::Kind::Disconnected;
        e.serial = serial;
        e.address = peer->Address();
        e.reason = "dropped to make room for a newer connection";
        e.dropped = true;
        events_.push_back(std::move(e));
        peer->Close();
        peers_.erase(serial);
        return true;
    }
    return false;
}

int TcpServerTransport::AssignNumber(std::uint64_t serial) {
    auto it = peers_.find(serial);
    if (it == peers_.end()) return -1;
    if (it->second->Number() >= 0) return it->second->Number();
    int number = numbers_.Allocate();
    it->second->SetNumber(number);
    return number;
}

void TcpServerTransport::Flush() {
    for (auto& [serial, peer] : peers_) peer->Flush();
}

void TcpServerTransport::Poll(double now) {
    clock_ = now;
    Flush();
    if (io_.stopped()) io_.restart();
    io_.poll();
    std::erase_if(flushing_, [now](auto& f) {
        auto peer = f.second.lock();
        if (peer && now < f.first) return false;
        if (peer) peer->Close();
        return true;
    });
}

std::vector<TransportEvent> TcpServerTransport::Drain() {
    std::vector<TransportEvent> out;
    out.swap(events_);
    return out;
}

void TcpServerTransport::Send(std::uint64_t serial, std::span<const std::uint8_t> payload) {
    auto it = peers_.find(serial);
    if (it != peers_.end()) it->second->Send(payload);
}

void TcpServerTransport::Disconnect(std::uint64_t serial, bool flush) {
    auto it = peers_.find(serial);
    if (it == peers_.end()) return;
    if (flush) {
        it->second->CloseAfterFlush();
        flushing_.emplace_back(clock_ + kLongestFlush, it->second);
    } else {
        it->second->Close();
    }
    Forget(serial);
}

void TcpServerTransport::Forget(std::uint64_t serial) {
    auto it = peers_.find(serial);
    if (it == peers_.end()) return;
    if (it->second->Number() >= 0) numbers_.Closed(it->second->Number());
    peers_.erase(it);
}
