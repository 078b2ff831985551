/*
 * Runs a small asynchronous echo server on its own thread, for tests that send players through a
 * tunnel. Accepting re-arms itself after each connection, and each session alternates one read
 * with one write until its peer finishes or an error comes. Sessions are owned only by their
 * pending handlers, so nothing has to track or remove them. The test thread may ask for the port
 * and the number of accepted connections while the server runs.
 */
#pragma once
// A stand-in for the game's transport on 127.0.0.1: greets each connection, then sends back every
// byte it receives, and finishes sending once its peer has.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "TestClient.h"

class EchoServer {
public:
    static constexpr char kGreeting[] = "carrom?";

    // Port 0 lets the system pick a free one. The first accept is queued before the thread starts,
    // because run() returns at once when it has no work.
    EchoServer() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
        Accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    // The thread must be out of run() before the members it uses are destroyed.
    ~EchoServer() {
        io_.stop();
        thread_.join();
    }

    std::uint16_t Port() const { return acceptor_.local_endpoint().port(); }
    int Accepted() const { return accepted_.load(); }

private:
    struct Session : std::enable_shared_from_this<Session> {
        explicit Session(asio::ip::tcp::socket s) : socket(std::move(s)) {}
        void Start() {
            // sizeof counts the terminating zero, so one is taken off and 7 bytes are sent.
            asio::async_write(socket, asio::buffer(kGreeting, sizeof kGreeting - 1),
                              [self = shared_from_this()](const asio::error_code& ec, std::size_t) {
                                  if (!ec) self->Read();
                              });
        }
        void Read() {
            socket.async_read_some(asio::buffer(buffer), [self = shared_from_this()](const asio::error_code& ec,
                                                                                    std::size_t n) {
                // Only the sending side is shut down: what was echoed before still arrives,
                // followed by the end of the stream.
                if (ec) {
                    asio::error_code ignored;
                    self->socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
                    return;
                }
                // The next read waits for this write to complete, since both use the same buffer.
                asio::async_write(self->socket, asio::buffer(self->buffer.data(), n),
                                  [self](const asio::error_code& writeError, std::size_t) {
                                      if (!writeError) self->Read();
                                  });
            });
        }
        asio::ip::tcp::socket socket;
        std::array<char, 4096> buffer{};
    };

    void Accept() {
        acceptor_.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
            if (ec) return;
            ++accepted_;
            std::make_shared<Session>(std::move(socket))->Start();
            Accept();
        });
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    // Counted on the server's thread and read on the test's.
    std::atomic<int> accepted_{0};
    std::thread thread_;
};

// Two players at once through a tunnel to `game`, each with its own bytes: the first sends
// `bulkBytes`, more than one buffer's worth, so a partial write that went missing shows.
inline void ExpectBothPlayersServed(TestClient& first, TestClient& second, const EchoServer& game, int bulkBytes) {
    EXPECT_EQ(first.Receive(7), EchoServer::kGreeting);
    EXPECT_EQ(second.Receive(7), EchoServer::kGreeting);
    std::string bulk;
    // A period of 23 does not divide 4096 (the remainder is 2), so a lost or repeated buffer
    // shifts the letters and the comparison fails.
    for (int i = 0; i < bulkBytes; ++i) bulk.push_back(static_cast<char>('a' + i % 23));
    // Compared inside EXPECT_TRUE so that a failure does not print the whole bulk.
    EXPECT_TRUE(first.Exchange(bulk, bulk.size()) == bulk);
    EXPECT_EQ(second.Exchange("second player", 13), "second player");
    // Counts connections since the server began, so this needs a game nobody else has connected
    // to.
    EXPECT_EQ(game.Accepted(), 2);
}
