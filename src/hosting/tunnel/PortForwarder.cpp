#include "hosting/tunnel/PortForwarder.h"

#include <algorithm>

#include "hosting/tunnel/ForwardedConnection.h"
#include "platform/core/Log.h"

using asio::ip::tcp;

PortForwarder::PortForwarder(asio::io_context& io, const std::atomic<std::uint16_t>& gamePort)
    : acceptor_(io), retry_(io), flush_(io), gamePort_(gamePort) {}

Status PortForwarder::Listen(const tcp::endpoint& at) {
    Close();
    asio::error_code error;
    acceptor_.open(at.protocol(), error);
    // So the host's fixed port is free again at once after a room closes.
    if (!error) acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor_.bind(at, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (!error) return Status::Success();
    asio::error_code ignored;
    acceptor_.close(ignored);
    return Status::Failure(error.message());
}

std::uint16_t PortForwarder::Port() const {
    asio::error_code ec;
    if (!acceptor_.is_open()) return 0;
    tcp::endpoint at = acceptor_.local_endpoint(ec);
    return ec ? 0 : at.port();
}

void PortForwarder::Start() {
    if (!acceptor_.is_open()) return;
    Accept();
    FlushLogLater();
}

void PortForwarder::FlushLogLater() {
    flush_.expires_after(kFlushEvery);
    flush_.async_wait([self = shared_from_this(), opening = opening_](const asio::error_code& ec) {
        if (ec || opening != self->opening_) return;
        for (LogThrottle* throttle : {&self->acceptTrouble_, &self->letGo_, self->unanswered_.get()})
            if (auto line = throttle->Flush()) Log::Warn("{}", *line);
        self->FlushLogLater();
    });
}

void PortForwarder::Accept() {
    acceptor_.async_accept([self = shared_from_this(), opening = opening_](const asio::error_code& ec,
                                                                            tcp::socket player) {
        if (opening != self->opening_ || ec == asio::error::operation_aborted || !self->acceptor_.is_open()) return;
        if (ec) {
            self->AcceptFailed(ec);
            return;
        }
        self->nextRetry_ = kFirstRetry;
        self->Forward(std::move(player));
        self->Accept();
    });
}

void PortForwarder::AcceptFailed(const asio::error_code& error) {
    // The player stays in the listen queue, so accepting again at once fails again at once. Letting
    // the oldest unanswered connection go frees descriptors for it; the pause, growing while the
    // trouble lasts, keeps the loop from spinning when nothing can be freed.
    LetGoOldestUnanswered();
    if (auto line = acceptTrouble_.Note("The tunnel could not take a player's connection, and tries again in " +
                                        std::to_string(nextRetry_.count()) + " ms: " + error.message()))
        Log::Warn("{}", *line);
    retry_.expires_after(nextRetry_);
    nextRetry_ = std::min(nextRetry_ * 2, kLongestRetry);
    retry_.async_wait([self = shared_from_this(), opening = opening_](const asio::error_code& ec) {
        if (ec || opening != self->opening_ || !self->acceptor_.is_open()) return;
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
    std::erase_if(connections_, [](const std::weak_ptr<ForwardedConnection>& weak) {
        auto c = weak.lock();
        return !c || c->Closed();
    });
    auto unanswered = std::count_if(connections_.begin(), connections_.end(), [](const auto& weak) {
        auto c = weak.lock();
        return c && !c->ReachedGame();
    });
    for (; unanswered >= static_cast<std::ptrdiff_t>(kMostUnanswered); --unanswered) LetGoOldestUnanswered();
    auto connection = std::make_shared<ForwardedConnection>(std::move(player), unanswered_);
    connections_.push_back(connection);
    connection->Start(gamePort);
}

bool PortForwarder::LetGoOldestUnanswered() {
    for (auto& weak : connections_) {
        auto connection = weak.lock();
        if (!connection || connection->Closed() || connection->ReachedGame()) continue;
        connection->Close();
        if (auto line = letGo_.Note("The tunnel let go of the oldest connection the game had not answered yet, to "
                                    "make room for a newer one"))
            Log::Warn("{}", *line);
        return true;
    }
    return false;
}

void PortForwarder::Close() {
    ++opening_;
    retry_.cancel();
    flush_.cancel();
    nextRetry_ = kFirstRetry;
    asio::error_code ignored;
    acceptor_.close(ignored);
    for (auto& weak : connections_)
        if (auto connection = weak.lock()) connection->Close();
    connections_.clear();
}
