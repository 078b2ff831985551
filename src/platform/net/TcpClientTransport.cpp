#include "platform/net/TcpClientTransport.h"

TcpClientTransport::~TcpClientTransport() { Disconnect(); }

void TcpClientTransport::Connect(const std::string& host, std::uint16_t port) {
    Disconnect();
    connecting_ = true;
    std::uint64_t attempt = ++attempt_;
    resolver_ = std::make_unique<asio::ip::tcp::resolver>(io_);
    resolver_->async_resolve(
        host, std::to_string(port),
        [this, attempt](const asio::error_code& ec, asio::ip::tcp::resolver::results_type results) {
            if (attempt != attempt_) return;
            if (ec) {
                Fail("could not resolve the address: " + ec.message());
                return;
            }
            socket_ = std::make_unique<asio::ip::tcp::socket>(io_);
            asio::async_connect(*socket_, results,
                                [this, attempt](const asio::error_code& cec, const asio::ip::tcp::endpoint&) {
                                    if (attempt != attempt_) return;
                                    if (cec) {
                                        Fail("could not connect: " + cec.message());
                                        return;
                                    }
                                    connecting_ = false;
                                    peer_ = std::make_shared<TcpPeer>(std::move(*socket_), attempt, 0, events_,
                                                                      clock_, std::nullopt, traffic_, dictionary_);
                                    socket_.reset();
                                    TransportEvent e;
                                    e.kind = TransportEvent::Kind::Connected;
                                    e.serial = attempt;
                                    e.address = peer_->Address();
                                    events_.push_back(std::move(e));
                                    peer_->Start();
                                });
        });
}

void TcpClientTransport::Fail(std::string reason) {
    connecting_ = false;
    TransportEvent e;
    e.kind = TransportEvent::Kind::ConnectFailed;
    e.serial = attempt_;
    e.reason = std::move(reason);
    events_.push_back(std::move(e));
}

void TcpClientTransport::Disconnect(bool flush) {
    ++attempt_;  // outcomes of an earlier attempt are ignored from here on
    connecting_ = false;
    if (resolver_) resolver_->cancel();
    if (socket_) {
        asio::error_code ec;
        socket_->close(ec);
    }
    if (peer_) {
        if (flush)
            peer_->CloseAfterFlush();
        else
            peer_->Close();
    }
    peer_.reset();
    if (!flush) {
        io_.restart();
        io_.poll();
        io_.restart();
    }
    socket_.reset();
    resolver_.reset();
    events_.clear();
}

void TcpClientTransport::Flush() {
    if (peer_) peer_->Flush();
}

void TcpClientTransport::Poll() {
    Flush();
    if (io_.stopped()) io_.restart();
    io_.poll();
}

std::vector<TransportEvent> TcpClientTransport::Drain() {
    std::vector<TransportEvent> out;
    out.swap(events_);
    // Events of an abandoned attempt (a late read of a socket we closed) are not news.
    std::erase_if(out, [this](const TransportEvent& e) { return e.serial != attempt_; });
    return out;
}

void TcpClientTransport::Send(std::span<const std::uint8_t> payload) {
    if (peer_) peer_->Send(payload);
}
