#include "hosting/tunnel/ForwardedConnection.h"

#include <asio/connect.hpp>
#include <asio/write.hpp>

#include "platform/core/Log.h"
#include "platform/core/LogThrottle.h"

using asio::ip::tcp;

namespace {

std::string AddressOf(const tcp::endpoint& at) {
    return at.address().to_string() + ":" + std::to_string(at.port());
}

}  // namespace

ForwardedConnection::ForwardedConnection(tcp::socket outside, std::shared_ptr<LogThrottle> unanswered)
    : outside_(std::move(outside)),
      game_(outside_.get_executor()),
      grace_(outside_.get_executor()),
      unanswered_(std::move(unanswered)) {
    asio::error_code ec;
    tcp::endpoint player = outside_.remote_endpoint(ec);
    from_ = ec ? std::string("an address already gone") : AddressOf(player);
}

void ForwardedConnection::Start(std::uint16_t gamePort) {
    tcp::endpoint game(asio::ip::address_v4::loopback(), gamePort);
    game_.async_connect(game, [self = shared_from_this(), gamePort](const asio::error_code& ec) {
        if (self->closed_) return;
        if (ec) {
            if (auto line = self->unanswered_->Note("A player reached the tunnel but the game on port " +
                                                    std::to_string(gamePort) + " does not answer: " + ec.message()))
                Log::Warn("{}", *line);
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
            self->Finished(from, to);
            return;
        }
        if (ec) {
            self->Close();
            return;
        }
        if (&from == &self->outside_)
            self->playerSpoke_ = true;
        else if (self->playerSpoke_ && !self->reachedGame_)
            self->NoteReachedGame();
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

void ForwardedConnection::NoteReachedGame() {
    reachedGame_ = true;
    // Only players the game answers are named, so a flood of silent sockets writes nothing here.
    asio::error_code ec;
    tcp::endpoint inside = game_.local_endpoint(ec);
    Log::Info("A player from {} came through the tunnel; the game sees them as {}", from_,
              ec ? std::string("an address already gone") : AddressOf(inside));
}

void ForwardedConnection::Finished(tcp::socket& from, tcp::socket& to) {
    asio::error_code ignored;
    to.shutdown(tcp::socket::shutdown_send, ignored);
    if (--directionsOpen_ == 0) {
        Close();
        return;
    }
    if (&from != &game_) return;
    // The game is done with this player. The player has a moment to hear the end and close by
    // itself; after that the connection goes, so one that never says anything frees its sockets.
    grace_.expires_after(kGameGoneGrace);
    grace_.async_wait([self = shared_from_this()](const asio::error_code& ec) {
        if (!ec) self->Close();
    });
}

void ForwardedConnection::Close() {
    if (closed_) return;
    closed_ = true;
    asio::error_code ignored;
    grace_.cancel();
    outside_.close(ignored);
    game_.close(ignored);
}
