#pragma once
// A stand-in for the game's transport on 127.0.0.1 that takes connections and says nothing until
// told to: for what the tunnel does with connections the game has not answered, or has finished
// with. Connections are numbered in the order they came.
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>

#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QuietGame {
public:
    QuietGame() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
        Accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~QuietGame() {
        io_.stop();
        thread_.join();
    }

    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }

    // Whether `count` connections have come, waiting a bounded time for them.
    bool AwaitAccepted(int count) const {
        return Await([&] { return static_cast<int>(closed_.size()) >= count; });
    }
    // Whether connection `i` has ended (the tunnel closed it, or this end did), waiting a bounded
    // time for it.
    bool AwaitClosedByTunnel(int i) const {
        return Await([&] { return i < static_cast<int>(closed_.size()) && closed_[static_cast<std::size_t>(i)]; });
    }
    // Whether `bytes` bytes have come on connection `i`, waiting a bounded time for them.
    bool AwaitHeard(int i, std::size_t bytes) const {
        return Await(
            [&] { return i < static_cast<int>(heard_.size()) && heard_[static_cast<std::size_t>(i)] >= bytes; });
    }
    bool ClosedByTunnel(int i) const {
        std::lock_guard lock(mutex_);
        return i < static_cast<int>(closed_.size()) && closed_[static_cast<std::size_t>(i)];
    }

    // Sends `text` on connection `i`, then, with `thenClose`, closes it.
    void Say(int i, std::string text, bool thenClose = false) {
        asio::post(io_, [this, i, text = std::move(text), thenClose] {
            auto& session = sessions_.at(static_cast<std::size_t>(i));
            auto bytes = std::make_shared<std::string>(text);
            asio::async_write(session->socket, asio::buffer(*bytes),
                              [session, bytes, thenClose](const asio::error_code&, std::size_t) {
                                  asio::error_code ignored;
                                  if (thenClose) session->socket.close(ignored);
                              });
        });
    }

private:
    struct Session {
        explicit Session(asio::ip::tcp::socket s) : socket(std::move(s)) {}
        asio::ip::tcp::socket socket;
        std::array<char, 4096> buffer{};
    };

    template <class Done>
    bool Await(Done done) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (done()) return true;
            }
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void Accept() {
        acceptor_.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
            if (ec) return;
            auto session = std::make_shared<Session>(std::move(socket));
            std::size_t index = sessions_.size();
            sessions_.push_back(session);
            {
                std::lock_guard lock(mutex_);
                closed_.push_back(false);
                heard_.push_back(0);
            }
            Read(session, index);
            Accept();
        });
    }

    // Counts and drops whatever comes, and notices the tunnel's end.
    void Read(const std::shared_ptr<Session>& session, std::size_t index) {
        session->socket.async_read_some(asio::buffer(session->buffer), [this, session, index](
                                                                           const asio::error_code& ec, std::size_t n) {
            {
                std::lock_guard lock(mutex_);
                heard_[index] += n;
                if (ec) closed_[index] = true;
            }
            if (!ec) Read(session, index);
        });
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    std::vector<std::shared_ptr<Session>> sessions_;  // io thread only
    mutable std::mutex mutex_;
    std::deque<bool> closed_;
    std::deque<std::size_t> heard_;
    std::thread thread_;
};
