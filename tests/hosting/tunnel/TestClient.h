#pragma once
// A player's end of a connection for the tests, on 127.0.0.1 only. Every call gives up after a
// bounded time, so a broken tunnel fails a test instead of hanging it.
#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include <array>
#include <chrono>
#include <functional>
#include <string>

class TestClient {
public:
    // Generous: every call is expected to succeed, at once on an idle machine, through ssh and
    // sshd on a loaded one.
    static constexpr std::chrono::seconds kLimit{15};

    ~TestClient() { Abandon(); }

    // Whether 127.0.0.1:port accepted us.
    bool Connect(std::uint16_t port) {
        bool done = false;
        asio::error_code result;
        socket_.async_connect(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), port),
                              [&](const asio::error_code& ec) {
                                  result = ec;
                                  done = true;
                              });
        return Wait([&] { return done; }) && !result;
    }

    // Sends `out` while reading `expect` bytes back; what arrived, shorter when something failed.
    std::string Exchange(const std::string& out, std::size_t expect) {
        bool wrote = out.empty(), read = expect == 0;
        std::string in(expect, '\0');
        std::size_t got = 0;
        if (!out.empty())
            asio::async_write(socket_, asio::buffer(out), [&](const asio::error_code&, std::size_t) { wrote = true; });
        if (expect != 0)
            asio::async_read(socket_, asio::buffer(in), [&](const asio::error_code&, std::size_t n) {
                got = n;
                read = true;
            });
        Wait([&] { return wrote && read; });
        in.resize(got);
        return in;
    }
    std::string Receive(std::size_t expect) { return Exchange({}, expect); }

    void FinishSending() {
        asio::error_code ignored;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    }

    // Whether the other end closed (or reset) the connection in time; bytes before that are dropped.
    bool ClosedByPeer() {
        bool closed = false;
        std::array<char, 4096> buffer{};
        std::function<void()> readMore = [&] {
            socket_.async_read_some(asio::buffer(buffer), [&](const asio::error_code& ec, std::size_t) {
                if (ec) {
                    closed = true;
                    return;
                }
                readMore();
            });
        };
        readMore();
        return Wait([&] { return closed; }) && closed;
    }

private:
    // Runs the operations in hand until `done` or the limit; on the limit, what hangs is cut off
    // so no handler outlives the caller's locals.
    bool Wait(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + kLimit;
        io_.restart();
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            if (io_.run_one_until(deadline) == 0) io_.restart();
        }
        if (done()) return true;
        Abandon();
        return false;
    }

    void Abandon() {
        asio::error_code ignored;
        socket_.close(ignored);
        io_.restart();
        io_.run_for(std::chrono::seconds(1));
    }

    asio::io_context io_;
    asio::ip::tcp::socket socket_{io_};
};
