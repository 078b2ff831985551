#include "hosting/ForwardedConnection.h"

#include <asio/connect.hpp>
#include <asio/write.hpp>

#include "platform/core/Log.h"

using asio::ip::tcp;

ForwardedConnection::ForwardedConnection(tcp::socket outside)
    : outside_(std::move(outside)), game_(outside_.get_executor()) {}

void ForwardedConnection::Start(std::uint16_t gamePort) {
    tcp::endpoint game(asio::ip::address_v4::loopback(), gamePort);
    game_.async_connect(game, [self = shared_from_this(), gamePort](const asio::error_code& ec) {
        if (self->closed_) return;
        if (ec) {
            Log::Warn("A player reached the tunnel but the game on port {} does not answer: {}", gamePort, ec.message());
            self->Close();
            return;
        }
        asio::error_code ignored;
        self->game_.set_option(tcp::no_delay(true), ignored);
        self->outside_.set_option(tcp::no_delay(true), ignored);
        self->Pump(self->outside_, self->game_, self->toGame_);
        self->Pump(self->game_, self->outside_, self->toOutside_);
    });
}

void ForwardedConnection::Pump(tcp::socket& from, tcp::socket& to, Buffer& buffer) {
    from.async_read_some(asio::buffer(buffer), [self = shared_from_this(), &from, &to, &buffer](
                                                   const asio::error_code& ec, std::size_t bytes) {
        if (self->closed_) return;
        if (ec == asio::error::eof) {
            self->Finished(to);
            return;
        }
        if (ec) {
            self->Close();
            return;
        }
        asio::async_write(to, asio::buffer(buffer.data(), bytes),
                          [self, &from, &to, &buffer](const asio::error_code& writeError, std::size_t) {
                              if (self->closed_) return;
                              if (writeError) {
                                  self->Close();
                                  return;
                              }
                              self->Pump(from, to, buffer);
                          });
    });
}

void ForwardedConnection::Finished(tcp::socket& to) {
    asio::error_code ignored;
    to.shutdown(tcp::socket::shutdown_send, ignored);
    if (--directionsOpen_ == 0) Close();
}

void ForwardedConnection::Close() {
    if (closed_) return;
    closed_ = true;
    asio::error_code ignored;
    outside_.close(ignored);
    game_.close(ignored);
}
